// A grid view's Print and Print Preview: the report parameters asked before a preview, the
// pages as they print, and a view opened only for printing closing after its job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridTimers.h"
#include "workstation/views/GridView.h"
#include "workstation/views/Reports.h"
#include "workstation/views/ViewPrinting.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
// Runs the print commands of a live grid view over tables held in memory and checks the dialogs,
// windows, layout and pixels that come out. Each test builds a Viewed, which registers a Market,
// makes an event loop current and opens a view on the prices. An Answering then stands in for the
// user at the report parameters, and a printer setup hook sends real prints to a PDF. The dialog
// runner, the printer hook, the current loop and the resource language are state shared by the
// whole process, so a test has to put back what it changes.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags);

namespace {

using platform::Language;

namespace pg = platform::gui;

// Five symbols in three sectors; a table of sectors for the report parameters.
struct Market {
    // The closing prices all differ, so a sort by Close has just one right order. S1 at 100 is the
    // one row that a "Close > 150" filter drops, and sector 7 is held by S3 alone, so leaving
    // Steel out removes exactly one row.
    explicit Market(const std::string& name) {
        test::AddColumns(prices, name,
                         {{"SymbolID", 0}, {"Close", 1}, {"Name", 0}, {"Sector_ID", 1}});
        prices.Register();
        const struct {
            const char* symbol;
            int close, sector;
        } rows[] = {
            {"S1", 100, 3}, {"S2", 500, 12}, {"S3", 900, 7}, {"S4", 300, 3}, {"S5", 200, 12}};
        for (const auto& r : rows)
            test::WriteRow(prices, {r.symbol, std::to_string(r.close),
                                    std::string("Bank ") + r.symbol, std::to_string(r.sector)});
        test::AddColumns(sectors, "Sectors", {{"Sector_Code", 1}, {"Eng_Name", 0}});
        sectors.Register();
        test::WriteRow(sectors, {"3", "Banks"});
        test::WriteRow(sectors, {"7", "Steel"});
        test::WriteRow(sectors, {"12", "Services"});
    }
    kelmora::MemTable prices, sectors;
};

// A constructor cannot use the ASSERT macros, so the outcome goes into ok and each test asserts it
// before touching the view. The market is built in the initializer list, so its tables are
// registered before the view's query runs.
struct Viewed {
    Viewed(const std::string& table, Language language) : market(table) {
        pg::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        view = std::make_unique<GridView>();
        view->SetLanguage(language);
        view->resize(320, 160);
        view->show();
        // The query is opened only if the definition loads, so ok is false when either step fails.
        ok = view->LoadDefinition(GridViewTestBytes(table, 0)) && view->OpenQuery();
    }
    ~Viewed() {
        // The view goes first, while the loop it was made under is still current. Clearing the
        // current loop afterwards leaves no pointer to the loop member about to be destroyed.
        view.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    // Members are destroyed in reverse order, so the tables outlive both the loop and the view.
    // Keep market declared first.
    Market market;
    platform::ManualLoop loop;
    std::unique_ptr<GridView> view;
    bool ok = false;
};

// Answers the report parameters as a user would; restores the dialog runner after.
struct Answering {
    // The runner shows the dialog and pumps events before it calls the answer, so the answer works
    // on a dialog already on screen. What the answer returns becomes the dialog's result. The
    // lambda holds this, so the object must stay where it is until its destructor puts the old
    // runner back.
    explicit Answering(std::function<int(pg::Dialog&)> answer) {
        old = SetGridDialogRunner([this, answer = std::move(answer)](pg::Dialog& d) {
            ++runs;
            d.show();
            pg::PumpPending();
            return answer(d);
        });
    }
    ~Answering() { SetGridDialogRunner(std::move(old)); }
    GridDialogRunner old;
    int runs = 0;
};

// Returns the button's id once the click has closed the dialog, -1 if there is no such button, and
// -2 if the dialog is still visible, for example because it refused the input. Only the missing
// button is reported as a test failure here.
int Press(pg::Dialog& d, int id) {
    auto* button = qobject_cast<QPushButton*>(d.GetDlgItem(id));
    if (button == nullptr) {
        ADD_FAILURE() << "no button " << id;
        return -1;
    }
    button->click();
    return d.isVisible() ? -2 : id;
}

std::vector<std::string> ComboItems(pg::Dialog& d, int id) {
    std::vector<std::string> out;
    if (auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id)))
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(combo->itemText(i).toStdString());
    return out;
}

