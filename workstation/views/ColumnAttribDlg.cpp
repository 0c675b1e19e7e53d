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
#include "workstation/views/FormatCatalogue.h"
#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/TablePicker.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

constexpr int kKeyRole = Qt::UserRole;

ColumnLibraryReporter& Reporter() {
    static ColumnLibraryReporter reporter;
    return reporter;
}

std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> out;
    for (std::string& n : platform::SplitKeepingEmpty(list, ';'))
        if (!n.empty())
            out.push_back(std::move(n));
    return out;
}

const char* const kLibraryFilter = "ColumnDef Files (*.cld)|*.cld||";

} // namespace

ColumnLibraryReporter SetColumnLibraryReporter(ColumnLibraryReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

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

ColumnAttribDlg::ColumnAttribDlg(const TablePickerSource& source, QWidget* parent)
    : TD1(kTemplate, parent), m_source(source) {
    OnMessage(pg::WM_COMMAND, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        const int id = int(w & 0xFFFF);
        if (((w >> 16) & 0xFFFF) == pg::Dialog::BN_CLICKED) {
            switch (id) {
            case kText:
            case kNumber:
            case kDate:
                OnTypeClicked();
                return 0;
            case kSaveAs:
                OnSaveAs();
                return 0;
            case kLoad:
                OnLoad();
                return 0;
            default:
                break;
            }
        }
        return DefWindowProc(pg::WM_COMMAND, w, l);
    });
    OnMessage(kColorDropped, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        return OnColorDropped(int(w), std::uint32_t(l), mapFromGlobal(QCursor::pos()));
    });
    AddCommand(kCopyAttributes, [this] { OnCopyAttributes(); });
    AddCommand(kPasteAll, [this] { OnPaste(int(PastePart::All)); });
    AddCommand(kPasteColors, [this] { OnPaste(int(PastePart::Colors)); });
    AddCommand(kPasteForm, [this] { OnPaste(int(PastePart::Form)); });
    AddCommand(kPasteWidth, [this] { OnPaste(int(PastePart::Width)); });
}

ColumnAttribDlg::~ColumnAttribDlg() {
    m_drop.Revoke();
}

QTreeWidget* ColumnAttribDlg::Tree() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(kTree));
}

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
    m_drop.SetFormat("KovColor", kColorDropped);
    m_drop.Register(this);
    LoadColumnLibraryOrTell(m_source.ColumnLibraryFile(), m_library);
    QTreeWidget* tree = Tree();
    if (!tree)
        return true;
    for (int id : {kTextSwatch, kBackSwatch})
        if (QWidget* w = GetDlgItem(id))
            w->resize(25, 25);
    for (const std::string& table : Names(m_source.BrowsableTables())) {
        auto* root = new QTreeWidgetItem(QStringList{QString::fromStdString(table)});
        tree->addTopLevelItem(root);
        AddTableFields(table, root);
    }
    tree->sortItems(0, Qt::AscendingOrder);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    FillFormats(0, std::string());
    PaintSwatches();
    return true;
}

void ColumnAttribDlg::OnCancel() {
    hide(); // lives as long as the main frame
}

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
            shape.size = size > 0 ? size : 30;
            break;
        }
    }
    return olbem::MakeDefaultColumn(m_library, table, field, shape);
}

void ColumnAttribDlg::AddTableFields(const std::string& table, QTreeWidgetItem* item) {
    for (const std::string& field : Names(m_source.FieldNames(table))) {
        const std::string key = ColumnLibraryKey(table, field);
        auto* child = new QTreeWidgetItem(QStringList{QString::fromStdString(field)});
        child->setData(0, kKeyRole, QString::fromStdString(key));
        item->addChild(child);
        if (!m_library.count(key))
            m_library[key] = MakeDefaultColumn(table, field);
    }
    item->sortChildren(0, Qt::AscendingOrder);
}

