/*
 * Checks the set of chart parameters on its own and inside its dialog: its record bytes, its
 * exchange with the controls, what the dialog refuses without a database, and how a view opens it.
 * The set and the controls are separate copies, and UpdateData moves values from one to the other,
 * so the tests call it between changing one side and reading the other. Message boxes block the
 * code that raises them, so their answers are queued beforehand.
 */
#include "charting/Company.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>

#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/tests/ArchiveBytes.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;
using namespace qebtest;

namespace {

// Each field differs from its default, so one that a copy or a load leaves out makes the
// comparison fail.
CompanyParams Sample() {
    CompanyParams p;
    p.m_StockId = "1010";
    p.m_StartDate = "01/03/2024";
    p.m_Bar = 0;
    p.m_Intraday = 1;
    p.m_Frequency = 1;
    p.m_Units = 15;
    p.m_Portfolio = 1;
    p.m_EndDate = "31/03/2024";
    p.m_CompanyName = "Harbour Mills";
    p.m_Sector = 4;
    p.m_UseDate = 1;
    p.m_Symbol = "HMIL";
    p.m_Database = "Quotes";
    p.m_Alarm = "12.5";
    return p;
}

TEST(CompanyParams, RecordBytesRoundTripAndAShortRecordChangesNothing) {
    // The defaults, field by field.
    platform::Archive out;
    CompanyParams defaults;
    // Serialize works both ways: a new archive is written to, while one made from a buffer is
    // read. The order of the fields is part of the record.
    defaults.Serialize(out);
    EXPECT_EQ(out.Buffer(),
              Join({Str("3320521"), Str("1/1/2002"), Long(1), Long(0), Long(3), Long(1), Long(0),
                    Str(""), Str(""), Long(0), Long(0), Str(""), Str(""), Str("")}));
    // The default frequency is 3, and the time unit lies two above it.
    EXPECT_EQ(defaults.TimeUnit(), 5);

    platform::Archive store;
    CompanyParams sample = Sample();
    sample.Serialize(store);
    platform::Archive load(store.Buffer());
    CompanyParams back;
    back.Serialize(load);
    EXPECT_EQ(back, sample);
    // Reading must use up exactly the bytes that writing produced.
    EXPECT_TRUE(load.AtEnd());

    // Cut inside the last string: an error, and the set keeps what it had.
    std::vector<std::uint8_t> cut = store.Buffer();
    // Only the last byte is missing, so the earlier fields can all be read before the error comes.
    // The set must still equal the defaults, which means that a load may change it only once the
    // whole record has been read.
    cut.pop_back();
    platform::Archive shortLoad(cut);
    CompanyParams kept;
    EXPECT_THROW(kept.Serialize(shortLoad), platform::ArchiveError);
    EXPECT_EQ(kept, CompanyParams{});
}

class ChartParams : public WithLibraryResources<> {
protected:
    // Answers the next message box, noting its caption and text.
    void AnswerNextBox() {
        // Must be called before the command that raises the box, since the timer fires inside the
        // box's own event loop. If no message box is up, nothing is noted and the comparison of
        // the boxes fails.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            box->accept();
        });
    }
    std::vector<std::string> boxes;
};

TEST_F(ChartParams, ControlsExchangeTheSetBothWays) {
    Company dialog;
    ASSERT_TRUE(dialog.CreateFromLibrary());
    EXPECT_FALSE(dialog.isVisible());
    // Changes the set only; the controls follow with UpdateData(false) below.
    dialog.CopyParams(Sample());
    EXPECT_EQ(static_cast<CompanyParams&>(dialog), Sample());
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_CHART_PARAMS_STOCK_ID), "1010");
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_CHART_PARAMS_UNITS), "15");
    EXPECT_EQ(dialog.IsDlgButtonChecked(res::IDC_CHART_PARAMS_INTRADAY), 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(res::IDC_CHART_PARAMS_BAR), 0);
    EXPECT_EQ(dialog.IsDlgButtonChecked(Company::kFrequencyIds[1]), 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(Company::kFrequencyIds[3]), 0);
    // Week, Quarter and Year cannot be chosen.
    for (int i : {4, 6, 7})
        EXPECT_FALSE(dialog.GetDlgItem(Company::kFrequencyIds[i])->isEnabled()) << i;

    dialog.SetDlgItemText(res::IDC_CHART_PARAMS_STOCK_ID, "2020");
    // The old choice is cleared by hand, so that just one frequency is checked when the controls
    // are read.
    dialog.CheckDlgButton(Company::kFrequencyIds[1], 0);
    dialog.CheckDlgButton(Company::kFrequencyIds[5], 1);
    dialog.SetDlgItemText(res::IDC_CHART_PARAMS_UNITS, "100");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_StockId, "2020");
    EXPECT_EQ(dialog.m_Frequency, 5);
    // Frequency 5 plus two.
    EXPECT_EQ(dialog.TimeUnit(), 7);
    EXPECT_EQ(dialog.m_Units, 100u);
    EXPECT_EQ(dialog.m_Database, ""); // no database listed: none chosen
    // 100 was accepted above, while 0 and 101 lie just outside the range and the other two are not
    // whole numbers. A refused entry leaves the set's last good value in place.
    for (const char* units : {"0", "101", "2.5", "x"}) {
        dialog.SetDlgItemText(res::IDC_CHART_PARAMS_UNITS, units);
        EXPECT_FALSE(dialog.UpdateData(true)) << units;
        EXPECT_EQ(dialog.m_Units, 100u) << units;
    }
}

TEST_F(ChartParams, WithoutADatabaseOkAsksForOneAndTheListCannotOpen) {
    Company dialog;
    ASSERT_TRUE(dialog.CreateFromLibrary());
    dialog.show();
    // One call answers one box, so it is repeated before each command.
    AnswerNextBox();
    dialog.SendMessage(WM_COMMAND, IDOK);
    AnswerNextBox();
    dialog.SendMessage(WM_COMMAND, res::IDC_CHART_PARAMS_LIST_BUTTON);
    // Compared as a whole list, so a box too many, too few or out of order fails as well.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error: Select Database",
                                               "Unable to Open: Database not defined"}));
    EXPECT_TRUE(dialog.isVisible()); // stays open
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ChartParams, TheViewOpensItWithTheLastStockAndPicturesInBothDirections) {
    // The helper sets the direction on the application, and the body sets it on the view too. Each
    // direction gets a view of its own.
    InBothDirections([&](Qt::LayoutDirection dir) {
        GraphView view;
        view.setLayoutDirection(dir);
        ASSERT_TRUE(view.Create(nullptr, QRect(0, 0, 600, 400), 1));
        Company& params = view.GetChartParams();
        // The view enters itself as the target of the dialog's messages.
        EXPECT_EQ(params.m_Target, &view);
        EXPECT_EQ(params.m_DBsMan, nullptr);
        EXPECT_FALSE(params.isVisible());
        // Differs from the set's default stock, so the text found in the control must come from
        // the view.
        view.m_StockId = "7070";
        view.SendMessage(0x61F, 0, reinterpret_cast<LPARAM>(&view.m_Price));
        EXPECT_TRUE(params.isVisible());
        EXPECT_EQ(params.GetDlgItemText(res::IDC_CHART_PARAMS_STOCK_ID), "7070");
        // Lets the newly opened dialog lay itself out and paint before its picture is taken.
        PumpPending();
        GrabToPng(&params, dir == Qt::RightToLeft ? "charting-png/chart-params-ar.png"
                                                  : "charting-png/chart-params-en.png");
    });
}

} // namespace
