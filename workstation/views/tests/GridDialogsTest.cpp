// The grid views' dialogs as a user sees and answers them, alone and from the view's commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Document.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/GridFixture.h"
#include "workstation/views/tests/ResourceFixture.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
// Gives the saved form of a view on the named table, which Viewed loads below. It is declared
// outside the unnamed namespace because a declaration inside would name a different function,
// local to this source.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags);

namespace {

using platform::Language;

using platform::gui::Dialog;

// The language tag is part of the file name, so the two rounds of a test do not overwrite each
// other's picture. The directory is made here because saving an image does not create one.
std::string Shot(const std::string& name, Language language) {
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    return std::string(QEB_SHOTS_DIR) + "/" + name + "-" + qebtest::LanguageTag(language) + ".png";
}

// Works for combo boxes and list boxes alike: qobject_cast gives null for the wrong kind of
// widget, so at most one loop runs. Another kind of control, or a missing one, gives an empty
// list.
std::vector<std::string> ItemsOf(const Dialog& d, int id) {
    std::vector<std::string> out;
    QWidget* w = d.GetDlgItem(id);
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i)
            out.push_back(c->itemText(i).toStdString());
    if (auto* l = qobject_cast<QListWidget*>(w))
        for (int i = 0; i < l->count(); ++i)
            out.push_back(l->item(i)->text().toStdString());
    return out;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the id is printed to
// show which button was missing.
void Click(const Dialog& d, int id) {
    auto* b = qobject_cast<QPushButton*>(d.GetDlgItem(id));
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// Insists on exactly one entry with this text, so a duplicate in the list fails the test too.
// Selecting explicitly after making the entry current leaves it selected even where a list treats
// the current entry and the selection separately.
void SelectText(const Dialog& d, int id, const std::string& text) {
    auto* l = qobject_cast<QListWidget*>(d.GetDlgItem(id));
    ASSERT_NE(l, nullptr);
    const auto found = l->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    l->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

// A list can have a current entry that is not selected. Only a selected one counts as the dialog's
// choice, and anything else gives an empty text.
std::string CurrentListText(const Dialog& d, int id) {
    auto* l = qobject_cast<QListWidget*>(d.GetDlgItem(id));
    return l && l->currentItem() && l->currentItem()->isSelected()
               ? l->currentItem()->text().toStdString()
               : std::string();
}

// Runs the dialogs through a test's answer, shown first as a user would see them; a dialog
// still shown after the answer counts as "stayed open" (-2).
struct Answering {
    // The runner and the reporter both keep a pointer to this object, so it must stay where it was
    // built until its destructor has run. Both setters hand back what was installed before, which
    // is kept for the destructor.
    explicit Answering(std::function<void(Dialog&)> answer) {
        old = SetGridDialogRunner([answer = std::move(answer), this](Dialog& d) {
            ++runs;
            d.show();
            platform::gui::PumpPending();
            // Cleared before each run, so that an answer which forgets to set a result cannot pass
            // on the one from the run before.
            result = -2;
            answer(d);
            // What is on the screen outweighs the answer's own result: a dialog that refused OK is
            // still visible and gives -2.
            return d.isVisible() ? -2 : result;
        });
        // Messages are collected as "caption: text" instead of being shown, so a test never waits
        // for someone to close a box and can compare both parts at once.
        oldReporter =
            SetGridDialogReporter([this](const std::string& text, const std::string& caption) {
                reports.push_back(caption + ": " + text);
            });
    }
    // Puts the earlier hooks back. This must happen before the object goes, since the installed
    // lambdas would otherwise point to a dead one.
    ~Answering() {
        SetGridDialogRunner(std::move(old));
        SetGridDialogReporter(std::move(oldReporter));
    }
    GridDialogRunner old;
    GridDialogReporter oldReporter;
    int runs = 0;
    int result = -2;
    std::vector<std::string> reports;
};

// The dialogs end through EndDialog; the runner learns the answer from the button pressed.
int Press(Dialog& d, int id) {
    Click(d, id);
    return d.isVisible() ? -2 : id;
}

class GridDialogsTest : public test::ProgramResourcesTest {
protected:
    // Changes the language of the program's texts, so the tests call it before they create a
    // dialog.
    void UseLanguage(Language language) { ASSERT_TRUE(SwitchResourceLanguage(language)); }
};

// Follows one dialog both ways: members set before Create fill the controls, and OK copies the
// controls back into the members. The texts stay as typed, and only SeparatorText gives them a
// meaning.
TEST_F(GridDialogsTest, ExportShowsItsChoicesAndReadsTypedSeparators) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        ExportDlg d;
        d.path = "/tmp/rows.txt";
        d.fieldNames = true;
        ASSERT_TRUE(d.Create());
        EXPECT_EQ(d.GetWindowText(), IsArabic(language) ? "إعدادات التصدير" : "Export Dialog");
        EXPECT_EQ(ItemsOf(d, res::IDC_EXPORT_FIELD_SEPARATOR),
                  (std::vector<std::string>{"Comma", "Semicolon", "Space", "TAB"}));
        EXPECT_EQ(ItemsOf(d, res::IDC_EXPORT_RECORD_SEPARATOR),
                  (std::vector<std::string>{"Comma", "CR", "CRLF", "LF", "TAB"}));
        EXPECT_EQ(d.GetDlgItemText(res::IDC_EXPORT_PATH), "/tmp/rows.txt");
        // The path is there to be read only: the file has been chosen before this dialog comes up.
        EXPECT_FALSE(d.GetDlgItem(res::IDC_EXPORT_PATH)->isEnabled());
        // The opening choices are Comma and CRLF, although CRLF stands third in its sorted list,
        // so the start value is not simply the first entry.
        EXPECT_EQ(d.GetDlgItemText(res::IDC_EXPORT_FIELD_SEPARATOR), "Comma");
        EXPECT_EQ(d.GetDlgItemText(res::IDC_EXPORT_RECORD_SEPARATOR), "CRLF");
        EXPECT_EQ(d.IsDlgButtonChecked(res::IDC_EXPORT_FIELD_NAMES), 1);
        ASSERT_TRUE(platform::gui::GrabToPng(&d, Shot("grid-export", language)));

        // Typed texts come back as typed; the caller turns them into characters.
        d.SetDlgItemText(res::IDC_EXPORT_FIELD_SEPARATOR, "|");
        d.SetDlgItemText(res::IDC_EXPORT_RECORD_SEPARATOR, "crlf");
        d.CheckDlgButton(res::IDC_EXPORT_FIELD_NAMES, 0);
        d.show();
        Click(d, platform::gui::IDOK);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.fieldSeparator, "|");
        // "crlf" in small letters still becomes the two line-end characters; the fallback passed
        // here is the same text.
        EXPECT_EQ(SeparatorText(d.recordSeparator, "\r\n"), "\r\n");
        EXPECT_FALSE(d.fieldNames);
    }
}