int ColumnAttribDlg::TypeChoice() const {
    return IsDlgButtonChecked(kNumber) ? 1 : IsDlgButtonChecked(kDate) ? 2 : 0;
}

void ColumnAttribDlg::FillFormats(int typeChoice, const std::string& format) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kFormats));
    if (!combo)
        return;
    combo->clear();
    m_entries.clear();
    combo->setEnabled(typeChoice != 0);
    if (typeChoice == 0)
        return;
    const int kind = typeChoice == 1 ? 110 : 100;
    const std::string reduced = ReduceFormatForMatching(format);
    int selected = -1;
    for (const FormatEntry& e : FormatCatalogue())
        if (e.kind == kind) {
            if (e.format == reduced)
                selected = int(m_entries.size());
            m_entries.push_back(&e);
            combo->addItem(QString::fromStdString(e.name));
        }
    combo->setCurrentIndex(selected);
}

void ColumnAttribDlg::ShowItem(QTreeWidgetItem* item) {
    ColumnDef* def = DefinitionOf(item);
    if (!def) {
        PaintSwatches();
        return;
    }
    SetDlgItemText(kEnglish, def->GetLabel(0));
    SetDlgItemText(kArabic, def->GetLabel(1));
    CheckDlgButton(kTick, def->m_tick ? 1 : 0);
    CheckDlgButton(kNoTranslate, def->m_noTranslate ? 1 : 0);
    m_textColor = def->m_textColor;
    m_backColor = def->m_backColor;
    SetDlgItemText(kWidth, std::to_string(def->m_width));
    const int type = def->m_type == ColumnDef::Short || def->m_type == ColumnDef::Long ||
                             def->m_type == ColumnDef::Double
                         ? 1
                     : def->m_type == ColumnDef::Date ? 2
                                                      : 0;
    const int types[] = {kText, kNumber, kDate};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(types[i], i == type ? 1 : 0);
    m_format = def->m_format;
    FillFormats(type, m_format);
    const int align = def->m_alignment >= 1 && def->m_alignment <= 3
                          ? def->m_alignment
                          : DefaultColumnAlignment(def->m_type, def->m_field);
    const int aligns[] = {kLeft, kCenter, kRight};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(aligns[i], i + 1 == align ? 1 : 0);
    PaintSwatches();
}

void ColumnAttribDlg::ApplyToItem() {
    ColumnDef* def = DefinitionOf(m_current);
    if (!def)
        return;
    def->m_tick = IsDlgButtonChecked(kTick) ? 1 : 0;
    def->m_noTranslate = IsDlgButtonChecked(kNoTranslate) ? 1 : 0;
    def->SetHeaderText(GetDlgItemText(kEnglish) + "|" + GetDlgItemText(kArabic));
    def->m_textColor = m_textColor;
    def->m_backColor = m_backColor;
    const int type = TypeChoice();
    def->m_type = type == 1 ? ColumnDef::Double : type == 2 ? ColumnDef::Date : ColumnDef::Text;
    def->m_alignment = IsDlgButtonChecked(kRight) ? 3 : IsDlgButtonChecked(kCenter) ? 2 : 1;
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kFormats));
    const int at = combo ? combo->currentIndex() : -1;
    def->m_format =
        at >= 0 && at < int(m_entries.size()) ? m_entries[std::size_t(at)]->format : "s";
    def->m_width = std::atoi(GetDlgItemText(kWidth).c_str());
}

void ColumnAttribDlg::OnSelectionChanged() {
    if (m_loading)
        return;
    QTreeWidgetItem* now = Tree() ? Tree()->currentItem() : nullptr;
    if (m_current && m_current != now)
        ApplyToItem();
    ShowItem(now);
    m_current = now;
}

void ColumnAttribDlg::OnTypeClicked() {
    FillFormats(TypeChoice(), m_format);
}