// A combo with nothing chosen has index -1 and gives an empty string, as does a missing control.
std::string ComboCurrent(pg::Dialog& d, int id) {
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    return combo && combo->currentIndex() >= 0 ? combo->currentText().toStdString() : "";
}

// Picks sectors by displayed name, not by code. A name that is missing or listed twice fails the
// size check. The ASSERT macros return from this helper only, so the calling answer still goes on
// to press its button.
void ChooseSectors(pg::Dialog& d, const std::vector<std::string>& names) {
    auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(res::IDC_REP_PARAMS_SECTORS));
    ASSERT_NE(list, nullptr);
    for (const std::string& name : names) {
        const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        found.front()->setSelected(true);
    }
}

// The text of column 0 from top to bottom, so one comparison checks both which rows are there and
// their order.
std::vector<std::string> Symbols(GridView& view) {
    std::vector<std::string> out;
    for (int r = 0; r < view.List().GetRowCount(); ++r)
        out.push_back(view.List().GetCellText(r, 0));
    return out;
}

// Binary mode keeps the PDF's bytes unchanged. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ViewPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        pg::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
    }
    // The title test ends in Arabic, so English is put back here for whichever test runs next.
    void TearDown() override { SwitchResourceLanguage(platform::Language::English); }
};

TEST_F(ViewPrintingTest, PreviewAsksTheReportParametersFirst) {
    Viewed w("PrintParams", Language::English);
    ASSERT_TRUE(w.ok);
    w.view->SetFilter("Close > 150");
    w.view->Core().SetOrderBy("[Close] DESC");
    w.view->OpenQuery();
    // Of the closes 100, 500, 900, 300 and 200 the filter drops 100, and the descending sort gives
    // 900, 500, 300, 200: S3, S2, S4, S5.
    ASSERT_EQ(Symbols(*w.view), (std::vector<std::string>{"S3", "S2", "S4", "S5"}));

    // Cancel drops the preview and leaves the view as it was.
    {
        // The enclosing block destroys this Answering before the next one is installed, so the
        // runners are restored in order and the later count of runs starts from 0.
        std::vector<std::string> offered;
        std::string selected;
        int descending = -1;
        Answering answering([&](pg::Dialog& d) {
            offered = ComboItems(d, res::IDC_REP_PARAMS_SORT);
            selected = ComboCurrent(d, res::IDC_REP_PARAMS_SORT);
            descending = d.IsDlgButtonChecked(res::IDC_REP_PARAMS_DESCENDING);
            return Press(d, pg::IDCANCEL);
        });
        // True means the command was handled, even though the user cancels. The null preview
        // window below is what shows that nothing opened.
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
        EXPECT_EQ(answering.runs, 1);
        EXPECT_EQ(offered, (std::vector<std::string>{"Symbol", "Close", "Name"}));
        // The view's own sort quotes its field; the dialog still finds the column.
        EXPECT_EQ(selected, "Close");
        EXPECT_EQ(descending, 1);
        EXPECT_EQ(w.view->Printing().PreviewWindow(), nullptr);
        EXPECT_EQ(w.view->Core().Definition().filter, "Close > 150");
        EXPECT_EQ(Symbols(*w.view), (std::vector<std::string>{"S3", "S2", "S4", "S5"}));
    }

    // OK orders and narrows the view, then the preview shows its pages.
    Answering answering([&](pg::Dialog& d) {
        auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(res::IDC_REP_PARAMS_SORT));
        // Entry 0 is "Symbol", which reaches the definition below as the field name SymbolID.
        combo->setCurrentIndex(0);
        d.CheckDlgButton(res::IDC_REP_PARAMS_DESCENDING, 0);
        d.CheckDlgButton(res::IDC_REP_PARAMS_ASCENDING, 1);
        ChooseSectors(d, {"Banks", "Services"});
        return Press(d, pg::IDOK);
    });
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(w.view->Core().Definition().orderBy, "SymbolID");
    // The sector condition is added to the view's own filter and does not replace it. S2 (12), S4
    // (3) and S5 (12) pass, while S3 in sector 7 drops out. The comparison is on exact text, so
    // the order of the codes matters too.
    EXPECT_EQ(w.view->Core().Definition().filter, "Close > 150 and Sector_ID in (12,3)");
    EXPECT_EQ(Symbols(*w.view), (std::vector<std::string>{"S2", "S4", "S5"}));
    QPrintPreviewDialog* preview = w.view->Printing().PreviewWindow();
    ASSERT_NE(preview, nullptr);
    pg::PumpPending();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(w.view->Printing().Layout().pages, 1);
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    preview->resize(700, 800);
    pg::PumpPending();
    EXPECT_TRUE(pg::GrabToPng(preview, std::string(QEB_SHOTS_DIR) + "/print-preview-window.png"));

    // A second preview while one is open raises it and asks nothing.
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(answering.runs, 1);
    EXPECT_EQ(w.view->Printing().PreviewWindow(), preview);

    // A view the user opened stays open after its preview.
    preview->reject();
    // The window is let go once pending events have run, so the preview pointer must not be used
    // after this.
    pg::PumpPending();
    EXPECT_EQ(w.view->Printing().PreviewWindow(), nullptr);
    EXPECT_FALSE(w.view->HasTimer(kCloseFrameTimer));
}

