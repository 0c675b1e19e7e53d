// The column library's editor: a field's definition shown, edited, copied and reloaded.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "platform/core/PathMap.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/views/ColumnAttribDlg.h"
#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/TablePicker.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
namespace {

namespace pg = platform::gui;

// A fixed source of two tables and four fields, so the tests need no database. Tables and fields
// are listed out of alphabetical order, which lets the sorting test prove something. FieldAt
// follows the order of FieldNames.
class Source : public TablePickerSource {
public:
    // The library path handed to the code under test. The tests write this file before a reader
    // opens it and remove it afterwards.
    std::filesystem::path file = platform::PathMap::Root() / "attrib-test.cld";
    std::string BrowsableTables() const override { return "Trades;Quotes;"; }
    std::string FieldNames(const std::string& table) const override {
        return table == "Quotes" ? "Price;Volume;Name_Eng;" : "Stamp;";
    }
    bool FieldAt(const std::string& table, int index, std::string& name, int& type,
                 int& size) const override {
        struct F {
            const char* name;
            int type, size;
        };
        static const F quotes[] = {{"Price", 7, 0}, {"Volume", 4, 0}, {"Name_Eng", 10, 50}};
        static const F trades[] = {{"Stamp", 8, 0}};
        const bool q = table == "Quotes";
        // False marks the end of the fields and leaves the output arguments untouched. Any table
        // other than Quotes is answered as Trades.
        if (index < 0 || index >= (q ? 3 : 1))
            return false;
        const F& f = (q ? quotes : trades)[index];
        name = f.name;
        type = f.type;
        size = f.size;
        return true;
    }
    platform::Language InterfaceLanguage() const override { return platform::Language::English; }
    std::filesystem::path ColumnLibraryFile() const override { return file; }
    std::uint32_t DefaultColor(int) const override { return 0; }
};

// Opens the dialog over a library file prepared by the test and collects what the library reader
// reports. Pass start for a valid library or raw for arbitrary bytes; with neither, the dialog
// opens with no file and every definition is a default.
struct Editor {
    Source source;
    std::vector<std::string> told;
    ColumnLibraryReporter old;
    std::unique_ptr<ColumnAttribDlg> dlg;
    explicit Editor(const ColumnLibrary* start = nullptr, const std::string& raw = {}) {
        pg::EnsureApplication();
        EXPECT_TRUE(InstallProgramResources());
        // A file left by an interrupted run would otherwise be read as this test's library.
        std::filesystem::remove(source.file);
        if (start)
            SaveColumnLibrary(source.file, *start);
        if (!raw.empty())
            std::ofstream(source.file, std::ios::binary) << raw;
        // Must be installed before the dialog is created, because a damaged file is reported while
        // it opens. The lambda holds this, so the destructor has to put the old reporter back.
        old = SetColumnLibraryReporter([this](const std::string& e) { told.push_back(e); });
        dlg = std::make_unique<ColumnAttribDlg>(source);
        EXPECT_TRUE(dlg->Create());
    }
    ~Editor() {
        // The dialog goes first, while the source it was built over and the reporter are still in
        // place.
        dlg.reset();
        SetColumnLibraryReporter(std::move(old));
        std::filesystem::remove(source.file);
    }
    // The search covers the whole tree, so the parent's text decides which table's field is meant,
    // and top-level items are skipped. Returns null when there is no such field.
    QTreeWidgetItem* Field(const char* table, const char* field) const {
        for (QTreeWidgetItem* item :
             dlg->Tree()->findItems(field, Qt::MatchExactly | Qt::MatchRecursive))
            if (item->parent() && item->parent()->text(0) == table)
                return item;
        return nullptr;
    }
    // Changing the current item also stores the controls into the field being left, so the order
    // of Select calls matters in the tests.
    void Select(const char* table, const char* field) {
        dlg->Tree()->setCurrentItem(Field(table, field));
    }
    QComboBox* Formats() const {
        return qobject_cast<QComboBox*>(dlg->GetDlgItem(res::IDC_COLUMN_ATTRIB_FORMATS));
    }
};

TEST(ColumnDefinitionsDialog, TablesAndFieldsAreSortedWithDefaultDefinitions) {
    Editor e;
    QTreeWidget* tree = e.dlg->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Quotes");
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Name_Eng");
    const ColumnDef* name = e.dlg->DefinitionOf(e.Field("Quotes", "Name_Eng"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_width, 240); // 30 characters at most, 8 pixels each
    EXPECT_EQ(name->m_format, "s");
    EXPECT_EQ(name->m_backColor, 0x00FFFFu);
    // Three Quotes fields and one Trades field: each gets a definition although no library file
    // exists.
    EXPECT_EQ(e.dlg->Library().size(), 4u);
}

TEST(ColumnDefinitionsDialog, FormatsMatchTheCatalogueAndApplyStoresTheChoice) {
    ColumnLibrary start;
    auto price = std::make_unique<ColumnDef>(0, "Price", "Price");
    price->m_type = ColumnDef::Double;
    price->m_format = "12.2lf";
    auto volume = std::make_unique<ColumnDef>(0, "Vol|حجم", "Volume");
    volume->m_type = ColumnDef::Long;
    volume->m_format = "8ld";
    start[ColumnLibraryKey("Quotes", "Price")] = std::move(price);
    start[ColumnLibraryKey("Quotes", "Volume")] = std::move(volume);
    Editor e(&start);
    e.Select("Quotes", "Price");
    EXPECT_EQ(e.Formats()->currentText(), "Decimal Fixed");
    e.Select("Quotes", "Volume");
    // "8ld" matches no entry of the format catalogue, so nothing is selected. Price's "12.2lf"
    // does match one.
    EXPECT_EQ(e.Formats()->currentIndex(), -1);
    // The label holds both languages in one string, split at '|': English before it, Arabic after.
    EXPECT_EQ(e.dlg->GetDlgItemText(res::IDC_COLUMN_ATTRIB_ARABIC), "حجم");
    EXPECT_EQ(e.dlg->IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_RIGHT), 1);
    e.Select("Quotes", "Price"); // leaving Volume stores the controls into it
    const ColumnDef* v = e.dlg->DefinitionOf(e.Field("Quotes", "Volume"));
    // The definition is rebuilt from the controls, not kept: Long comes back as Double, and the
    // empty format choice is stored as "s". The two label halves are joined again unchanged.
    EXPECT_EQ(v->m_type, ColumnDef::Double);
    EXPECT_EQ(v->m_format, "s");
    EXPECT_EQ(v->m_label, "Vol|حجم");
    EXPECT_EQ(v->m_alignment, 3);
}

TEST(ColumnDefinitionsDialog, ATypeButtonsClickOffersThatTypesFormats) {
    struct Case {
        int button;
        bool enabled;
        bool dates, numbers;
    } cases[] = {
        {res::IDC_COLUMN_ATTRIB_DATE, true, true, false},
        {res::IDC_COLUMN_ATTRIB_NUMBER, true, false, true},
        {res::IDC_COLUMN_ATTRIB_TEXT, false, false, false},
    };
    Editor e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The command message carries only the button's id, so the checked state is set by hand
        // first, with exactly one of the three buttons on.
        for (int id : {res::IDC_COLUMN_ATTRIB_TEXT, res::IDC_COLUMN_ATTRIB_NUMBER,
                       res::IDC_COLUMN_ATTRIB_DATE})
            e.dlg->CheckDlgButton(id, id == c.button ? 1 : 0);
        e.dlg->SendMessage(pg::WM_COMMAND, pg::WPARAM(c.button), 0);
        EXPECT_EQ(e.Formats()->isEnabled(), c.enabled);
        // findText returns -1 for a missing entry, so each comparison tells whether that type's
        // formats are offered.
        EXPECT_EQ(e.Formats()->findText("Short Date") >= 0, c.dates);
        EXPECT_EQ(e.Formats()->findText("Standard") >= 0, c.numbers);
    }
}