// Runs the chooser from opening to answer once for each row. An empty expected answer means that
// the dialog must refuse OK, stay open and say why in exactly one message.
TEST_F(GridDialogsTest, FormatChooserSelectsAndAnswers) {
    struct Case {
        char kind;
        const char* format;
        const char* selected; // the entry name the list opens on, "" none
        bool numberControls;
        const char* width;
        const char* decimals;
        const char* choose; // the entry to pick, "" none
        const char* typedWidth;
        const char* typedDecimals;
        const char* answer; // the new format, "" when the dialog stays open
        const char* report; // what it said then
    };
    // The second row starts from ",%.0lf", which has no width, so both boxes open with 0. Choosing
    // Fixed with 8 and 1 then gives "8.1lf", without the comma of Standard. The third row types
    // 41, one above the limit. The date row shows that width and decimals play no part there.
    const Case cases[] = {
        {'n', "12.2lf", "Fixed", true, "12", "2", "Standard", "10", "3", ",10.3lf", ""},
        {'n', ",%.0lf", "Standard", true, "0", "0", "Fixed", "8", "1", "8.1lf", ""},
        {'n', "12.2lf", "Fixed", true, "12", "2", "Fixed", "41", "2", "",
         "Format Dialog: Please enter an integer between 0 and 40."},
        {'d', "%d/%m/%y*", "Short Date", false, "", "", "Long Time", "", "", "%I:%M:%S %p*", ""},
        {'s', "s", "", false, "", "", "", "", "", "", "Missing Format: Select a format Please!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " " + c.format + " " + c.choose);
        std::string opened, got;
        bool numbers = false;
        std::string width, decimals;
        // The dialog is at hand only while RunFormatChooser is running, so everything to be
        // checked is copied out here. The lambda may name the object it is being passed to because
        // it runs only later, when the object is complete.
        Answering answering([&](Dialog& d) {
            opened = CurrentListText(d, res::IDC_FORMAT_DLG_LIST);
            numbers = d.GetDlgItem(res::IDC_FORMAT_DLG_WIDTH)->isVisible() &&
                      d.GetDlgItem(res::IDC_FORMAT_DLG_DECIMALS)->isVisible() &&
                      d.GetDlgItem(res::IDC_FORMAT_DLG_WIDTH_LABEL)->isVisible();
            width = d.GetDlgItemText(res::IDC_FORMAT_DLG_WIDTH);
            decimals = d.GetDlgItemText(res::IDC_FORMAT_DLG_DECIMALS);
            // An entry reads "name - sample", and only the name is matched, since the date samples
            // change with the time. With nothing to choose, the text sought is just " - ", which
            // no entry starts with.
            for (const std::string& text : ItemsOf(d, res::IDC_FORMAT_DLG_LIST))
                if (text.rfind(std::string(c.choose) + " - ", 0) == 0)
                    SelectText(d, res::IDC_FORMAT_DLG_LIST, text);
            // The number boxes are filled only where they are shown; for dates the typed texts in
            // the table are empty anyway.
            if (numbers) {
                d.SetDlgItemText(res::IDC_FORMAT_DLG_WIDTH, c.typedWidth);
                d.SetDlgItemText(res::IDC_FORMAT_DLG_DECIMALS, c.typedDecimals);
            }
            answering.result = Press(d, platform::gui::IDOK);
        });
        const bool ok = RunFormatChooser(c.kind, c.format, got);
        // Without a selection the opened text is empty, find gives npos, and substr then returns
        // the empty text that the row expects.
        EXPECT_EQ(opened.substr(0, opened.find(" - ")), c.selected);
        EXPECT_EQ(numbers, c.numberControls);
        if (c.numberControls) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(decimals, c.decimals);
        }
        EXPECT_EQ(ok, *c.answer != 0);
        if (ok) {
            EXPECT_EQ(got, c.answer);
        }
        // A successful answer must be silent, so an unexpected message fails the test just as a
        // missing one does.
        EXPECT_EQ(answering.reports,
                  *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
    }
}

// The entries keep their English names and samples in both languages; the loop shows that
// switching the resources does not touch them.
TEST_F(GridDialogsTest, FormatListInBothLanguages) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        const FormatChooser chooser('n', "12.2lf");
        FormatDlg d(chooser);
        ASSERT_TRUE(d.Create());
        EXPECT_EQ(ItemsOf(d, res::IDC_FORMAT_DLG_LIST),
                  (std::vector<std::string>{"Fixed - 1234.56", "Standard - 1,234.56"}));
        EXPECT_EQ(CurrentListText(d, res::IDC_FORMAT_DLG_LIST), "Fixed - 1234.56");
        ASSERT_TRUE(platform::gui::GrabToPng(&d, Shot("grid-format", language)));
        // Dates: the sorted names, each with a sample of now.
        const FormatChooser dates('d', "%H:%M*");
        FormatDlg dd(dates);
        ASSERT_TRUE(dd.Create());
        const std::vector<std::string> items = ItemsOf(dd, res::IDC_FORMAT_DLG_LIST);
        ASSERT_EQ(items.size(), 8u);
        // The samples come from the current time, so only the names are compared. "%H:%M*" belongs
        // to Short Time, the last of the eight, and the list must open on it.
        EXPECT_EQ(items.front().rfind("General Date - ", 0), 0u);
        EXPECT_EQ(items.back().rfind("Short Time - ", 0), 0u);
        EXPECT_EQ(CurrentListText(dd, res::IDC_FORMAT_DLG_LIST).rfind("Short Time - ", 0), 0u);
        ASSERT_TRUE(platform::gui::GrabToPng(&dd, Shot("grid-format-dates", language)));
    }
}