TEST_F(ViewPrintingTest, AViewOpenedOnlyForPrintingClosesAfterItsJob) {
    Viewed w("PrintOnly", Language::English);
    ASSERT_TRUE(w.ok);
    w.view->Printing().SetPrintOnly(true);
    Answering answering([](pg::Dialog& d) { return Press(d, pg::IDOK); });
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
    ASSERT_NE(w.view->Printing().PreviewWindow(), nullptr);
    EXPECT_FALSE(w.view->HasTimer(kCloseFrameTimer));
    w.view->Printing().PreviewWindow()->reject();
    pg::PumpPending();
    EXPECT_TRUE(w.view->HasTimer(kCloseFrameTimer));

    // A real print of it stops that close first; its own end closes the frame.
    const auto pdf = platform::PathMap::Root() / "print-only.pdf";
    // The hook plays the print dialog: it sets the output and returns true to go ahead. It holds
    // pdf by reference, so the old hook is put back while pdf is still alive.
    auto old = pg::SetPrinterSetup([&](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    });
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINT));
    pg::SetPrinterSetup(std::move(old));
    EXPECT_FALSE(w.view->HasTimer(kCloseFrameTimer));
    EXPECT_EQ(answering.runs, 1); // a print asks no parameters
}

TEST_F(ViewPrintingTest, PrintGoesWhereThePrintDialogSaysOrNowhere) {
    Viewed w("PrintPdf", Language::English);
    ASSERT_TRUE(w.ok);
    // Adds P6 to P120, 115 rows on top of the market's 5, which makes the 120 checked below and is
    // enough to need a second page.
    for (int i = 6; i <= 120; ++i)
        w.market.prices.WriteRec("P" + std::to_string(i), "0=P" + std::to_string(i) + ";1=" +
                                                              std::to_string(i) + ";2=x;3=3;");
    pg::PumpPending();
    ASSERT_TRUE(w.view->OpenQuery());
    ASSERT_EQ(w.view->List().GetRowCount(), 120);
    const auto pdf = platform::PathMap::Root() / "grid-print.pdf";
    // Removes what an earlier run may have left, so that the file's absence after the refused
    // print means something.
    std::filesystem::remove(pdf);
    // The hook reads this by reference, so one hook refuses the first print and accepts the
    // second.
    bool accept = false;
    int asked = 0;
    auto old = pg::SetPrinterSetup([&](QPrinter& p, bool dialog) {
        ++asked;
        EXPECT_TRUE(dialog);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf.string()));
        return accept;
    });
    Answering answering([](pg::Dialog& d) { return Press(d, pg::IDOK); });
    EXPECT_FALSE(w.view->Printing().OnFilePrint());
    EXPECT_FALSE(std::filesystem::exists(pdf));
    accept = true;
    EXPECT_TRUE(w.view->Printing().OnFilePrint());
    pg::SetPrinterSetup(std::move(old));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(answering.runs, 0);
    const PrintLayout& layout = w.view->Printing().Layout();
    ASSERT_GE(layout.pages, 2);
    // Division rounded up: with 50 rows per page, (120 + 49) / 50 = 3, the last page holding 20
    // rows.
    EXPECT_EQ(layout.pages, (120 + layout.rowsPerPage - 1) / layout.rowsPerPage);
    const std::string bytes = ReadAll(pdf);
    // A PDF marks each page with /Type /Page and the tree above them with /Type /Pages. The [^s]
    // keeps the tree out of the count.
    const QRegularExpression pageObject("/Type\\s*/Page[^s]");
    EXPECT_EQ(QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size())).count(pageObject),
              layout.pages);
}