TEST(ColumnDefinitionsDialog, PasteAllTakesTheLabelOnlyForTheSameField) {
    Editor e;
    e.Select("Quotes", "Price");
    e.dlg->SetDlgItemText(res::IDC_COLUMN_ATTRIB_ENGLISH, "Last");
    e.dlg->SetDlgItemText(res::IDC_COLUMN_ATTRIB_WIDTH, "77");
    // The drop point chooses the swatch; the centre of the text swatch makes this the text colour.
    e.dlg->OnColorDropped(
        1, 0x0000FF, e.dlg->GetDlgItem(res::IDC_COLUMN_ATTRIB_TEXT_SWATCH)->geometry().center());
    EXPECT_EQ(e.dlg->TextColor(), 0x0000FFu);
    e.dlg->SendMessage(pg::WM_COMMAND, res::ID_COLUMNS_COPYATTRIBUTES, 0);
    e.Select("Quotes", "Volume");
    e.dlg->SendMessage(pg::WM_COMMAND, res::ID_COLUMNS_PASTEATTRIBUTES_ALL, 0);
    // Copied from Price, the width and colour arrive, but Volume keeps its own label because the
    // clipboard holds another field's attributes.
    const ColumnDef* v = e.dlg->DefinitionOf(e.Field("Quotes", "Volume"));
    EXPECT_EQ(v->m_label, "Volume");
    EXPECT_EQ(v->m_width, 77);
    EXPECT_EQ(v->m_textColor, 0x0000FFu);
    AttributeClipboard().m_field = "price"; // the same field, in another case
    e.Select("Quotes", "Price");
    e.dlg->SendMessage(pg::WM_COMMAND, res::ID_COLUMNS_PASTEATTRIBUTES_ALL, 0);
    EXPECT_EQ(e.dlg->GetDlgItemText(res::IDC_COLUMN_ATTRIB_ENGLISH), "Last");
}