// An empty formula marks an ordinary column, and the formula box and its label are then hidden
// together. The caption suffix is added behind the translated title after a space.
TEST_F(GridDialogsTest, HeaderEditorShowsTheFormulaOnlyForComputedColumns) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        HeadEditDlg plain;
        plain.header = "Close|الإغلاق";
        plain.captionSuffix = "(Close)";
        ASSERT_TRUE(plain.Create());
        // Needed before the checks below: children of a window that was never shown count as not
        // visible, so they would pass for the wrong reason.
        plain.show();
        EXPECT_FALSE(plain.GetDlgItem(res::IDC_HEADER_FORMULA)->isVisible());
        EXPECT_FALSE(plain.GetDlgItem(res::IDC_HEADER_FORMULA_LABEL)->isVisible());
        EXPECT_EQ(plain.GetWindowText(),
                  std::string(IsArabic(language) ? "محرر العنوان" : "Header Editor") + " (Close)");
        ASSERT_TRUE(platform::gui::GrabToPng(&plain, Shot("grid-header", language)));

        HeadEditDlg computed;
        computed.header = "Twice";
        computed.formula = "&Close*2";
        ASSERT_TRUE(computed.Create());
        computed.show();
        EXPECT_TRUE(computed.GetDlgItem(res::IDC_HEADER_FORMULA)->isVisible());
        EXPECT_EQ(computed.GetDlgItemText(res::IDC_HEADER_FORMULA), "&Close*2");
        // The header holds at most 30 characters.
        computed.SetDlgItemText(res::IDC_HEADER_HEADER, std::string(40, 'x'));
        computed.SetDlgItemText(res::IDC_HEADER_FORMULA, "&Close*3");
        ASSERT_TRUE(platform::gui::GrabToPng(&computed, Shot("grid-header-formula", language)));
        Click(computed, platform::gui::IDOK);
        EXPECT_EQ(computed.header, std::string(30, 'x'));
        EXPECT_EQ(computed.formula, "&Close*3");
    }
}

