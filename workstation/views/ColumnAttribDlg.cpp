/*
 * Runs a modeless editor over a column library held in memory. Tree items carry library keys, and
 * the controls hold a working copy of one definition: ShowItem copies a definition into them, and
 * ApplyToItem copies them back when the selection moves on or the library is saved. m_current
 * names the item the controls belong to, and a selection change updates it last. Loading swaps the
 * whole library and rebuilds the field items under each table, with m_loading set to keep
 * selection handling out meanwhile. Load and save errors go to one replaceable reporter, or to a
 * message box when none is set.
 */
#include "workstation/views/ColumnAttribDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QTreeWidget>

#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MenuHandle.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/DialogClicks.h"
#include "workstation/views/FileRequests.h"
#include "workstation/views/FormatCatalogue.h"
#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/TablePicker.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

// Field items store their library key under this role. Table items store nothing, which is how
// DefinitionOf tells them apart. A key stays usable after a library load, which a pointer to the
// definition would not.
constexpr int kKeyRole = Qt::UserRole;

// Built on first use and shared by the whole program. An empty function means the message box is
// used.
ColumnLibraryReporter& Reporter() {
    static ColumnLibraryReporter reporter;
    return reporter;
}

// Drops empty pieces, so "A;;B;" gives A and B.
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> out;
    for (std::string& n : platform::SplitKeepingEmpty(list, ';'))
        if (!n.empty())
            out.push_back(std::move(n));
    return out;
}

// The column library file the user picks to save to or to load from.
std::optional<std::string> AskLibraryFile(QWidget* parent, bool open) {
    return pg::GetFileName(FileRequest(parent, open, "ColumnDef", "cld",
                                       open ? pg::OFN_FILEMUSTEXIST : pg::OFN_OVERWRITEPROMPT));
}

} // namespace

// Hands back the previous reporter so the caller can restore it. Passing an empty function brings
// the message box back.
ColumnLibraryReporter SetColumnLibraryReporter(ColumnLibraryReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

// Goes by the error text and not the count, because LoadColumnLibrary returns the library's size
// on failure too. A file that cannot be opened sets no error and so passes without a message.
int LoadColumnLibraryOrTell(const std::filesystem::path& file, ColumnLibrary& library) {
    std::string error;
    const int n = LoadColumnLibrary(file, library, &error);
    if (!error.empty()) {
        const std::string text = "The column library " + error;
        if (Reporter())
            Reporter()(text);
        else
            ThemedMessageBox(text, pg::MB_OK | pg::MB_ICONEXCLAMATION);
    }
    return n;
}

// Keeps a reference to the source, which must therefore outlive the dialog. The controls are
// filled later, in OnInitDialog.
ColumnAttribDlg::ColumnAttribDlg(const TablePickerSource& source, QWidget* parent)
    : TD1(res::IDD_COLUMN_ATTRIB, parent), m_source(source) {
    // The three type buttons share one handler, since OnTypeClicked reads the choice back from the
    // buttons.
    OnClicks(*this, {{res::IDC_COLUMN_ATTRIB_TEXT, [this] { OnTypeClicked(); }},
                     {res::IDC_COLUMN_ATTRIB_NUMBER, [this] { OnTypeClicked(); }},
                     {res::IDC_COLUMN_ATTRIB_DATE, [this] { OnTypeClicked(); }},
                     {res::IDC_COLUMN_ATTRIB_SAVE_AS, [this] { OnSaveAs(); }},
                     {res::IDC_COLUMN_ATTRIB_LOAD, [this] { OnLoad(); }}});
    // The message carries a phase and a colour but no position, so the cursor's place is taken and
    // mapped to dialog coordinates, the ones the swatches' geometry() uses.
    OnMessage(res::WmColorDropped, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        return OnColorDropped(int(w), std::uint32_t(l), mapFromGlobal(QCursor::pos()));
    });
    AddCommand(res::ID_COLUMNS_COPYATTRIBUTES, [this] { OnCopyAttributes(); });
    AddCommand(res::ID_COLUMNS_PASTEATTRIBUTES_ALL, [this] { OnPaste(int(PastePart::All)); });
    AddCommand(res::ID_COLUMNS_PASTEATTRIBUTES_COLORS, [this] { OnPaste(int(PastePart::Colors)); });
    AddCommand(res::ID_COLUMNS_PASTEATTRIBUTES_FORM, [this] { OnPaste(int(PastePart::Form)); });
    AddCommand(res::ID_COLUMNS_PASTEATTRIBUTES_WIDTH, [this] { OnPaste(int(PastePart::Width)); });
}

