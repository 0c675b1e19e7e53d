/*
 * Lets the user pick one table, move its fields between an available and a chosen list, add
 * expressions that start with '&', and turns the result into grid column definitions. A table has
 * to be chosen first: that fills the field list and empties the chosen one. The list texts are the
 * only record of the choice, so the caption added to a field's text here is cut off again by
 * PickedField before the field is looked up. On OK the dialog hands itself to the target, which
 * reads the choice through the accessors, and DefineColumnsFromPicker works from those texts
 * alone.
 */
#include "workstation/views/TablePicker.h"

#include <QLineEdit>
#include <QListWidget>

#include "platform/core/Text.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/ColumnAttribDlg.h"

namespace olbem {

namespace {

using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

// Null when the dialog has no such control or it is not a list widget; Texts and TakeRow accept
// that null.
QListWidget* ListOf(const platform::gui::Dialog& d, int id) {
    return qobject_cast<QListWidget*>(d.GetDlgItem(id));
}

// The source ends each name with ';', so "A;B;" splits into "A", "B" and an empty piece, which is
// dropped.
std::vector<std::string> Names(const std::string& text) {
    std::vector<std::string> names;
    for (std::string& n : platform::SplitKeepingEmpty(text, ';'))
        if (!n.empty())
            names.push_back(std::move(n));
    return names;
}

// Keeps an already sorted list sorted without regard to case; a text equal to one present goes
// after it. With "Ask" and "Last" in the list, "bid" goes in at row 1.
void AddSorted(QListWidget* list, const std::string& text) {
    int row = 0;
    while (row < list->count() &&
           platform::CompareNoCase(list->item(row)->text().toStdString(), text) <= 0)
        ++row;
    list->insertItem(row, QString::fromStdString(text));
}

std::vector<std::string> Texts(QListWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; list && i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

// takeItem gives up ownership of the item, so it is held here and freed on return. A null list or
// a bad row gives an empty text, which the callers take as nothing to move.
std::string TakeRow(QListWidget* list, int row) {
    if (!list || row < 0 || row >= list->count())
        return {};
    std::unique_ptr<QListWidgetItem> item(list->takeItem(row));
    return item->text().toStdString();
}

} // namespace

// The source is kept by reference and must outlive the dialog; the target may be null, and OK then
// just closes. SetReporter can replace the message box set up here.
DBtables::DBtables(TablePickerTarget* target, const TablePickerSource& source, QWidget* parent)
    : Dialog(res::IDD_DISPLAY_BUILDER, parent), m_target(target), m_source(source) {
    m_report = [](const std::string& text, const std::string& caption) {
        ThemedMessageBoxCaption(text, caption, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
    };
}

bool DBtables::OnInitDialog() {
    for (int id : {res::IDC_DISPLAY_BUILDER_FIELDS, res::IDC_DISPLAY_BUILDER_CHOSEN})
        if (QWidget* w = GetDlgItem(id))
            w->show();
    if (QListWidget* tables = ListOf(*this, res::IDC_DISPLAY_BUILDER_TABLES)) {
        for (const std::string& name : Names(m_source.BrowsableTables()))
            AddSorted(tables, name);
        // The row is looked up at the time of the click, because sorted inserts and removals shift
        // the rows.
        connect(tables, &QListWidget::itemDoubleClicked, this,
                [this, tables](QListWidgetItem* item) { OnTableChosen(tables->row(item)); });
    }
    if (QListWidget* fields = ListOf(*this, res::IDC_DISPLAY_BUILDER_FIELDS))
        connect(fields, &QListWidget::itemDoubleClicked, this,
                [this, fields](QListWidgetItem* item) { OnFieldChosen(fields->row(item)); });
    if (QListWidget* chosen = ListOf(*this, res::IDC_DISPLAY_BUILDER_CHOSEN))
        connect(chosen, &QListWidget::itemDoubleClicked, this,
                [this, chosen](QListWidgetItem* item) { OnChosenRemoved(chosen->row(item)); });
    DoDataExchange(false);
    return true;
}

// Does nothing on a bad row, so the table chosen before stays in force.
void DBtables::OnTableChosen(int row) {
    QListWidget* tables = ListOf(*this, res::IDC_DISPLAY_BUILDER_TABLES);
    if (!tables || row < 0 || row >= tables->count())
        return;
    m_table = tables->item(row)->text().toStdString();
    QListWidget* fields = ListOf(*this, res::IDC_DISPLAY_BUILDER_FIELDS);
    QListWidget* chosen = ListOf(*this, res::IDC_DISPLAY_BUILDER_CHOSEN);
    if (!fields || !chosen)
        return;
    // Chosen items belong to the previous table, so they go together with its fields, added
    // expressions included.
    fields->clear();
    chosen->clear();
    ColumnLibrary library;
    LoadColumnLibraryOrTell(m_source.ColumnLibraryFile(), library);
    const int part = platform::StoredLanguage(m_source.InterfaceLanguage());
    // A field with a library label shows as "name (caption)". The caption is left out when it is
    // blank or the same as the name. PickedField depends on the exact " (" put in here.
    for (const std::string& name : Names(m_source.FieldNames(m_table))) {
        std::string item = name;
        auto found = library.find(ColumnLibraryKey(m_table, name));
        if (found != library.end()) {
            const std::string caption(platform::TrimBlanks(found->second->GetLabel(part)));
            if (!caption.empty() && caption != name)
                item += " (" + caption + ")";
        }
        AddSorted(fields, item);
    }
}

// Moves the item instead of copying it, so one row cannot be chosen twice. It is appended, not
// sorted, because the chosen order becomes the column order.
void DBtables::OnFieldChosen(int row) {
    const std::string item = TakeRow(ListOf(*this, res::IDC_DISPLAY_BUILDER_FIELDS), row);
    if (!item.empty())
        ListOf(*this, res::IDC_DISPLAY_BUILDER_CHOSEN)->addItem(QString::fromStdString(item));
}

void DBtables::OnChosenRemoved(int row) {
    const std::string item = TakeRow(ListOf(*this, res::IDC_DISPLAY_BUILDER_CHOSEN), row);
    // Computed expressions simply go; fields return to their sorted place.
    if (!item.empty() && item.front() != '&')
        AddSorted(ListOf(*this, res::IDC_DISPLAY_BUILDER_FIELDS), item);
}

// The leading '&' is what later tells an expression from a field, in OnChosenRemoved and
// PickedField, so a text without it is refused.
void DBtables::OnAdd() {
    const std::string text = GetDlgItemText(res::IDC_DISPLAY_BUILDER_FORMULA);
    if (text.empty() || text.front() != '&') {
        if (m_report)
            m_report("Field should start with '&'", "Error");
        return;
    }
    if (QListWidget* chosen = ListOf(*this, res::IDC_DISPLAY_BUILDER_CHOSEN))
        chosen->addItem(QString::fromStdString(text));
}

// With save false the members go to the controls. With save true the per-row number is checked
// before anything is stored, so a refused input leaves all members as they were.
bool DBtables::DoDataExchange(bool save) {
    if (!save) {
        SetDlgItemText(res::IDC_DISPLAY_BUILDER_ORDER, m_order);
        SetDlgItemText(res::IDC_DISPLAY_BUILDER_FILTER, m_filter);
        SetDlgItemText(res::IDC_DISPLAY_BUILDER_GROUP_BY, m_groupBy);
        SetDlgItemText(res::IDC_DISPLAY_BUILDER_PER_ROW, std::to_string(m_perRow));
        return true;
    }
    const std::string perRow(
        platform::TrimBlanks(GetDlgItemText(res::IDC_DISPLAY_BUILDER_PER_ROW)));
    // Three digits at most keep stoul within range: "030" is accepted as 30, while "0030" is
    // refused.
    bool digits = !perRow.empty() && perRow.size() <= 3;
    for (char c : perRow)
        digits = digits && platform::IsDigit(c);
    // Anything that is not a short number becomes 31 and fails the same range check as a number
    // that is too big.
    const unsigned value = digits ? unsigned(std::stoul(perRow)) : kMaxPerRow + 1;
    if (value > kMaxPerRow) {
        if (m_report)
            m_report("Please enter an integer between 0 and 30.", "Display Builder");
        if (auto* e = qobject_cast<QLineEdit*>(GetDlgItem(res::IDC_DISPLAY_BUILDER_PER_ROW))) {
            e->setFocus();
            e->selectAll();
        }
        return false;
    }
    m_perRow = value;
    m_order = GetDlgItemText(res::IDC_DISPLAY_BUILDER_ORDER);
    m_filter = GetDlgItemText(res::IDC_DISPLAY_BUILDER_FILTER);
    m_groupBy = GetDlgItemText(res::IDC_DISPLAY_BUILDER_GROUP_BY);
    return true;
}

// Invalid input keeps the dialog open. The target is called before EndDialog, while the lists it
// reads through ChosenItems are still filled.
void DBtables::OnOK() {
    if (!DoDataExchange(true))
        return;
    if (m_target)
        m_target->DefineFromTablePicker(*this);
    EndDialog(platform::gui::IDOK);
}

// The low word of w is the control's id and the high word the notification code; only a click on
// Add is handled here.
LRESULT DBtables::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == platform::gui::WM_COMMAND && int(w & 0xFFFF) == res::IDC_DISPLAY_BUILDER_ADD &&
        ((w >> 16) & 0xFFFF) == Dialog::BN_CLICKED) {
        OnAdd();
        return 0;
    }
    return Dialog::WindowProc(msg, w, l);
}

std::vector<std::string> DBtables::ChosenItems() const {
    return Texts(ListOf(*this, res::IDC_DISPLAY_BUILDER_CHOSEN));
}

std::vector<std::string> DBtables::FieldItems() const {
    return Texts(ListOf(*this, res::IDC_DISPLAY_BUILDER_FIELDS));
}

// Expressions are tested first, because one such as "&Max (a)" would otherwise be cut at its own "
// (". For fields the first " (" counts, so "Last (Price (USD))" gives "Last".
std::string PickedField(const std::string& item) {
    if (!item.empty() && item.front() == '&')
        return item;
    const std::size_t cut = item.find(" (");
    return cut == std::string::npos ? item : item.substr(0, cut);
}

PickedColumns DefineColumnsFromPicker(const std::string& table,
                                      const std::vector<std::string>& chosen, unsigned perRow,
                                      const TablePickerSource& source) {
    PickedColumns picked;
    // With nothing chosen the result keeps its defaults: no columns, 0 per row and 1 row per
    // record.
    if (chosen.empty())
        return picked;
    const int n = int(chosen.size());
    picked.columnsPerRow = perRow > 0 ? int(perRow) : n;
    // Rounds up, so 7 items at 3 per row need (7 + 2) / 3 = 3 rows. A perRow of 0 puts all items
    // on a single row.
    picked.rowsPerRecord = perRow > 0 ? (n + int(perRow) - 1) / int(perRow) : 1;
    for (int i = 0; i < n; ++i) {
        const std::string field = PickedField(chosen[std::size_t(i)]);
        int type = 0, size = 0;
        bool found = false;
        std::string name;
        // Walks the table's fields until the name matches or FieldAt reports the end; on a match,
        // type and size keep that field's values.
        for (int k = 0; !found && source.FieldAt(table, k, name, type, size); ++k)
            found = platform::CompareNoCase(name, field) == 0;
        // These defaults stand for a type not named below; Long keeps the width of 8 and changes
        // only the format.
        int chars = 8;
        std::string format = "s";
        // The search for '(' starts after the '&': "&Max(a)" becomes Text, "&a+b" becomes Double
        // with two decimals.
        if (!found) {
            // An expression matches no field: typed as an inserted column is.
            type = field.find('(', 1) != std::string::npos ? ColumnDef::Text : ColumnDef::Double;
            chars = 30;
            format = type == ColumnDef::Text ? "s" : "12.2lf";
        } else if (type == ColumnDef::Short) {
            chars = 6;
            format = "6d";
        } else if (type == ColumnDef::Long) {
            format = "8ld";
        } else if (type == ColumnDef::Double) {
            chars = 12;
            format = "12.2lf";
        } else if (type == ColumnDef::Text) {
            // A table that gives no size (market tables) keeps the common width.
            chars = size > 0 ? std::min(size, 30) : 8;
        }
        auto column = std::make_unique<ColumnDef>(i, field, field);
        // Eight units per character, so a Double of 12 characters gets a width of 96.
        column->m_width = chars * 8;
        // Neighbouring columns alternate between the source's default colours 1 and 0, starting
        // with 1.
        column->m_backColor = source.DefaultColor(i % 2 == 0 ? 1 : 0);
        // Readable on the default backgrounds (white text was not).
        column->m_textColor = 0;
        column->m_type = type;
        column->m_format = format;
        picked.columns.push_back(std::move(column));
    }
    return picked;
}

} // namespace olbem