// The library supplies labels in both languages, the dialog shows them beside the field names, and
// the answer is the bare field names again. OK without a choice or a formula must leave the dialog
// open.
TEST_F(GridDialogsTest, InsertColumnListsLabelsAndAnswersTheChosenFields) {
    const auto library = std::filesystem::path(QEB_SHOTS_DIR) / "insert-columns.cld";
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    {
        // Written once before the loop, because the dialog reads its labels from the file and not
        // from this object. The key joins table and field, and so must match the table name given
        // to the dialog below.
        ColumnLibrary entries;
        entries[ColumnLibraryKey("Quotes", "LastPrice")] =
            std::make_unique<ColumnDef>(0, "Last|الأخير", "LastPrice");
        entries[ColumnLibraryKey("Quotes", "Volume")] =
            std::make_unique<ColumnDef>(0, "Volume|الحجم", "Volume");
        ASSERT_TRUE(SaveColumnLibrary(library, entries));
    }
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        InsertColumnDlg d;
        d.table = "Quotes";
        // Out of order and with an empty name on purpose: the dialog sorts the fields and drops
        // the empty one. In English the label Volume equals its field and is not repeated, while
        // in Arabic it differs and appears in brackets. Bid has no entry in the library and stays
        // bare.
        d.fields = {"Volume", "LastPrice", "", "Bid"};
        d.libraryFile = library;
        d.language = language;
        ASSERT_TRUE(d.Create());
        const std::vector<std::string> english = {"Bid", "LastPrice (Last)", "Volume"};
        const std::vector<std::string> arabic = {"Bid", "LastPrice (الأخير)", "Volume (الحجم)"};
        EXPECT_EQ(ItemsOf(d, res::IDC_INSERT_COLUMN_LIST), IsArabic(language) ? arabic : english);
        d.show();
        // Nothing given: OK does nothing.
        Click(d, platform::gui::IDOK);
        EXPECT_TRUE(d.isVisible());
        SelectText(d, res::IDC_INSERT_COLUMN_LIST, IsArabic(language) ? arabic[1] : english[1]);
        // Adds to the selection, so the list must allow several entries. LastPrice was selected
        // first, yet the result below starts with Bid, because the answer follows the order of the
        // list and not that of the clicks.
        SelectText(d, res::IDC_INSERT_COLUMN_LIST, "Bid");
        ASSERT_TRUE(platform::gui::GrabToPng(&d, Shot("grid-insert-column", language)));
        Click(d, platform::gui::IDOK);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.Result(), "Bid|LastPrice|");
    }
    // A typed formula wins over the choice.
    InsertColumnDlg d;
    // No table or library is set, so the field is offered without a label. Bid is selected as well
    // as the formula typed, to show which of the two is used.
    d.fields = {"Bid"};
    ASSERT_TRUE(d.Create());
    SelectText(d, res::IDC_INSERT_COLUMN_LIST, "Bid");
    d.SetDlgItemText(res::IDC_INSERT_COLUMN_FORMULA, "&Bid*2 AS Twice");
    Click(d, platform::gui::IDOK);
    EXPECT_EQ(d.Result(), "&Bid*2 AS Twice");
}

