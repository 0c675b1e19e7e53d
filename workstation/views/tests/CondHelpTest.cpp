/*
 * Exercises the building of filter conditions from a column, an operator and values, first through
 * ConditionBuilder alone and then through the CondHelp dialog. A single condition gets a key such
 * as @00, a term is a text of keys joined with "or", and the full condition replaces the keys by
 * their texts and joins the terms with "and". Quotes runs built conditions through the filter
 * parser, so the text must select the right records and not merely look right. The dialog tests
 * drive the controls by id and pump the event loop where an answer comes through another window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include "platform/core/PathMap.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/records/WRset.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/CondHelp.h"
#include "workstation/views/Sectors.h"
#include "workstation/views/tests/ResourceFixture.h"
#include <QTreeWidget>

namespace olbem {
namespace {

// Symbol (text), Last (number), Day (date); three records to filter with what was built.
struct Quotes {
    // Values are given as column number=value. B has a negative Last and CAB a time of day, which
    // the negative-number and date cases rely on.
    Quotes() {
        set.AddColumn(1, "Symbol", 0);
        set.AddColumn(2, "Last", 1);
        set.AddColumn(3, "Day", 2);
        set.Insert("A", "1=A;2=5;3=2026-01-05;");
        set.Insert("B", "1=B;2=-3;3=2026-02-10;");
        set.Insert("CAB", "1=CAB;2=12.5;3=2026-03-15 10:30:00;");
    }
    // The keys passing the condition; "!" when it does not parse.
    std::string Passing(const std::string& condition) {
        kelmora::Filter filter;
        if (kelmora::MakeFilter(set, condition, filter) != 1)
            return "!";
        // The keys are tried in a fixed order, so the result does not depend on how the set orders
        // its records.
        std::string keys;
        for (const char* k : {"A", "B", "CAB"})
            if (filter.IsMember(set.GetRecord(k)))
                keys += std::string(keys.empty() ? "" : ",") + k;
        return keys;
    }
    kelmora::WRset set;
};

// One builder input with the outcome expected of it; an empty passing on an accepted case means
// the condition parses but matches no record.
struct SingleCase {
    const char* column;
    int valueClass;
    // 1 is =, 2 <>, 3 >=, 4 <=, 5 >, 6 <, 7 In, 8 a wildcard pattern and 9 between two values; 0
    // counts as no operator chosen.
    int op;
    const char* value;
    const char* second;
    const char* text;    // after the key and ':'; empty when refused
    const char* passing; // keys the built condition lets through
};

TEST(ConditionBuilderTest, SingleConditionsAreWrittenInTheFilterDialect) {
    // A blank after a comma belongs to the value, so 'A, B' finds only A. A negative number is
    // quoted after < but not inside a list. 10/02/2026 is read day first and becomes 2026-02-10,
    // and a time without seconds gains ":00". For patterns, C* becomes "_" (begins with), *A*
    // becomes "~" (contains), and a text without a star becomes plain equality.
    const SingleCase cases[] = {
        {"Symbol", kValueText, 7, "A,B", "", "[Symbol] In ('A', 'B')", "A,B"},
        {"Symbol", kValueText, 7, "A, B", "", "[Symbol] In ('A', ' B')", "A"},
        {"Last", kValueNumber, 5, "4", "", "[Last] > 4", "A,CAB"},
        {"Last", kValueNumber, 6, "-1", "", "[Last] < '-1'", "B"},
        {"Last", kValueNumber, 7, "5,-3", "", "[Last] In (5, -3)", "A,B"},
        {"Last", kValueNumber, 9, "-5", "6", "[Last] # (-5, 6)", "A,B"},
        {"Last", kValueNumber, 2, "5", "", "[Last] <> 5", "B,CAB"},
        {"Day", kValueDate, 9, "2026-01-01", "2026-02-28", "[Day] # ('2026-01-01', '2026-02-28')",
         "A,B"},
        {"Day", kValueDate, 4, "10/02/2026", "", "[Day] <= '2026-02-10'", "A,B"},
        {"Day", kValueDate, 3, "2026-03-15 10:30", "", "[Day] >= '2026-03-15 10:30:00'", "CAB"},
        {"Symbol", kValueText, 8, "C*", "", "[Symbol] _ 'C'", "CAB"},
        {"Symbol", kValueText, 8, "*A*", "", "[Symbol] ~ 'A'", "A,CAB"},
        {"Symbol", kValueText, 8, "B", "", "[Symbol] = 'B'", "B"},
        {"Symbol", kValueText, 1, "a@00", "", "[Symbol] = 'a@00'", ""},
        // Refused: wildcards the dialect cannot say, quotes, non-numbers, bad dates.
        {"Symbol", kValueText, 8, "*A", "", "", ""},
        {"Last", kValueNumber, 8, "5*", "", "", ""},
        {"Symbol", kValueText, 1, "O'Brien", "", "", ""},
        {"Symbol", kValueText, 7, "A,B'", "", "", ""},
        {"Last", kValueNumber, 5, "5; drop", "", "", ""},
        {"Day", kValueDate, 1, "soon", "", "", ""},
    };
    for (const SingleCase& c : cases) {
        // A new builder for each case keeps the key at @00.
        ConditionBuilder b;
        std::optional<ConditionBuilder::Error> error =
            b.AddSingle(c.column, c.valueClass, c.op, c.value, c.second);
        // A refusal must both return an error and leave no entry behind.
        if (!*c.text) {
            EXPECT_TRUE(error) << c.value;
            EXPECT_TRUE(b.Singles().empty()) << c.value;
            continue;
        }
        // The streamed message is evaluated only when the assertion fails, so error is not
        // dereferenced while empty.
        ASSERT_FALSE(error) << c.value << ": " << error->message;
        ASSERT_EQ(b.Singles().size(), 1u);
        EXPECT_EQ(b.Singles()[0], std::string("@00:") + c.text);
        // The first argument is the index of the single condition, the second the term to join; -1
        // starts a new term.
        ASSERT_TRUE(b.Push(0, -1));
        const std::string full = b.BuildCondition();
        // The inner parentheses belong to the single condition, the outer pair to its term.
        EXPECT_EQ(full, std::string("((") + c.text + "))");
        Quotes q;
        EXPECT_EQ(q.Passing(full), c.passing) << full;
    }
}

// Each case leaves out or spoils one input, and the message must name that one. Unreadable dates
// have a caption of their own.
TEST(ConditionBuilderTest, InputErrorsNameTheMissingPart) {
    struct Case {
        const char* column;
        int op;
        const char* value;
        const char* second;
        int valueClass;
        const char* message;
        const char* caption;
    } cases[] = {
        {"", 5, "1", "", kValueNumber, "Select a Column Name", "Error"},
        {"Last", 0, "1", "", kValueNumber, "Select an Operator", "Error"},
        {"Last", 5, "", "", kValueNumber, "Select a Value", "Error"},
        {"Last", 9, "1", "", kValueNumber, "Select a Second Value", "Error"},
        {"Day", 9, "nonsense", "2026-01-01", kValueDate, "Invalid First Date", "Date Error"},
        {"Day", 9, "2026-01-01", "nonsense", kValueDate, "Invalid Second Date", "Date Error"},
    };
    for (const Case& c : cases) {
        ConditionBuilder b;
        std::optional<ConditionBuilder::Error> e =
            b.AddSingle(c.column, c.valueClass, c.op, c.value, c.second);
        // Fatal, because the lines below read through the optional.
        ASSERT_TRUE(e) << c.message;
        EXPECT_EQ(e->message, c.message);
        EXPECT_EQ(e->caption, c.caption);
        EXPECT_TRUE(b.Singles().empty());
    }
}

TEST(ConditionBuilderTest, TermsJoinWithOrAndGroupsWithAnd) {
    ConditionBuilder b;
    ASSERT_FALSE(b.AddSingle("LastPrice", kValueNumber, 5, "5", ""));
    ASSERT_FALSE(b.AddSingle("Volume", kValueNumber, 6, "100", ""));
    ASSERT_TRUE(b.Push(0, -1));
    ASSERT_TRUE(b.Push(1, 0)); // joined to the selected term
    ASSERT_TRUE(b.Push(0, -1));
    // The term pushed last comes out ahead of the older "@00 or @01", so a term's index may change
    // with a later push and should not be kept.
    EXPECT_EQ(b.Terms(), (std::vector<std::string>{"@00", "@00 or @01"}));
    EXPECT_EQ(b.BuildCondition(),
              "(([LastPrice] > 5)) and (([LastPrice] > 5) or ([Volume] < 100))");

    // Not twice restores the entry; the keys in terms follow.
    ASSERT_TRUE(b.ToggleNot(1));
    EXPECT_EQ(b.Singles()[1], "@01:Not [Volume] < 100");
    EXPECT_EQ(b.BuildCondition(),
              "(([LastPrice] > 5)) and (([LastPrice] > 5) or (Not [Volume] < 100))");
    ASSERT_TRUE(b.ToggleNot(1));
    EXPECT_EQ(b.Singles()[1], "@01:[Volume] < 100");

    // This removes the lone @00 term. An index outside the list, above or below, returns false and
    // changes nothing.
    EXPECT_TRUE(b.DeleteTerm(0));
    EXPECT_FALSE(b.DeleteTerm(5));
    EXPECT_FALSE(b.ToggleNot(-1));
    EXPECT_EQ(b.BuildCondition(), "(([LastPrice] > 5) or ([Volume] < 100))");
    b.Clear();
    EXPECT_TRUE(b.Singles().empty());
    EXPECT_EQ(b.BuildCondition(), "");
    ASSERT_FALSE(b.AddSingle("Volume", kValueNumber, 6, "1", ""));
    EXPECT_EQ(b.Singles()[0].substr(0, 4), "@00:"); // numbering starts again after Clear
}

TEST(ConditionBuilderTest, KeysStayUniquePastOneHundredAndValuesAreNotRescanned) {
    ConditionBuilder b;
    // These take @00 to @100 and the next entry takes @101. @10 is now the start of two longer
    // keys, so a lookup has to compare the whole key.
    for (int i = 0; i < 101; ++i)
        ASSERT_FALSE(b.AddSingle("Last", kValueNumber, 1, std::to_string(i), ""));
    ASSERT_FALSE(b.AddSingle("Symbol", kValueText, 1, "@00", ""));
    std::vector<std::string> keys;
    for (const std::string& s : b.Singles())
        keys.push_back(ConditionBuilder::KeyOf(s));
    // Sorting brings equal keys together, which adjacent_find needs to detect a duplicate.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(b.FindCondition("@100"), "[Last] = 100");
    EXPECT_EQ(b.FindCondition("@10"), "[Last] = 10");
    EXPECT_EQ(b.FindCondition("@101"), "[Symbol] = '@00'");

    // A term of the two long keys and one whose text holds a key: one pass, no loop.
    ConditionBuilder c;
    for (int i = 0; i < 101; ++i)
        ASSERT_FALSE(c.AddSingle("Last", kValueNumber, 1, std::to_string(i), ""));
    ASSERT_FALSE(c.AddSingle("Symbol", kValueText, 1, "@00", ""));
    // Positions are looked up by key, since the order of the list need not follow the numbering
    // once keys have three digits.
    int at100 = -1, at101 = -1;
    for (int i = 0; i < int(c.Singles().size()); ++i) {
        if (ConditionBuilder::KeyOf(c.Singles()[std::size_t(i)]) == "@100")
            at100 = i;
        if (ConditionBuilder::KeyOf(c.Singles()[std::size_t(i)]) == "@101")
            at101 = i;
    }
    ASSERT_TRUE(c.Push(at101, -1));
    ASSERT_TRUE(c.Push(at100, 0));
    // Expanding the result a second time would turn the value '@00' into [Last] = 0, the text of
    // the first entry.
    EXPECT_EQ(c.BuildCondition(), "(([Symbol] = '@00') or ([Last] = 100))");
    // The empty string, unlike "!", says that the condition parsed and matched no record.
    EXPECT_EQ(Quotes().Passing(c.BuildCondition()), "");
}

TEST(ConditionBuilderTest, SectorEntriesAndSelectionNames) {
    ConditionBuilder b;
    ASSERT_FALSE(b.AddSingle("Last", kValueNumber, 5, "1", ""));
    b.AddSector(5);
    EXPECT_EQ(b.Singles()[1], "@01:[Sector_ID] = 5");

    // An empty condition becomes the name alone, a leading @name is replaced, and other text is
    // kept behind "@BANKS and ".
    struct Case {
        const char* condition;
        const char* result;
    } cases[] = {
        {"", "@BANKS"},
        {"@OLD", "@BANKS"},
        {"@OLD and [Last] > 5", "@BANKS and [Last] > 5"},
        {"[Last] > 5", "@BANKS and [Last] > 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplySelectionName(c.condition, "BANKS"), c.result) << c.condition;

    // A list named with " and " in it is one term: the longest known name heading the
    // condition is what goes, so applying twice leaves the rest as it was.
    const std::vector<std::string> known = {"a", "a and b", "a and b and c", "BANKS"};
    // A known name counts only if it ends where a term ends: in "@a and bc" the name "a and b"
    // does not match, so "a" goes and "bc" stays. GONE is not in the list and is cut at the first
    // " and ".
    const Case named[] = {
        {"@a and b", "@BANKS"},
        {"@a and b and [Last] > 5", "@BANKS and [Last] > 5"},
        {"@a and b and c and [Last] > 5", "@BANKS and [Last] > 5"},
        {"@a and [Last] > 5", "@BANKS and [Last] > 5"},
        {"@a and bc and [Last] > 5", "@BANKS and bc and [Last] > 5"},
        {"@GONE and [Last] > 5", "@BANKS and [Last] > 5"},
    };
    for (const Case& c : named)
        EXPECT_EQ(ApplySelectionName(c.condition, "BANKS", known), c.result) << c.condition;
    std::string twice = ApplySelectionName("[Last] > 5", "a and b", known);
    // Cutting at the first " and " here would give "@a and b and b and [Last] > 5".
    twice = ApplySelectionName(twice, "a and b", known);
    EXPECT_EQ(twice, "@a and b and [Last] > 5");
}

// Gives each dialog test the program's resources, a plain window for the helper to send its
// condition to, and a record of the messages it reports.
class CondHelpTest : public test::ProgramResourcesTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function; this wrapper stops
        // the setup here as well.
        ASSERT_NO_FATAL_FAILURE(ProgramResourcesTest::SetUp());
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        m_view = std::make_unique<platform::gui::Window>();
    }

    // The reporter stores messages as "caption: text" for the tests to compare. Columns are added
    // out of order so that sorting can be checked, and the dialog is shown because isVisible is
    // false for the controls of a hidden window. The reporter holds this fixture, so the helper
    // must not outlive it.
    std::unique_ptr<CondHelp> Make() {
        auto help = std::make_unique<CondHelp>(m_view.get());
        help->SetReporter([this](const std::string& text, const std::string& caption) {
            m_reported.push_back(caption + ": " + text);
        });
        EXPECT_TRUE(help->Create());
        help->AddColumn("Volume", kValueNumber);
        help->AddColumn("Symbol", kValueText);
        help->AddColumn("LastPrice", kValueNumber);
        help->show();
        platform::gui::PumpPending();
        return help;
    }
    QListWidget* List(CondHelp& h, int id) { return qobject_cast<QListWidget*>(h.GetDlgItem(id)); }
    // Returns nothing because a fatal assertion needs a void function. When the text is absent
    // only this helper stops; the calling test goes on.
    void Select(CondHelp& h, int id, const QString& text) {
        QListWidget* l = List(h, id);
        auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        l->setCurrentItem(found[0]);
    }
    // SendMessage returns after the command has been handled, so a test can look at the controls
    // straight away.
    void Click(CondHelp& h, int id) {
        h.SendMessage(platform::gui::WM_COMMAND, platform::gui::WPARAM(id), 0);
    }
    // The push reads column, operator and value from the controls, so the three are set before the
    // click.
    void AddCondition(CondHelp& h, const char* column, const char* op, const char* value) {
        Select(h, res::IDC_CONDITION_COLUMNS, column);
        Select(h, res::IDC_CONDITION_OPERATORS, op);
        h.SetDlgItemText(res::IDC_CONDITION_VALUE, value);
        Click(h, res::IDC_CONDITION_PUSH_SINGLE);
    }

    std::unique_ptr<platform::gui::Window> m_view;
    std::vector<std::string> m_reported;
};

TEST_F(CondHelpTest, BuildsAppliesAndReportsThroughTheDialog) {
    std::unique_ptr<CondHelp> h = Make();
    // Columns sorted, operators in their order.
    QListWidget* columns = List(*h, res::IDC_CONDITION_COLUMNS);
    ASSERT_EQ(columns->count(), 3);
    EXPECT_EQ(columns->item(0)->text(), "LastPrice");
    EXPECT_EQ(columns->item(2)->text(), "Volume");
    EXPECT_EQ(List(*h, res::IDC_CONDITION_OPERATORS)->item(8)->text(), "Between values");

    // The second value shows only for Between.
    Select(*h, res::IDC_CONDITION_OPERATORS, "Between values");
    EXPECT_TRUE(h->GetDlgItem(res::IDC_CONDITION_SECOND_VALUE)->isVisible());
    Select(*h, res::IDC_CONDITION_OPERATORS, "Less than");
    EXPECT_FALSE(h->GetDlgItem(res::IDC_CONDITION_SECOND_VALUE)->isVisible());

    // The value is empty too, but only the missing column is reported: checking stops at the first
    // fault.
    Click(*h, res::IDC_CONDITION_PUSH_SINGLE); // no column yet
    EXPECT_EQ(m_reported, (std::vector<std::string>{"Error: Select a Column Name"}));

    AddCondition(*h, "LastPrice", "More than", "5");
    AddCondition(*h, "Volume", "Less than", "100");
    QListWidget* singles = List(*h, res::IDC_CONDITION_SINGLES);
    ASSERT_EQ(singles->count(), 2);
    singles->setCurrentRow(0);
    Click(*h, res::IDC_CONDITION_PUSH_TERM);
    List(*h, res::IDC_CONDITION_TERMS)->setCurrentRow(0);
    singles->setCurrentRow(1);
    Click(*h, res::IDC_CONDITION_PUSH_TERM);
    // No term is selected by hand here, yet this push opens a new term, so the join before it must
    // have cleared the selection in the terms list.
    singles->setCurrentRow(0);
    Click(*h, res::IDC_CONDITION_PUSH_TERM);
    const std::string expected = "(([LastPrice] > 5)) and (([LastPrice] > 5) or ([Volume] < 100))";
    EXPECT_EQ(h->GetDlgItemText(res::IDC_CONDITION_FULL_CONDITION), expected);

    // Not keeps the entry selected in place.
    singles->setCurrentRow(1);
    Click(*h, res::IDC_CONDITION_NOT);
    EXPECT_EQ(singles->currentRow(), 1);
    EXPECT_EQ(singles->item(1)->text(), "@01:Not [Volume] < 100");
    // The second click takes the Not away again, as the applied text is compared with the form
    // without it.
    Click(*h, res::IDC_CONDITION_NOT);

    std::string applied;
    // The message carries the address of a string, which is copied while the handler runs and not
    // read through the pointer later.
    m_view->OnMessage(res::WmApplyCondition, [&](platform::gui::WPARAM, platform::gui::LPARAM l) {
        applied = *reinterpret_cast<const std::string*>(l);
        return platform::gui::LRESULT(0);
    });
    Click(*h, res::IDC_CONDITION_APPLY);
    // The condition arrives through the event loop. If it does not come before the limit, applied
    // stays empty and the comparison below fails.
    platform::gui::PumpUntil([&] { return !applied.empty(); }, 2000);
    EXPECT_EQ(applied, expected);

    // The sector number travels in the last argument and becomes the third entry, with key @02.
    h->SendMessage(res::MsgSectorChosen, 0, 7);
    EXPECT_EQ(singles->item(2)->text(), "@02:[Sector_ID] = 7");

    EXPECT_TRUE(platform::gui::GrabToPng(h.get(), QEB_SHOTS_DIR "/condition-helper-en.png"));

    Click(*h, res::IDC_CONDITION_CLEAR);
    EXPECT_EQ(singles->count(), 0);
    EXPECT_EQ(h->GetDlgItemText(res::IDC_CONDITION_FULL_CONDITION), "");
    EXPECT_FALSE(h->GetDlgItem(res::IDC_CONDITION_SELECTIONS)->isVisible());
}

// The Sectors button asks the main window for the picker with the helper's own handle, and the
// chosen sector comes back to the helper as a term.
TEST_F(CondHelpTest, SectorsButtonShowsThePickerAndTheChoiceArrives) {
    Sectors picker;
    picker.AddSector("Banks", 4);
    picker.AddSector("Industry", 9);
    // Stands in for the main window: it counts requests, and passes the picker the handle found in
    // l and the mode found in w.
    struct Main : platform::gui::Window {
        Sectors* picker = nullptr;
        int asked = 0;
        platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                          platform::gui::LPARAM l) override {
            if (msg == res::WmShowSectorPicker) {
                ++asked;
                picker->ShowFor(std::uint32_t(l), w != 0);
                return 0;
            }
            return Window::WindowProc(msg, w, l);
        }
    } main;
    main.picker = &picker;
    platform::gui::Window* before = platform::gui::GetMainWnd();
    platform::gui::SetMainWnd(&main);
    std::unique_ptr<CondHelp> h = Make();
    Click(*h, res::IDC_CONDITION_SECTORS);
    platform::gui::PumpUntil([&] { return main.asked > 0; }, 2000);
    // Put back before the first fatal assertion, as an early return would leave the global
    // pointing at a destroyed local window.
    platform::gui::SetMainWnd(before);
    ASSERT_EQ(main.asked, 1);
    EXPECT_EQ(picker.Target(), h->Handle());
    EXPECT_FALSE(picker.CompaniesMode());
    const auto found = picker.Tree()->findItems("Industry", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    picker.Tree()->setCurrentItem(found.front());
    ASSERT_TRUE(picker.OnTreeDoubleClick());
    QListWidget* singles = List(*h, res::IDC_CONDITION_SINGLES);
    // The choice travels from the picker to the helper by message, so the list fills only once the
    // loop has run.
    platform::gui::PumpUntil([&] { return singles->count() > 0; }, 2000);
    ASSERT_EQ(singles->count(), 1);
    EXPECT_EQ(singles->item(0)->text(), "@00:[Sector_ID] = 9");
    picker.hide();
}

TEST_F(CondHelpTest, SelectionPickerListsListFilesAndHelpIsSwallowed) {
    const std::filesystem::path folder = std::filesystem::path(QEB_SHOTS_DIR) / "condhelp-lists";
    // Lists left by an earlier run would otherwise appear in the exact comparison below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* f : {"BANKS.lst", "oil.v2.LST", "notes.txt"})
        std::ofstream(folder / f) << "x";
    // The extension is matched whatever its case, the name ends at the first dot, so oil.v2.LST
    // gives oil, and other files are left out.
    EXPECT_EQ(ListFile(folder), (std::vector<std::string>{"BANKS", "oil"}));

    std::unique_ptr<CondHelp> h = Make();
    h->SetListFolder(folder);
    h->SetCondition("@OLD and [Last] > 5");
    // The callback takes the place of running the picker modally: it creates the dialog, sets the
    // choice and returns the closing code.
    h->SetPicker([](MList& picker) {
        EXPECT_TRUE(picker.Create());
        picker.SetResultText("BANKS");
        picker.OnOK();
        return int(platform::gui::IDOK);
    });
    h->OnSelections();
    EXPECT_EQ(h->GetDlgItemText(res::IDC_CONDITION_FULL_CONDITION), "@BANKS and [Last] > 5");

    // Picked twice, a list whose name holds " and " replaces itself whole.
    std::ofstream(folder / "a and b.lst") << "x";
    // The name is captured by value because the returned callback runs after this function has
    // ended.
    const auto pick = [](const char* name) {
        return [name](MList& picker) {
            EXPECT_TRUE(picker.Create());
            picker.SetResultText(name);
            picker.OnOK();
            return int(platform::gui::IDOK);
        };
    };
    // The condition goes from "@BANKS and ..." to "@a and b and ...", stays the same on the second
    // pick, and returns to "@BANKS and ..."; [Last] > 5 survives throughout.
    for (const char* name : {"a and b", "a and b", "BANKS"}) {
        h->SetPicker(pick(name));
        h->OnSelections();
        EXPECT_EQ(h->GetDlgItemText(res::IDC_CONDITION_FULL_CONDITION),
                  std::string("@") + name + " and [Last] > 5");
    }

    EXPECT_EQ(h->SendMessage(0x0053, 0, 0), 1);
    // The value has its top bit set, so the result is cut to 32 unsigned bits to keep sign
    // extension out of the comparison.
    EXPECT_EQ(std::uint32_t(h->SendMessage(0x0366, 0, 0)), 0x80890400u);
}

// Without a folder of its own the picker lists the data root's lists, wherever the program
// was started from.
TEST_F(CondHelpTest, SelectionPickerReadsTheDataRootNotTheWorkingDirectory) {
    const std::filesystem::path started = std::filesystem::path(QEB_SHOTS_DIR) / "condhelp-cwd";
    std::filesystem::create_directories(started);
    std::ofstream(started / "Stray.lst") << "x";
    std::ofstream(platform::PathMap::Root() / "Rooted.lst") << "x";
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory changes before the helper is made, so neither its creation nor its
    // listing can depend on the old one.
    std::filesystem::current_path(started);
    std::unique_ptr<CondHelp> h = Make();
    std::vector<std::string> offered;
    h->SetPicker([&](MList& picker) {
        EXPECT_TRUE(picker.Create());
        // Should the control not be a combo box, the loop does not run and the missing "Rooted"
        // fails the test.
        auto* combo = qobject_cast<QComboBox*>(picker.GetDlgItem(res::IDC_MLIST_COMBO));
        for (int i = 0; combo && i < combo->count(); ++i)
            offered.push_back(combo->itemText(i).toStdString());
        return int(platform::gui::IDCANCEL);
    });
    h->OnSelections();
    // The working directory belongs to the whole process, so it is restored for the tests that
    // follow.
    std::filesystem::current_path(before);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Rooted"), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "Stray"), offered.end());
}

TEST_F(CondHelpTest, ArabicHelperIsMirrored) {
    // The language is switched before Make, because the dialog takes its layout from the resources
    // when it is created.
    SwitchResourceLanguage(platform::Language::Arabic);
    std::unique_ptr<CondHelp> h = Make();
    // The operator is still found by its English text, and the built condition is the same as in
    // English; only the layout is mirrored.
    AddCondition(*h, "Symbol", "In the list", "A,B");
    EXPECT_EQ(List(*h, res::IDC_CONDITION_SINGLES)->item(0)->text(), "@00:[Symbol] In ('A', 'B')");
    EXPECT_EQ(h->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(platform::gui::GrabToPng(h.get(), QEB_SHOTS_DIR "/condition-helper-ar.png"));
}

} // namespace
} // namespace olbem