ColumnAttribDlg::~ColumnAttribDlg() {
    // Ends the registration that OnInitDialog made on this window, while the window still exists.
    m_drop.Revoke();
}

QTreeWidget* ColumnAttribDlg::Tree() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_COLUMN_ATTRIB_TREE));
}

// Null for no item, for a table item and for a key the library lacks. The library owns the result,
// so the pointer must not be kept across a load.
ColumnDef* ColumnAttribDlg::DefinitionOf(const QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    const QVariant key = item->data(0, kKeyRole);
    if (!key.isValid())
        return nullptr;
    auto it = m_library.find(key.toString().toStdString());
    return it == m_library.end() ? nullptr : it->second.get();
}

bool ColumnAttribDlg::OnInitDialog() {
    TD1::OnInitDialog();
    m_drop.SetFormat("KovColor", res::WmColorDropped);
    m_drop.Register(this);
    // Must come before the tables are added. A load replaces the whole map, so done afterwards it
    // would throw away the defaults AddTableFields made and leave some items without a definition.
    LoadColumnLibraryOrTell(m_source.ColumnLibraryFile(), m_library);
    QTreeWidget* tree = Tree();
    if (!tree)
        return true;
    for (int id : {res::IDC_COLUMN_ATTRIB_TEXT_SWATCH, res::IDC_COLUMN_ATTRIB_BACK_SWATCH})
        if (QWidget* w = GetDlgItem(id))
            w->resize(25, 25);
    for (const std::string& table : Names(m_source.BrowsableTables())) {
        auto* root = new QTreeWidgetItem(QStringList{QString::fromStdString(table)});
        tree->addTopLevelItem(root);
        AddTableFields(table, root);
    }
    tree->sortItems(0, Qt::AscendingOrder);
    // Connected after the tree is filled and sorted, so building it raises no selection handling.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    // No field is shown yet, and type 0 leaves the format list empty and disabled.
    FillFormats(0, std::string());
    PaintSwatches();
    return true;
}

void ColumnAttribDlg::OnCancel() {
    hide(); // lives as long as the main frame
}

// Walks the table's fields by index until FieldAt refuses, matching the name without regard to
// ASCII case. A field that is not found keeps the default FieldShape.
std::unique_ptr<ColumnDef> ColumnAttribDlg::MakeDefaultColumn(const std::string& table,
                                                              const std::string& field) {
    FieldShape shape;
    for (int i = 0;; ++i) {
        std::string name;
        int type = 0, size = 0;
        if (!m_source.FieldAt(table, i, name, type, size))
            break;
        if (platform::EqualsAsciiNoCase(name, field)) {
            // The in-memory tables know text (10), number (7) and date (8).
            shape.type = type;
            // A size of zero or less counts as 30 characters. At 8 pixels each that makes a text
            // column 240 pixels wide, where a size of 12 gives 96.
            shape.size = size > 0 ? size : 30;
            break;
        }
    }
    // Qualified because the member of the same name hides the free function.
    return olbem::MakeDefaultColumn(m_library, table, field, shape);
}

void ColumnAttribDlg::AddTableFields(const std::string& table, QTreeWidgetItem* item) {
    for (const std::string& field : Names(m_source.FieldNames(table))) {
        const std::string key = ColumnLibraryKey(table, field);
        auto* child = new QTreeWidgetItem(QStringList{QString::fromStdString(field)});
        child->setData(0, kKeyRole, QString::fromStdString(key));
        item->addChild(child);
        // Definitions already in the library are kept and only missing keys get a default. The
        // defaults become part of the library and are saved with it.
        if (!m_library.count(key))
            m_library[key] = MakeDefaultColumn(table, field);
    }
    item->sortChildren(0, Qt::AscendingOrder);
}