// Remembers what reaches the main window.
using MainWindow = test::CommandRecorder;

TEST_F(GridDialogsTest, HelpKeySendsTheHelpCommandUnlessAModifierIsHeld) {
    MainWindow main;
    ToolkitServices* old = GetToolkitServices();
    SetToolkitServices(&main);
    // The services pointer holds for the whole program. The guard restores it even if an ASSERT
    // leaves the test early, and it does so before the recorder it points to is destroyed, as
    // locals go in reverse order.
    const qebtest::AtScopeEnd undoSetToolkitServices([&] { SetToolkitServices(old); });
    ExportDlg d;
    ASSERT_TRUE(d.Create());
    d.show();
    // Sends the event directly, so it is handled before the call returns. The modifiers travel
    // inside the event, and no real key state is involved.
    auto press = [&](QWidget* target, Qt::KeyboardModifiers held) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, held);
        QApplication::sendEvent(target, &key);
    };
    // F1 on a control and on the dialog itself; with Shift, Ctrl or Alt nothing is sent.
    press(d.GetDlgItem(res::IDC_EXPORT_FIELD_SEPARATOR), Qt::NoModifier);
    press(&d, Qt::NoModifier);
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        press(&d, held);
    // Five presses were sent and only the two without a modifier may arrive, so the exact list
    // also shows that the other three sent nothing.
    EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{res::ID_HELP, res::ID_HELP}));
    // Without a main window nothing is sent.
    SetToolkitServices(nullptr);
    EXPECT_FALSE(OnDialogHelp(d, Qt::NoModifier));
}

// ---- from the view's commands ----

struct Quotes {
    // Registers the table first and then writes three rows, S1 to S3, with closes 1000, 1200 and
    // 1300. Views find it by name, so each test picks a name of its own.
    explicit Quotes(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Close", 1}, {"Name", 0}, {"Volume", 1}});
        t.Register();
        for (auto [key, close] : {std::pair{"S1", "1000"}, {"S2", "1200"}, {"S3", "1300"}})
            test::WriteRow(t, {key, close, std::string("Bank ") + key, "5"});
    }
    kelmora::MemTable t;
};