TEST(ColumnDefinitionsDialog, LoadGivesMissingFieldsDefaultsAndTheSelectionWritesNothing) {
    Editor e;
    e.Select("Quotes", "Price");
    // Typed but not stored, since the selection does not change before the load. If loading stored
    // the controls, Price would end up labelled "Typed".
    e.dlg->SetDlgItemText(res::IDC_COLUMN_ATTRIB_ENGLISH, "Typed");
    ColumnLibrary other;
    auto stamp = std::make_unique<ColumnDef>(0, "When", "Stamp");
    stamp->m_width = 99;
    other[ColumnLibraryKey("Trades", "Stamp")] = std::move(stamp);
    const auto file = platform::PathMap::Root() / "other.cld";
    ASSERT_TRUE(SaveColumnLibrary(file, other));
    ASSERT_TRUE(e.dlg->LoadLibraryFrom(file));
    // The load leaves no field selected, so the old controls have no definition to be written
    // into.
    EXPECT_EQ(e.dlg->Current(), nullptr);
    EXPECT_EQ(e.dlg->DefinitionOf(e.Field("Trades", "Stamp"))->m_width, 99);
    EXPECT_EQ(e.dlg->DefinitionOf(e.Field("Quotes", "Price"))->m_label, "Price");
    // One definition comes from the file and three are defaults, so a library with gaps still
    // covers every field.
    EXPECT_EQ(e.dlg->Library().size(), 4u);
    std::filesystem::remove(file);
}

TEST(ColumnDefinitionsDialog, ADamagedLibraryIsToldAndChangesNothing) {
    // The length is given because the bytes contain a zero, which would end a plain C string after
    // the first byte.
    Editor e(nullptr, std::string("\x03\x00\x01", 3));
    ASSERT_EQ(e.told.size(), 1u);
    // The report names the file, so the user can tell which library was refused.
    EXPECT_NE(e.told[0].find(e.source.file.string()), std::string::npos);
    EXPECT_EQ(e.dlg->Library().size(), 4u); // defaults for every field
    const auto damaged = platform::PathMap::Root() / "damaged.cld";
    std::ofstream(damaged, std::ios::binary) << "\x05";
    // A refused load returns false and adds a second report; the definitions already held remain.
    EXPECT_FALSE(e.dlg->LoadLibraryFrom(damaged));
    EXPECT_EQ(e.told.size(), 2u);
    EXPECT_NE(e.dlg->DefinitionOf(e.Field("Quotes", "Price")), nullptr);
    std::filesystem::remove(damaged);
}

TEST(ColumnLibraryReaders, ADamagedLibraryIsToldByTheDisplayBuilder) {
    Source source;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // library is read.
    std::ofstream(source.file, std::ios::binary) << std::string("\x02\x00\x09", 3);
    std::vector<std::string> told;
    auto old = SetColumnLibraryReporter([&](const std::string& e) { told.push_back(e); });
    const PickedColumns picked = ZorvPickedColumns("Quotes", {"Price"}, 0, source);
    // Restored before the first ASSERT, which may leave the test early: the lambda refers to the
    // local told and must not outlive it.
    SetColumnLibraryReporter(std::move(old));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("attrib-test.cld"), std::string::npos);
    EXPECT_EQ(picked.columns.size(), 1u); // the column still comes, with defaults
    std::filesystem::remove(source.file);
}

} // namespace
} // namespace olbem