// Text is the fallback, also when no type button is checked.
int ColumnAttribDlg::TypeChoice() const {
    return IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_NUMBER) ? 1
           : IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_DATE) ? 2
                                                             : 0;
}

// Lists the catalogue entries of the chosen kind and selects the one equal to the reduced format:
// "12.2lf" is looked up as "%.2lf".
void ColumnAttribDlg::FillFormats(int typeChoice, const std::string& format) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_COLUMN_ATTRIB_FORMATS));
    if (!combo)
        return;
    combo->clear();
    // m_entries runs parallel to the combo rows, so both are emptied together. ApplyToItem and
    // OnCopyAttributes index it by the current row.
    m_entries.clear();
    combo->setEnabled(typeChoice != 0);
    if (typeChoice == 0)
        return;
    const int kind = typeChoice == 1 ? 110 : 100;
    const std::string reduced = ReduceFormatForMatching(format);
    int selected = -1;
    for (const FormatEntry& e : FormatCatalogue())
        if (e.kind == kind) {
            // The entry is pushed just below, so the size before the push is its row.
            if (e.format == reduced)
                selected = int(m_entries.size());
            m_entries.push_back(&e);
            combo->addItem(QString::fromStdString(e.name));
        }
    // With no match this is -1, which clears the selection; ApplyToItem then stores "s".
    combo->setCurrentIndex(selected);
}

// Without a definition, as for a table item, the controls keep their old contents. ApplyToItem
// skips such an item, so they are not written anywhere.
void ColumnAttribDlg::ShowItem(QTreeWidgetItem* item) {
    ColumnDef* def = DefinitionOf(item);
    if (!def) {
        PaintSwatches();
        return;
    }
    SetDlgItemText(res::IDC_COLUMN_ATTRIB_ENGLISH, def->GetLabel(0));
    SetDlgItemText(res::IDC_COLUMN_ATTRIB_ARABIC, def->GetLabel(1));
    CheckDlgButton(res::IDC_COLUMN_ATTRIB_TICK, def->m_tick ? 1 : 0);
    CheckDlgButton(res::IDC_COLUMN_ATTRIB_NO_TRANSLATE, def->m_noTranslate ? 1 : 0);
    // The colours have no input control of their own. These members hold them until ApplyToItem,
    // and the swatches only display them.
    m_textColor = def->m_textColor;
    m_backColor = def->m_backColor;
    SetDlgItemText(res::IDC_COLUMN_ATTRIB_WIDTH, std::to_string(def->m_width));
    // One number choice stands for Short, Long and Double, and ApplyToItem writes it back as
    // Double.
    const int type = def->m_type == ColumnDef::Short || def->m_type == ColumnDef::Long ||
                             def->m_type == ColumnDef::Double
                         ? 1
                     : def->m_type == ColumnDef::Date ? 2
                                                      : 0;
    const int types[] = {res::IDC_COLUMN_ATTRIB_TEXT, res::IDC_COLUMN_ATTRIB_NUMBER,
                         res::IDC_COLUMN_ATTRIB_DATE};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(types[i], i == type ? 1 : 0);
    // Remembered so that OnTypeClicked can select the column's own format again when the user
    // returns to its type.
    m_format = def->m_format;
    FillFormats(type, m_format);
    // Only 1 to 3 have a button. Another value shows the default, so a 0 on a Double column checks
    // Right, and ApplyToItem then stores 3.
    const int align = def->m_alignment >= 1 && def->m_alignment <= 3
                          ? def->m_alignment
                          : DefaultColumnAlignment(def->m_type, def->m_field);
    const int aligns[] = {res::IDC_COLUMN_ATTRIB_LEFT, res::IDC_COLUMN_ATTRIB_CENTER,
                          res::IDC_COLUMN_ATTRIB_RIGHT};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(aligns[i], i + 1 == align ? 1 : 0);
    PaintSwatches();
}

