// The grid view's Information dialog and the format catalogue the column dialogs offer.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/views/CellAttribDlg.h"
#include "workstation/views/FormatCatalogue.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/TCond.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
namespace {

using platform::Language;

// The table pins the edges of the range: 0 and 1023 are taken, -1 and 1024 refused. A leading
// blank is allowed, while empty text, trailing letters and a number too large for an int are
// refused.
TEST(InformationTop, TheLimitIsAWholeNumberTheViewCanKeep) {
    struct Case {
        const char* text;
        bool taken;
        int top;
    } cases[] = {
        {"0", true, 0},   {"25", true, 25},   {" 7", true, 7},          {"1023", true, 1023},
        {"-1", false, 0}, {"5001", false, 0}, {"1024", false, 0},       {"5000", false, 0},
        {"", false, 0},   {"12a", false, 0},  {"9999999999", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a text that is taken without storing its
        // number fails the comparison below.
        int top = -5;
        std::string message;
        EXPECT_EQ(TCond::ReadTop(c.text, top, message), c.taken) << c.text;
        // A refused text has to come with a message. What it leaves in top is not checked.
        if (c.taken)
            EXPECT_EQ(top, c.top) << c.text;
        else
            EXPECT_FALSE(message.empty()) << c.text;
    }
}

// Replaces the whole text of an edit field. ASSERT_NE needs a void function and returns from this
// helper alone, so after a wrong id the caller still runs on.
void Type(platform::gui::Dialog& d, int id, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromStdString(text));
}

// Runs the dialog without a user: each test installs a runner that plays the user's part, and the
// reporter collects messages in reports instead of showing them. Both hooks and the resource
// language outlast a test, so TearDown puts them back.
class InformationDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        // The setter hands back the reporter it replaces. The lambda captures this fixture, so the
        // old one must be restored before the fixture is destroyed.
        oldReporter = SetGridDialogReporter(
            [this](const std::string& text, const std::string&) { reports.push_back(text); });
    }
    void TearDown() override {
        // A test can end while Arabic is selected, and later tests in the process would inherit
        // it.
        SwitchResourceLanguage(platform::Language::English);
        // The installed runner may hold references to locals of a finished test, so it is dropped
        // here.
        SetGridDialogRunner({});
        SetGridDialogReporter(std::move(oldReporter));
    }
    GridDialogReporter oldReporter;
    std::vector<std::string> reports;
};

// ShowInformation fills the dialog from the view's definition and passes it to the runner, which
// tries three limits in turn: 5001, -1 and 10. Only the last one lets OK close the dialog and
// reach the definition.
TEST_F(InformationDialog, ARefusedTopKeepsTheDialogOpenAndOkAppliesTheAnswers) {
    ZorvView view;
    ViewDefinition& def = view.Core().Definition();
    def.table = "SymbolMarketStats";
    def.filter = "SymbolID = 'X'";
    def.orderBy = "Close";
    def.title.caption = "Old|Old";
    def.topCount = 0;
    int shown = 0;
    // Called from inside ShowInformation, so the locals captured by reference are still alive.
    SetGridDialogRunner([&](platform::gui::Dialog& d) {
        // Counted because the expectations in this lambda would pass unnoticed if the runner were
        // never called.
        ++shown;
        d.show();
        platform::gui::PumpPending();
        EXPECT_EQ(d.GetDlgItemText(res::IDC_DIALOG2_TABLE), "SymbolMarketStats");
        EXPECT_EQ(d.GetDlgItemText(res::IDC_DIALOG2_CONDITION), "SymbolID = 'X'");
        EXPECT_EQ(d.GetDlgItemText(res::IDC_DIALOG2_ORDER), "Close");
        // The field is hidden but still takes text: what is typed into it below ends up in
        // groupBy. The check means something only after show(), as children of an unshown dialog
        // are not visible either.
        EXPECT_FALSE(d.GetDlgItem(res::IDC_DIALOG2_FURTHER)->isVisible());
        Type(d, res::IDC_DIALOG2_TOP, "5001");
        d.OnOK();
        EXPECT_TRUE(d.isVisible()); // refused: still open
        Type(d, res::IDC_DIALOG2_TOP, "-1");
        d.OnOK();
        EXPECT_TRUE(d.isVisible());
        Type(d, res::IDC_DIALOG2_TOP, "10");
        Type(d, res::IDC_DIALOG2_TITLE, "New|Neu");
        d.CheckDlgButton(res::IDC_DIALOG2_SHOW_TITLE, 1);
        Type(d, res::IDC_DIALOG2_FURTHER, "$rev$");
        d.OnOK();
        // A dialog still open after the third OK returns -2, which is not IDOK, instead of passing
        // for a confirmed one.
        return d.isVisible() ? -2 : platform::gui::IDOK;
    });
    ShowInformation(view);
    EXPECT_EQ(shown, 1);
    // One report for 5001 and one for -1; the accepted 10 adds none.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(def.topCount, 10);
    EXPECT_EQ(def.title.caption, "New|Neu");
    EXPECT_EQ(def.titleShown, 1);
    EXPECT_EQ(def.groupBy, "$rev$");

    // Cancel changes nothing.
    SetGridDialogRunner([](platform::gui::Dialog& d) {
        // The 3 stays in the field: OnOK is not called and the runner answers IDCANCEL, so the
        // limit remains 10 from the first round.
        Type(d, res::IDC_DIALOG2_TOP, "3");
        return platform::gui::IDCANCEL;
    });
    ShowInformation(view);
    EXPECT_EQ(def.topCount, 10);
}