void ColumnAttribDlg::OnCopyAttributes() {
    ColumnDef& clip = AttributeClipboard();
    clip.m_backColor = m_backColor;
    clip.m_textColor = m_textColor;
    clip.m_alignment = IsDlgButtonChecked(kRight) ? 3 : IsDlgButtonChecked(kCenter) ? 2 : 1;
    const int type = TypeChoice();
    clip.m_type = type == 1 ? ColumnDef::Double : type == 2 ? ColumnDef::Date : ColumnDef::Text;
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kFormats));
    const int at = combo ? combo->currentIndex() : -1;
    clip.m_format =
        at >= 0 && at < int(m_entries.size()) ? m_entries[std::size_t(at)]->format : "s";
    clip.m_width = std::atoi(GetDlgItemText(kWidth).c_str());
    clip.m_tick = IsDlgButtonChecked(kTick) ? 1 : 0;
    clip.m_noTranslate = IsDlgButtonChecked(kNoTranslate) ? 1 : 0;
    // The label travels with All only to a column of the same field.
    if (ColumnDef* def = DefinitionOf(m_current)) {
        clip.m_field = def->m_field;
        clip.m_label = GetDlgItemText(kEnglish) + "|" + GetDlgItemText(kArabic);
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
    ShowItem(m_current);
}

int ColumnAttribDlg::OnColorDropped(int phase, std::uint32_t color, QPoint at) {
    QWidget* text = GetDlgItem(kTextSwatch);
    QWidget* back = GetDlgItem(kBackSwatch);
    const bool overText = text && text->geometry().contains(at);
    const bool overBack = back && back->geometry().contains(at);
    if (phase == 0)
        return overText || overBack ? 1 : 0;
    (overText ? m_textColor : m_backColor) = color;
    PaintSwatches();
    return 1;
}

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
    paint(kTextSwatch, m_textColor);
    paint(kBackSwatch, m_backColor);
}

bool ColumnAttribDlg::SaveLibraryTo(const std::filesystem::path& file) {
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

bool ColumnAttribDlg::LoadLibraryFrom(const std::filesystem::path& file) {
    ColumnLibrary fresh;
    std::string error;
    LoadColumnLibrary(file, fresh, &error);
    // A file that does not open or does not read changes nothing.
    if (!error.empty()) {
        LoadColumnLibraryOrTell(file, fresh);
        return false;
    }
    if (fresh.empty() && !std::filesystem::exists(file))
        return false;
    m_loading = true;
    m_current = nullptr;
    m_library = std::move(fresh);
    if (QTreeWidget* tree = Tree())
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = tree->topLevelItem(i);
            qDeleteAll(root->takeChildren());
            AddTableFields(root->text(0).toStdString(), root);
        }
    update();
    m_loading = false;
    return true;
}

void ColumnAttribDlg::OnSaveAs() {
    pg::FileDialogRequest request;
    request.open = false;
    request.filter = kLibraryFilter;
    request.defaultExtension = "cld";
    request.flags = pg::OFN_OVERWRITEPROMPT;
    request.parent = this;
    if (auto chosen = pg::GetFileName(request))
        SaveLibraryTo(*chosen);
}

void ColumnAttribDlg::OnLoad() {
    pg::FileDialogRequest request;
    request.open = true;
    request.filter = kLibraryFilter;
    request.defaultExtension = "cld";
    request.flags = pg::OFN_FILEMUSTEXIST;
    request.parent = this;
    if (auto chosen = pg::GetFileName(request))
        LoadLibraryFrom(*chosen);
}

void ColumnAttribDlg::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    pg::CMenu loaded;
    if (!loaded.LoadMenu(kContextMenu))
        return;
    const pg::HMENU popup = loaded.GetSubMenu(kContextPopup);
    pg::CMenu menu;
    if (popup && loaded.RemoveMenu(kContextPopup, pg::MF_BYPOSITION) && menu.Attach(popup))
        TrackGMenuPopup(&menu, pg::TPM_RIGHTBUTTON, e->globalPos().x(), e->globalPos().y(), this);
}

} // namespace olbem