// Writes to the definition of m_current, so it must run before ShowItem fills the controls for
// another item.
void ColumnAttribDlg::ApplyToItem() {
    ColumnDef* def = DefinitionOf(m_current);
    if (!def)
        return;
    def->m_tick = IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_TICK) ? 1 : 0;
    def->m_noTranslate = IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_NO_TRANSLATE) ? 1 : 0;
    // Joins the labels with the '|' that GetLabel splits at. A label without a bar is shown in
    // both boxes, so "Name" comes back as "Name|Name". The formula stays as it is unless the text
    // has a colon.
    def->SetHeaderText(GetDlgItemText(res::IDC_COLUMN_ATTRIB_ENGLISH) + "|" +
                       GetDlgItemText(res::IDC_COLUMN_ATTRIB_ARABIC));
    def->m_textColor = m_textColor;
    def->m_backColor = m_backColor;
    const int type = TypeChoice();
    def->m_type = type == 1 ? ColumnDef::Double : type == 2 ? ColumnDef::Date : ColumnDef::Text;
    def->m_alignment = IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_RIGHT)    ? 3
                       : IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_CENTER) ? 2
                                                                           : 1;
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_COLUMN_ATTRIB_FORMATS));
    const int at = combo ? combo->currentIndex() : -1;
    def->m_format =
        at >= 0 && at < int(m_entries.size()) ? m_entries[std::size_t(at)]->format : "s";
    // Text that does not start with a number gives 0.
    def->m_width = std::atoi(GetDlgItemText(res::IDC_COLUMN_ATTRIB_WIDTH).c_str());
}

void ColumnAttribDlg::OnSelectionChanged() {
    if (m_loading)
        return;
    QTreeWidgetItem* now = Tree() ? Tree()->currentItem() : nullptr;
    // Edits are kept before ShowItem overwrites the controls. m_current moves last, because
    // ApplyToItem writes to the item it names.
    if (m_current && m_current != now)
        ApplyToItem();
    ShowItem(now);
    m_current = now;
}

void ColumnAttribDlg::OnTypeClicked() {
    FillFormats(TypeChoice(), m_format);
}

// Copies what the controls show, so edits not yet applied to the definition are included.
void ColumnAttribDlg::OnCopyAttributes() {
    ColumnDef& clip = AttributeClipboard();
    clip.m_backColor = m_backColor;
    clip.m_textColor = m_textColor;
    clip.m_alignment = IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_RIGHT)    ? 3
                       : IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_CENTER) ? 2
                                                                           : 1;
    const int type = TypeChoice();
    clip.m_type = type == 1 ? ColumnDef::Double : type == 2 ? ColumnDef::Date : ColumnDef::Text;
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_COLUMN_ATTRIB_FORMATS));
    const int at = combo ? combo->currentIndex() : -1;
    clip.m_format =
        at >= 0 && at < int(m_entries.size()) ? m_entries[std::size_t(at)]->format : "s";
    clip.m_width = std::atoi(GetDlgItemText(res::IDC_COLUMN_ATTRIB_WIDTH).c_str());
    clip.m_tick = IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_TICK) ? 1 : 0;
    clip.m_noTranslate = IsDlgButtonChecked(res::IDC_COLUMN_ATTRIB_NO_TRANSLATE) ? 1 : 0;
    // The label travels with All only to a column of the same field.
    if (ColumnDef* def = DefinitionOf(m_current)) {
        clip.m_field = def->m_field;
        clip.m_label = GetDlgItemText(res::IDC_COLUMN_ATTRIB_ENGLISH) + "|" +
                       GetDlgItemText(res::IDC_COLUMN_ATTRIB_ARABIC);
    }
}

void ColumnAttribDlg::OnPaste(int part) {
    ColumnDef* def = DefinitionOf(m_current);
    if (!def)
        return;
    const ColumnDef& clip = AttributeClipboard();
    const auto p = PastePart(part);
    if (p == PastePart::All && platform::EqualsAsciiNoCase(clip.m_field, def->m_field))
        def->m_label = clip.m_label;
    PasteAttributes(*def, clip, p);
    if (p == PastePart::All)
        def->m_width = clip.m_width;
    // Reloads the controls; otherwise the next ApplyToItem would write their old values over the
    // pasted ones.
    ShowItem(m_current);
}