// The preview window's title is the interface's, switched as View > Arabic switches it.
TEST_F(ViewPrintingTest, ThePreviewWindowIsTitledInTheInterfacesLanguage) {
    const struct {
        Language language;
        const char* title;
    } cases[] = {{Language::English, "Print Preview"}, {Language::Arabic, "معاينة الطباعة"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        // The language tag gives each pass a table name of its own.
        Viewed w(std::string("PreviewTitle") + qebtest::LanguageTag(c.language), c.language);
        ASSERT_TRUE(w.ok);
        Answering answering([](pg::Dialog& d) { return Press(d, pg::IDOK); });
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
        QPrintPreviewDialog* preview = w.view->Printing().PreviewWindow();
        ASSERT_NE(preview, nullptr);
        pg::PumpPending();
        EXPECT_EQ(preview->windowTitle().toStdString(), c.title);
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        preview->resize(700, 500);
        pg::PumpPending();
        EXPECT_TRUE(pg::GrabToPng(preview, std::string(QEB_SHOTS_DIR) + "/print-preview-title-" +
                                               qebtest::LanguageTag(c.language) + ".png"));
        preview->reject();
        pg::PumpPending();
    }
}

// The page as printed: title, lines, the grey caption band, alternate rows, in both languages.
TEST_F(ViewPrintingTest, ThePagePictureInEitherLanguage) {
    QImage pictures[2];
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        Viewed w(IsArabic(language) ? "PrintPageAr" : "PrintPageEn", language);
        ASSERT_TRUE(w.ok);
        w.view->SetCaptionText("Prices|الأسعار");
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The stored language number serves as the index, so the two languages must map to 0 and
        // 1.
        QImage& page = pictures[platform::StoredLanguage(language)];
        ASSERT_TRUE(w.view->Printing().RenderPage(printer, 1, page));
        // There is no page 2, so this must fail. The argument also empties the picture, which is
        // why page 1 is rendered again before any pixel is read.
        EXPECT_FALSE(w.view->Printing().RenderPage(printer, 2, page = QImage()));
        ASSERT_TRUE(w.view->Printing().RenderPage(printer, 1, page));
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        page.save(QString::fromStdString(std::string(QEB_SHOTS_DIR) + "/print-page-" +
                                         qebtest::LanguageTag(language) + ".png"));
        const PrintLayout& l = w.view->Printing().Layout();
        // These offsets must agree with those the page is drawn with. The grid is centred: on a
        // page 2400 wide, a grid of 1000 starts at 700.
        const int h = l.headerHeight, left = (page.width() - l.gridWidth) / 2, top = h + 300;
        const int cell = h - 10;
        // The mask drops the alpha byte, so the result compares directly with a plain colour.
        auto rgb = [&](int x, int y) { return page.pixel(x, y) & 0xFFFFFF; };
        // Counts dark pixels. The band's grey is 192, well above the limit of 96, so shading does
        // not count and only text or lines do. QRect's right and bottom are inclusive, hence the
        // <= in both loops.
        auto inked = [&](QRect r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += qGray(page.pixel(x, y)) < 96;
            return n;
        };
        EXPECT_LT(qGray(page.pixel(page.width() / 2, h + 200)), 96); // the header line
        EXPECT_LT(qGray(page.pixel(page.width() / 2, page.height() - h - 200)), 96);
        // This area ends at h + 198, above the header line sampled at h + 200, so the line cannot
        // stand in for missing text.
        EXPECT_GT(inked(QRect(0, 0, page.width(), h + 199)), 50); // title, date, page number
        EXPECT_EQ(rgb(left + 1, top + 1), 0xC0C0C0u);             // the caption band
        EXPECT_GT(inked(QRect(left, top, l.gridWidth, cell)), 50);
        // Both points lie at mid-height of their rows, away from the edges where grid lines could
        // be hit.
        const int row0 = top + cell + l.rowHeight / 2, row1 = row0 + l.rowHeight;
        EXPECT_EQ(rgb(left + 1, row0), 0xFFFFFFu);
        EXPECT_EQ(rgb(left + 1, row1), 0xC0C0C0u);
        EXPECT_EQ(rgb(left + 1, row1 + l.rowHeight), 0xFFFFFFu);
        EXPECT_EQ(rgb(left + 1, row1 + 3 * l.rowHeight), 0xFFFFFFu); // past the 3 rows
        EXPECT_GT(inked(QRect(left, row0 - l.rowHeight / 2, l.gridWidth, l.rowHeight)), 50);
    }
    // The captions and title are each language's own.
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    EXPECT_NE(pictures[0], pictures[1]);
}

} // namespace
} // namespace olbem