struct Viewed {
    // The order matters: the table is registered by the first member, the application must exist
    // before a widget is built, and the event loop is set before the view that works with it. A
    // constructor cannot use ASSERT, so the outcome goes into a member that each test checks
    // first.
    Viewed(const std::string& table, Language language) : quotes(table) {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        view = std::make_unique<GridView>();
        view->SetLanguage(language);
        view->resize(320, 160);
        view->show();
        view->SetDocument(&doc);
        // The query is opened only if the definition was loaded, since it is the definition that
        // names the table.
        ok = view->LoadDefinition(GridViewTestBytes(table, 0)) && view->OpenQuery();
    }
    // Undoes the setup backwards: the view lets go of the document, is then destroyed while the
    // loop is still current, and only then is the loop withdrawn. Otherwise the program would keep
    // a pointer to a loop that dies with this object.
    ~Viewed() {
        view->SetDocument(nullptr);
        view.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    std::string Text(int row, int column) { return test::CellText(*view, row, column); }
    // Reads the captions from the list on the screen, not from the definition, so a test sees
    // whether an edit has reached the display.
    std::vector<std::string> Headers() {
        std::vector<std::string> out;
        for (int c = 0; c < view->List().GetColumnCount(); ++c) {
            platform::gui::ListColumn head;
            view->List().GetColumn(c, head);
            out.push_back(head.text);
        }
        return out;
    }
    // Declared first and so destroyed last: the table outlives the view that reads from it.
    Quotes quotes;
    platform::ManualLoop loop;
    platform::gui::Document doc;
    std::unique_ptr<GridView> view;
    bool ok = false;
};

// Opened as binary, so the line ends are compared exactly as they were written.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The definition shows three of the table's four fields, which leaves Volume as the only one to
// offer.
TEST_F(GridDialogsTest, InsertColumnCommandOffersTheFieldsNotShown) {
    Viewed w("GridDlgInsert", Language::English);
    ASSERT_TRUE(w.ok);
    std::vector<std::string> offered;
    Answering answering([&](Dialog& d) {
        offered = ItemsOf(d, res::IDC_INSERT_COLUMN_LIST);
        if (!offered.empty())
            SelectText(d, res::IDC_INSERT_COLUMN_LIST, offered.front());
        answering.result = Press(d, platform::gui::IDOK);
    });
    // Without a current column the dialog does not open.
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_INSERT));
    // The command still counts as handled when there is no current column; it just opens nothing.
    EXPECT_EQ(answering.runs, 0);
    w.view->SetCurrentColumn(1);
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_INSERT));
    EXPECT_EQ(offered, (std::vector<std::string>{"Volume"}));
    EXPECT_TRUE(w.doc.IsModified());
    // The new column goes in at the current position 1 and moves Close and Name to the right.
    EXPECT_EQ(w.Headers(), (std::vector<std::string>{"Symbol", "Volume", "Close", "Name"}));
    // The stored "5" shows as "5.00", so the new column was filled with data and given a number
    // format, not only a header.
    EXPECT_EQ(w.Text(1, 1), "5.00");
}

// Runs the same command twice, first with Cancel and then with OK, to separate what opening the
// dialog does from what accepting it does.
TEST_F(GridDialogsTest, HeaderAndFormatCommandsChangeTheColumn) {
    Viewed w("GridDlgHeader", Language::English);
    ASSERT_TRUE(w.ok);
    w.view->SetCurrentColumn(1);
    // The part after the colon is kept in the stored label but does not appear in the column
    // header, which shows just "Last".
    std::string shown, typed = "Last:note";
    int button = platform::gui::IDOK;
    Answering answering([&](Dialog& d) {
        shown = d.GetDlgItemText(res::IDC_HEADER_HEADER) + " / " + d.GetWindowText();
        // The text is typed before Cancel too, so the first run proves that Cancel throws away a
        // real edit.
        d.SetDlgItemText(res::IDC_HEADER_HEADER, typed);
        answering.result = Press(d, button);
    });
    // Cancel changes nothing.
    button = platform::gui::IDCANCEL;
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_HEADER));
    // The editor offers the whole label with both languages around the bar, not only the half that
    // the current language shows.
    EXPECT_EQ(shown, "Close|الإغلاق / Header Editor (Close)");
    EXPECT_FALSE(w.doc.IsModified());
    button = platform::gui::IDOK;
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_HEADER));
    EXPECT_TRUE(w.doc.IsModified());
    EXPECT_EQ(w.Headers()[1], "Last");
    EXPECT_EQ(w.view->Core().Definition().columns[1]->GetLabel(-1), "Last:note");
    // Changing the header must leave the cells as they were, including their grouping comma.
    EXPECT_EQ(w.Text(1, 1), "1,200");
}