int ColumnAttribDlg::OnColorDropped(int phase, std::uint32_t color, QPoint at) {
    QWidget* text = GetDlgItem(res::IDC_COLUMN_ATTRIB_TEXT_SWATCH);
    QWidget* back = GetDlgItem(res::IDC_COLUMN_ATTRIB_BACK_SWATCH);
    const bool overText = text && text->geometry().contains(at);
    const bool overBack = back && back->geometry().contains(at);
    if (phase == 0)
        return overText || overBack ? 1 : 0;
    (overText ? m_textColor : m_backColor) = color;
    PaintSwatches();
    return 1;
}

// Red sits in the low byte and blue in the third: 0x00FFFF gives red 255, green 255 and blue 0,
// which is yellow.
void ColumnAttribDlg::PaintSwatches() {
    auto paint = [this](int id, std::uint32_t c) {
        if (QWidget* w = GetDlgItem(id)) {
            w->setAutoFillBackground(true);
            QPalette p = w->palette();
            p.setColor(QPalette::Window,
                       QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
            w->setPalette(p);
        }
    };
    paint(res::IDC_COLUMN_ATTRIB_TEXT_SWATCH, m_textColor);
    paint(res::IDC_COLUMN_ATTRIB_BACK_SWATCH, m_backColor);
}

bool ColumnAttribDlg::SaveLibraryTo(const std::filesystem::path& file) {
    // Edits to the current field may still be only in the controls, and without this they would
    // miss the file.
    ApplyToItem();
    std::string error;
    if (SaveColumnLibrary(file, m_library, &error))
        return true;
    if (Reporter())
        Reporter()(error);
    else
        ThemedMessageBox("The column library could not be saved: " + error,
                         pg::MB_OK | pg::MB_ICONEXCLAMATION);
    return false;
}

// Reads into a separate library first, so a damaged file leaves the current library and the tree
// as they are.
bool ColumnAttribDlg::LoadLibraryFrom(const std::filesystem::path& file) {
    ColumnLibrary fresh;
    std::string error;
    LoadColumnLibrary(file, fresh, &error);
    // A file that does not open or does not read changes nothing.
    if (!error.empty()) {
        // Reads the file a second time just to report the error through the usual route.
        LoadColumnLibraryOrTell(file, fresh);
        return false;
    }
    if (fresh.empty() && !std::filesystem::exists(file))
        return false;
    // Removing children can change the tree's current item, and the handler would then work with
    // items that are being deleted.
    m_loading = true;
    // The item it names is deleted below. Edits still in the controls are dropped with it.
    m_current = nullptr;
    m_library = std::move(fresh);
    if (QTreeWidget* tree = Tree())
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = tree->topLevelItem(i);
            qDeleteAll(root->takeChildren());
            // Runs after the swap so that fields absent from the file get defaults in the new
            // library. Entries for tables not in the tree stay in the library too.
            AddTableFields(root->text(0).toStdString(), root);
        }
    update();
    m_loading = false;
    return true;
}

void ColumnAttribDlg::OnSaveAs() {
    if (auto chosen = AskLibraryFile(this, false))
        SaveLibraryTo(*chosen);
}

void ColumnAttribDlg::OnLoad() {
    if (auto chosen = AskLibraryFile(this, true))
        LoadLibraryFrom(*chosen);
}

void ColumnAttribDlg::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    pg::CMenu loaded;
    if (!loaded.LoadMenu(res::IDR_MENU2))
        return;
    // The handle is fetched first because the position no longer leads to it once the popup is
    // removed. Removing it before Attach leaves `menu` as its one holder.
    const pg::HMENU popup = loaded.GetSubMenu(kContextPopup);
    pg::CMenu menu;
    if (popup && loaded.RemoveMenu(kContextPopup, pg::MF_BYPOSITION) && menu.Attach(popup))
        TrackGMenuPopup(&menu, pg::TPM_RIGHTBUTTON, e->globalPos().x(), e->globalPos().y(), this);
}

} // namespace olbem