// The dialog as the user sees it in each language: its caption, its fields filled from the
// view, the Arabic one mirrored (OK on the left half), and a picture of each.
TEST_F(InformationDialog, ShowsTheViewsQueryInBothLanguages) {
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        // Switched before the view and its dialog are built, so that both are created in the
        // language under test.
        ASSERT_TRUE(SwitchResourceLanguage(language));
        ZorvView view;
        ViewDefinition& def = view.Core().Definition();
        def.table = "SymbolMarketStats";
        def.filter = "GroupID = 1";
        def.topCount = 20;
        SetGridDialogRunner([&](platform::gui::Dialog& d) -> int {
            d.show();
            platform::gui::PumpPending();
            EXPECT_EQ(d.GetWindowText(), IsArabic(language) ? "معلومات" : "Information");
            EXPECT_EQ(d.GetDlgItemText(res::IDC_DIALOG2_TABLE), "SymbolMarketStats");
            EXPECT_EQ(d.GetDlgItemText(res::IDC_DIALOG2_CONDITION), "GroupID = 1");
            EXPECT_EQ(d.GetDlgItemText(res::IDC_DIALOG2_TOP), "20");
            EXPECT_EQ(d.layoutDirection(), IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
            const QWidget* ok = d.GetDlgItem(platform::gui::IDOK);
            // A failing ASSERT needs a void function, and this lambda returns an int. The failure
            // is therefore recorded by hand and the dialog cancelled before the null button is
            // used.
            if (!ok) {
                ADD_FAILURE() << "no OK button";
                return platform::gui::IDCANCEL;
            }
            // Compares two truth values, so one line covers both languages: the centre of OK must
            // lie in the left half for Arabic and must not for English.
            EXPECT_EQ(ok->geometry().center().x() < d.width() / 2, IsArabic(language))
                << ok->geometry().x();
            EXPECT_TRUE(platform::gui::GrabToPng(&d, std::string(QEB_SHOTS_DIR) + "/information-" +
                                                         qebtest::LanguageTag(language) + ".png"));
            return platform::gui::IDCANCEL;
        });
        ShowInformation(view);
        EXPECT_EQ(def.topCount, 20);
    }
}

// Kind 1 offers number formats and kind 2 dates; kinds 0 and 3 disable the choice even when the
// format text is a known one. A format outside the catalogue, such as %7.3lf, keeps the choice
// enabled with nothing selected.
TEST(FormatCatalogueFill, NumbersAndDatesChooseByFormat) {
    struct Case {
        int kind;
        const char* format;
        bool enabled;
        const char* selected; // "" for none
    } cases[] = {
        {1, ",%.2lf", true, "Decimal Standard"},
        {1, "%.0lf", true, "Fixed"},
        {1, "%7.3lf", true, ""},
        {2, "%H:%M*", true, "Short Time"},
        {2, "%d/%m/%y", true, "Short Date"},
        {2, "", true, ""},
        {0, ",%.2lf", false, ""},
        {3, "%H:%M", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.format);
        const FormatChoice choice = FillFormatChoice(c.kind, c.format);
        EXPECT_EQ(choice.enabled, c.enabled);
        EXPECT_EQ(choice.entries.empty(), !c.enabled);
        // A negative index means no selection. Otherwise it counts within the entries offered for
        // this kind.
        const std::string selected =
            choice.selected >= 0 ? choice.entries[std::size_t(choice.selected)]->name : "";
        EXPECT_EQ(selected, c.selected);
    }
    // Numbers in catalogue order; the closing entry is not offered.
    std::vector<std::string> names;
    // The loop keeps the temporary FormatChoice alive because entries is a data member of it.
    // Going through a function that returns a reference would not extend its life in the same way.
    for (const FormatEntry* e : FillFormatChoice(1, "").entries)
        names.push_back(e->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Decimal Fixed", "Decimal Standard", "Fixed", "Standard"}));
    EXPECT_EQ(FillFormatChoice(2, "").entries.size(), 8u);
    // The full quote's cell dialog offers the same catalogue.
    EXPECT_EQ(CellFormatEntries(1), FillFormatChoice(1, "").entries);
}

} // namespace
} // namespace olbem