// Unlike the header command, this one marks the document modified even when the dialog is
// cancelled, and callers see that as part of its behaviour.
TEST_F(GridDialogsTest, FormatCommandRefillsTheColumnAndAlwaysMarksModified) {
    Viewed w("GridDlgFormat", Language::English);
    ASSERT_TRUE(w.ok);
    w.view->SetCurrentColumn(1);
    int button = platform::gui::IDCANCEL;
    std::string opened;
    Answering answering([&](Dialog& d) {
        opened = CurrentListText(d, res::IDC_FORMAT_DLG_LIST);
        SelectText(d, res::IDC_FORMAT_DLG_LIST, "Fixed - 1234.56");
        d.SetDlgItemText(res::IDC_FORMAT_DLG_DECIMALS, "3");
        answering.result = Press(d, button);
    });
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_FORMAT));
    EXPECT_EQ(opened, "Standard - 1,234.56");
    // Already set after Cancel, while the cell on the next line still has its old text.
    EXPECT_TRUE(w.doc.IsModified());
    EXPECT_EQ(w.Text(1, 1), "1,200");
    button = platform::gui::IDOK;
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_FORMAT));
    // The width box was left at 0 and Fixed has no comma, so 3 decimals give "0.3lf". The cell is
    // then written again without the grouping comma, as "1200.000".
    EXPECT_EQ(w.view->Core().Definition().columns[1]->m_format, "0.3lf");
    EXPECT_EQ(w.Text(1, 1), "1200.000");
}

// The find dialog stays open beside the view while the test works with it, so no Answering is
// needed here. Its buttons move the view's current row, and that row is what the checks read.
TEST_F(GridDialogsTest, FindCommandSearchesTheColumnInBothLanguages) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        // The stored language number makes the table name differ between the two rounds.
        Viewed w("GridDlgFind" + std::to_string(platform::StoredLanguage(language)), language);
        ASSERT_TRUE(w.ok);
        w.view->SetCurrentColumn(2);
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_FIND));
        // The dialog is obtained from the view's own dialogs, so this pointer is used only while
        // the view exists.
        FindDlg* find = w.view->Dialogs().FindDialog(language);
        ASSERT_NE(find, nullptr);
        EXPECT_TRUE(find->isVisible());
        EXPECT_EQ(find->GetWindowText(),
                  FindCaption(IsArabic(language) ? "الاسم" : "Name", language));
        EXPECT_EQ(ItemsOf(*find, res::IDC_FIND_DLG_WHERE),
                  (std::vector<std::string>{"Any Part of the Field", "Start of the Field",
                                            "Whole Field"}));
        EXPECT_EQ(find->GetDlgItemText(res::IDC_FIND_DLG_WHERE), "Any Part of the Field");
        find->SetDlgItemText(res::IDC_FIND_DLG_TEXT, "S2");
        ASSERT_TRUE(platform::gui::GrabToPng(find, Shot("grid-find", language)));
        // Only the second row holds "S2", so searching from the top lands on row 1.
        Click(*find, res::IDC_FIND_DLG_FIRST);
        EXPECT_EQ(w.view->CurrentRow(), 1);
        // Start of the field: "Bank" from the row after the current one.
        qobject_cast<QComboBox*>(find->GetDlgItem(res::IDC_FIND_DLG_WHERE))->setCurrentIndex(1);
        find->SetDlgItemText(res::IDC_FIND_DLG_TEXT, "Bank");
        Click(*find, res::IDC_FIND_DLG_NEXT);
        EXPECT_EQ(w.view->CurrentRow(), 2);
        // All three names start with "Bank", so the row found shows where the search began: Next
        // went from row 1 to 2, and First goes back to 0.
        Click(*find, res::IDC_FIND_DLG_FIRST);
        EXPECT_EQ(w.view->CurrentRow(), 0);
        // Close hides it; the command shows the same dialog again on another column.
        Click(*find, platform::gui::IDOK);
        EXPECT_FALSE(find->isVisible());
        w.view->SetCurrentColumn(0);
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_FIND));
        // The same pointer shows that the dialog is used again and not rebuilt. Its column must
        // follow the view, or the search would go on in the old one.
        EXPECT_EQ(w.view->Dialogs().FindDialog(language), find);
        EXPECT_TRUE(find->isVisible());
        EXPECT_EQ(find->Column(), 0);
    }
}

