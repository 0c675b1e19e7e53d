/*
 * Exercises the dialog that picks a table, its fields and typed expressions, and the function that
 * turns the picked items into column definitions. FakeSource supplies tables, fields, colours and
 * language, and a column library file written beforehand supplies the captions. A table has to be
 * chosen before its fields can be, and OnOK then hands the dialog itself to Target, which copies
 * the choices out. Messages go to a reporter that records them. The column function needs no
 * dialog and is tested directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QListWidget>

#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/views/TablePicker.h"
#include "workstation/views/tests/ResourceFixture.h"

namespace olbem {
namespace {

// One answer of FakeSource::FieldAt. The type numbers reappear unchanged as the m_type of the
// columns made from these fields.
struct Field {
    const char* name;
    int type;
    int size;
};

// Quotes: FOO (text of 50), BAR (double), CNT (long), SH (short), DAY (date).
class FakeSource : public TablePickerSource {
public:
    explicit FakeSource(std::filesystem::path library) : m_library(std::move(library)) {}
    // Deliberately unsorted and ended by a separator: the dialog must list the names in order and
    // without an empty one.
    std::string BrowsableTables() const override { return "Quotes;Orders;Alpha;"; }
    std::string FieldNames(const std::string& table) const override {
        return table == "Quotes" ? "FOO;BAR;CNT;SH;DAY;" : "";
    }
    // Indexes follow the order of FieldNames, from 0 to 4. For another table or index it returns
    // false and leaves the three outputs untouched.
    bool FieldAt(const std::string& table, int index, std::string& name, int& type,
                 int& size) const override {
        static const Field fields[] = {
            {"FOO", 10, 50}, {"BAR", 7, 0}, {"CNT", 4, 0}, {"SH", 3, 0}, {"DAY", 8, 0}};
        if (table != "Quotes" || index < 0 || index >= 5)
            return false;
        name = fields[index].name;
        type = fields[index].type;
        size = fields[index].size;
        return true;
    }
    platform::Language InterfaceLanguage() const override { return language; }
    std::filesystem::path ColumnLibraryFile() const override { return m_library; }
    // Two distinct colours let the column test see them alternate: the first column gets the
    // colour of index 1 and the second the other one.
    std::uint32_t DefaultColor(int index) const override {
        return index == 1 ? 0xC0C0C0 : 0x80FFFF;
    }
    platform::Language language = platform::Language::English;

private:
    std::filesystem::path m_library;
};

// Copies everything during the call, so the results can be checked without going back to the
// dialog. The call count shows whether OnOK got past its checks.
struct Target : TablePickerTarget {
    void DefineFromTablePicker(DBtables& picker) override {
        ++calls;
        table = picker.TableName();
        filter = picker.FilterText();
        perRow = picker.ColumnsPerRow();
        chosen = picker.ChosenItems();
    }
    int calls = 0;
    std::string table, filter;
    unsigned perRow = 0;
    std::vector<std::string> chosen;
};

class TablePickerTest : public test::ProgramResourcesTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp only ends that function; this wrapper makes it
        // stop here as well.
        ASSERT_NO_FATAL_FAILURE(ProgramResourcesTest::SetUp());
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        // One file per test: the tests may run at the same time.
        m_libraryFile = std::filesystem::path(QEB_SHOTS_DIR) /
                        (std::string("picker-columns-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cld");
        ColumnLibrary library;
        // FOO has its own caption, English before the "|" and Arabic after it, so it is listed as
        // "FOO (Foo Caption)".
        library[ColumnLibraryKey("Quotes", "FOO")] =
            std::make_unique<ColumnDef>(0, "Foo Caption|\xD8\xA7\xD8\xB3\xD9\x85", "FOO");
        // This caption equals the field name, so the list shows plain "BAR" and does not repeat it
        // in brackets.
        library[ColumnLibraryKey("Quotes", "BAR")] = std::make_unique<ColumnDef>(0, "BAR", "BAR");
        ASSERT_TRUE(SaveColumnLibrary(m_libraryFile, library));
        m_source = std::make_unique<FakeSource>(m_libraryFile);
    }

    std::unique_ptr<DBtables> Make() {
        auto picker = std::make_unique<DBtables>(&m_target, *m_source);
        // Messages are kept as "caption: text", which lets one comparison cover both parts.
        picker->SetReporter([this](const std::string& text, const std::string& caption) {
            m_reported.push_back(caption + ": " + text);
        });
        EXPECT_TRUE(picker->Create());
        picker->show();
        platform::gui::PumpPending();
        return picker;
    }
    static std::vector<std::string> Texts(DBtables& p, int id) {
        std::vector<std::string> texts;
        // If the id is not that of a list widget the cast gives null, and the result is empty.
        auto* list = qobject_cast<QListWidget*>(p.GetDlgItem(id));
        for (int i = 0; list && i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }
    // The dialog's handlers take row numbers, and rows shift as fields are picked, so tests look a
    // row up by its text just before using it. It returns -1 when the text is absent.
    static int RowOf(DBtables& p, int id, const std::string& text) {
        std::vector<std::string> texts = Texts(p, id);
        auto it = std::find(texts.begin(), texts.end(), text);
        return it == texts.end() ? -1 : int(it - texts.begin());
    }

    std::filesystem::path m_libraryFile;
    std::unique_ptr<FakeSource> m_source;
    Target m_target;
    std::vector<std::string> m_reported;
};

TEST_F(TablePickerTest, PicksFieldsAndExpressionsAndHandsThemToTheView) {
    std::unique_ptr<DBtables> p = Make();
    EXPECT_EQ(Texts(*p, res::IDC_DISPLAY_BUILDER_TABLES),
              (std::vector<std::string>{"Alpha", "Orders", "Quotes"}));
    EXPECT_TRUE(p->GetDlgItem(res::IDC_DISPLAY_BUILDER_FIELDS)->isVisible());

    p->OnTableChosen(RowOf(*p, res::IDC_DISPLAY_BUILDER_TABLES, "Quotes"));
    EXPECT_EQ(Texts(*p, res::IDC_DISPLAY_BUILDER_FIELDS),
              (std::vector<std::string>{"BAR", "CNT", "DAY", "FOO (Foo Caption)", "SH"}));

    p->OnFieldChosen(RowOf(*p, res::IDC_DISPLAY_BUILDER_FIELDS, "FOO (Foo Caption)"));
    p->OnFieldChosen(RowOf(*p, res::IDC_DISPLAY_BUILDER_FIELDS, "BAR"));
    p->SetDlgItemText(res::IDC_DISPLAY_BUILDER_FORMULA, "Last*2");
    p->OnAdd();
    EXPECT_EQ(m_reported, (std::vector<std::string>{"Error: Field should start with '&'"}));
    p->SetDlgItemText(res::IDC_DISPLAY_BUILDER_FORMULA, "&Last*2");
    p->OnAdd();
    EXPECT_EQ(Texts(*p, res::IDC_DISPLAY_BUILDER_CHOSEN),
              (std::vector<std::string>{"FOO (Foo Caption)", "BAR", "&Last*2"}));

    // A field goes back to its sorted place, an expression for good.
    p->OnChosenRemoved(1);
    p->OnChosenRemoved(1);
    EXPECT_EQ(Texts(*p, res::IDC_DISPLAY_BUILDER_FIELDS),
              (std::vector<std::string>{"BAR", "CNT", "DAY", "SH"}));
    EXPECT_EQ(Texts(*p, res::IDC_DISPLAY_BUILDER_CHOSEN),
              (std::vector<std::string>{"FOO (Foo Caption)"}));
    EXPECT_TRUE(platform::gui::GrabToPng(p.get(), QEB_SHOTS_DIR "/display-builder-en.png"));

    p->SetDlgItemText(res::IDC_DISPLAY_BUILDER_FILTER, "FOO = 'x'");
    // One above the highest value accepted, so OnOK must report it, stay open and hand over
    // nothing.
    p->SetDlgItemText(res::IDC_DISPLAY_BUILDER_PER_ROW, "31");
    p->OnOK();
    EXPECT_EQ(m_target.calls, 0);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(m_reported.back(), "Display Builder: Please enter an integer between 0 and 30.");
    p->SetDlgItemText(res::IDC_DISPLAY_BUILDER_PER_ROW, "2");
    p->OnOK();
    // One call in total, so the refused attempt did not reach the target.
    EXPECT_EQ(m_target.calls, 1);
    EXPECT_EQ(m_target.table, "Quotes");
    EXPECT_EQ(m_target.filter, "FOO = 'x'");
    EXPECT_EQ(m_target.perRow, 2u);
    EXPECT_EQ(m_target.chosen, (std::vector<std::string>{"FOO (Foo Caption)"}));
}

TEST_F(TablePickerTest, ColumnsFromThePickedItems) {
    const std::vector<std::string> chosen = {"FOO (Foo Caption)", "BAR", "CNT", "SH", "&Last*2"};
    PickedColumns two = DefineColumnsFromPicker("Quotes", chosen, 2, *m_source);
    EXPECT_EQ(two.columnsPerRow, 2);
    // Five items at two per row need three rows, the last one partly filled.
    EXPECT_EQ(two.rowsPerRecord, 3);
    // Zero per row puts all five items on a single row.
    PickedColumns all = DefineColumnsFromPicker("Quotes", chosen, 0, *m_source);
    EXPECT_EQ(all.columnsPerRow, 5);
    EXPECT_EQ(all.rowsPerRecord, 1);
    ASSERT_EQ(all.columns.size(), 5u);

    // For the plain number fields the width is eight times the digits in the format: 12 gives 96,
    // 8 gives 64 and 6 gives 48. FOO with its 50 characters gets 240, not 400, and the expression
    // also gets 240 although its format is the same as BAR's.
    struct Want {
        const char* field;
        int width;
        int type;
        const char* format;
        std::uint32_t back;
    } want[] = {
        {"FOO", 240, 10, "s", 0xC0C0C0},         {"BAR", 96, 7, "12.2lf", 0x80FFFF},
        {"CNT", 64, 4, "8ld", 0xC0C0C0},         {"SH", 48, 3, "6d", 0x80FFFF},
        {"&Last*2", 240, 7, "12.2lf", 0xC0C0C0},
    };
    for (int i = 0; i < 5; ++i) {
        const ColumnDef& c = *all.columns[std::size_t(i)];
        SCOPED_TRACE(want[i].field);
        EXPECT_EQ(c.m_id, i);
        EXPECT_EQ(c.m_field, want[i].field);
        // The label is the bare field name: the caption in "FOO (Foo Caption)" is dropped and not
        // taken from the library.
        EXPECT_EQ(c.m_label, want[i].field);
        EXPECT_EQ(c.m_width, want[i].width);
        EXPECT_EQ(c.m_type, want[i].type);
        EXPECT_EQ(c.m_format, want[i].format);
        EXPECT_EQ(c.m_backColor, want[i].back);
        EXPECT_EQ(c.m_textColor, 0u);
    }
    EXPECT_TRUE(DefineColumnsFromPicker("Quotes", {}, 2, *m_source).columns.empty());
    // An expression is not always a number: "&Last*2" gets type 7 above, while this function call
    // becomes text.
    EXPECT_EQ(DefineColumnsFromPicker("Quotes", {"&Max(a,b)"}, 0, *m_source).columns[0]->m_type,
              ColumnDef::Text);
}

TEST_F(TablePickerTest, ArabicBuilderShowsArabicCaptions) {
    // Two settings have to change before the dialog is made: the resources it is built from, and
    // the source's language, which selects the caption half shown beside a field.
    SwitchResourceLanguage(platform::Language::Arabic);
    m_source->language = platform::Language::Arabic;
    std::unique_ptr<DBtables> p = Make();
    p->OnTableChosen(RowOf(*p, res::IDC_DISPLAY_BUILDER_TABLES, "Quotes"));
    EXPECT_NE(RowOf(*p, res::IDC_DISPLAY_BUILDER_FIELDS, "FOO (\xD8\xA7\xD8\xB3\xD9\x85)"), -1);
    EXPECT_EQ(p->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(platform::gui::GrabToPng(p.get(), QEB_SHOTS_DIR "/display-builder-ar.png"));
}

} // namespace
} // namespace olbem