// Two dialogs follow each other: first the file, then the separators. Cancelling the first must
// end the command before the second opens and before a file is made.
TEST_F(GridDialogsTest, PrintToFileAsksForTheFileThenTheSeparators) {
    // The second name is chosen for its effect: for a table called History the box for field names
    // starts ticked, and for the other it does not.
    for (const char* table : {"GridDlgExport", "History"}) {
        SCOPED_TRACE(table);
        Viewed w(table, Language::English);
        ASSERT_TRUE(w.ok);
        const auto path = platform::PathMap::Root() / (std::string(table) + "-dlg.txt");
        // Removes what an earlier run may have left; otherwise the check that Cancel writes no
        // file could fail without cause.
        std::filesystem::remove(path);
        bool cancelFile = true;
        // Answers the file question in place of a real dialog. It reads cancelFile by reference,
        // so one chooser serves both the cancelled and the accepted run.
        auto oldChooser = platform::gui::SetFileChooser(
            [&](const platform::gui::FileDialogRequest& r) -> std::optional<std::string> {
                // The command must ask for a file to save, not for one to open.
                EXPECT_FALSE(r.open);
                EXPECT_EQ(r.filter, "Text Files (*.txt)|*.txt||");
                if (cancelFile)
                    return std::nullopt;
                return path.string();
            });
        std::string shownPath;
        int shownNames = -1;
        Answering answering([&](Dialog& d) {
            shownPath = d.GetDlgItemText(res::IDC_EXPORT_PATH);
            shownNames = d.IsDlgButtonChecked(res::IDC_EXPORT_FIELD_NAMES);
            d.SetDlgItemText(res::IDC_EXPORT_FIELD_SEPARATOR, "semicolon");
            d.SetDlgItemText(res::IDC_EXPORT_RECORD_SEPARATOR, "LF");
            answering.result = Press(d, platform::gui::IDOK);
        });
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINTTOFILE));
        EXPECT_EQ(answering.runs, 0); // no file, no settings
        EXPECT_FALSE(std::filesystem::exists(path));
        cancelFile = false;
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINTTOFILE));
        // The chooser refers to locals of this round, so the earlier one goes back before they
        // disappear.
        platform::gui::SetFileChooser(std::move(oldChooser));
        EXPECT_EQ(shownPath, path.string());
        const bool history = std::string(table) == "History";
        EXPECT_EQ(shownNames, history ? 1 : 0);
        // The file holds the cells as displayed, so 1000 is written as "1,000". It needs no quotes
        // because the separator is a semicolon.
        const std::string rows = "S1;1,000;Bank S1\nS2;1,200;Bank S2\nS3;1,300;Bank S3\n";
        EXPECT_EQ(ReadAll(path), history ? "Symbol;Close;Name\n" + rows : rows);
        EXPECT_TRUE(answering.reports.empty());
    }
}

TEST_F(GridDialogsTest, PrintToFileSaysSoWhenTheFileCannotBeWritten) {
    Viewed w("GridDlgUnwritable", Language::English);
    ASSERT_TRUE(w.ok);
    // On Linux no ordinary file can be created under /proc, not even by root, so the write fails
    // whoever runs the test.
    const std::string path = "/proc/grid-rows-unwritable.txt";
    auto oldChooser = platform::gui::SetFileChooser(
        [&](const platform::gui::FileDialogRequest&) -> std::optional<std::string> {
            return path;
        });
    Answering answering([&](Dialog& d) { answering.result = Press(d, platform::gui::IDOK); });
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FILE_PRINTTOFILE));
    platform::gui::SetFileChooser(std::move(oldChooser));
    // The failure comes only when writing, so the settings dialog has still been shown once.
    EXPECT_EQ(answering.runs, 1);
    // Exactly one message, which names the full path, so the user knows which file was not
    // written.
    EXPECT_EQ(answering.reports, std::vector<std::string>{"Print to File: The file " + path +
                                                          " could not be written."});
}

} // namespace
} // namespace olbem
