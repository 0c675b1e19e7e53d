/*
 * Runs the condition dialog: picks and typed values go to the ConditionBuilder, and the lists and
 * the full condition text are filled again from what the builder holds. Clicks arrive in
 * WindowProc and branch in OnCommand; the rows of the single and term lists serve directly as the
 * builder's indices, so both must stay in the builder's order. The text field is separate from the
 * builder, and Apply takes the text as it stands there. OnSelections puts a list name in front of
 * that text, using the MList picker and the names ListFile finds.
 */
#include "workstation/views/CondHelp.h"

#include <algorithm>

#include <QComboBox>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

namespace {

using platform::gui::IDCANCEL;
using platform::gui::IDOK;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

constexpr std::uint32_t kWmHelp = 0x0053;
constexpr std::uint32_t kWmHelpHitTest = 0x0366;
constexpr LRESULT kHelpHit = 0x80890400;
constexpr int kOpBetween = 9;
// Column items keep their value class under this role and operator items their operator code, so a
// row number never has to stand for either.
constexpr int kDataRole = Qt::UserRole;

QListWidget* ListOf(const platform::gui::Dialog& d, int id) {
    return qobject_cast<QListWidget*>(d.GetDlgItem(id));
}

// A sorted list box: the first place whose text sorts after the new one.
int SortedRow(QListWidget* list, const QString& text) {
    // Names equal except for case count as not after the new one, so it goes behind them: "B" into
    // A, b, C gives row 2.
    const std::string t = text.toStdString();
    int row = 0;
    while (row < list->count() &&
           platform::CompareNoCase(list->item(row)->text().toStdString(), t) <= 0)
        ++row;
    return row;
}

// Row n shows texts[n], which lets a selected row be passed to the builder as an index. Clearing
// also drops the selection, so a caller that needs it must read it first.
void Fill(QListWidget* list, const std::vector<std::string>& texts) {
    list->clear();
    for (const std::string& t : texts)
        list->addItem(QString::fromStdString(t));
}

} // namespace

CondHelp::CondHelp(platform::gui::Window* view)
    : Dialog(res::IDD_CONDITION, nullptr), m_view(view) {
    SetHelpTopic("Condition Helper Dialog.htm", 0);
    // A refused input ends here until SetReporter installs another function; with an empty one the
    // refusal is silent.
    m_report = [](const std::string& text, const std::string& caption) {
        ThemedMessageBoxCaption(text, caption, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
    };
}

bool CondHelp::OnInitDialog() {
    const QImage arrow = platform::gui::Resources::LoadImage("BITMAP", res::IDB_DOWN);
    for (int id : {res::IDC_CONDITION_PUSH_SINGLE, res::IDC_CONDITION_PUSH_TERM})
        if (auto* b = qobject_cast<QPushButton*>(GetDlgItem(id)); b && !arrow.isNull()) {
            b->setIcon(QIcon(QPixmap::fromImage(arrow)));
            b->setIconSize(arrow.size());
        }
    if (QListWidget* ops = ListOf(*this, res::IDC_CONDITION_OPERATORS)) {
        for (const ConditionOperator& op : ConditionOperators()) {
            // Giving the list as parent appends the item and hands its ownership to the list.
            auto* item = new QListWidgetItem(QString::fromUtf8(op.listText), ops);
            item->setData(kDataRole, op.code);
        }
        connect(ops, &QListWidget::currentRowChanged, this, [this] { OnOperatorChanged(); });
    }
    if (QWidget* second = GetDlgItem(res::IDC_CONDITION_SECOND_VALUE))
        second->hide();
    // Conditions are written left to right in both languages.
    for (int id :
         {res::IDC_CONDITION_SINGLES, res::IDC_CONDITION_TERMS, res::IDC_CONDITION_FULL_CONDITION})
        if (QWidget* w = GetDlgItem(id))
            w->setLayoutDirection(Qt::LeftToRight);
    return true;
}

// Returns -1 when the dialog has no column list. The row returned holds until a later column sorts
// in ahead of it.
int CondHelp::AddColumn(const std::string& name, int valueClass) {
    QListWidget* list = ListOf(*this, res::IDC_CONDITION_COLUMNS);
    if (!list)
        return -1;
    const QString text = QString::fromStdString(name);
    const int row = SortedRow(list, text);
    // Made without a parent, because a parent list would append the item at once and the sorted
    // row would be lost.
    auto* item = new QListWidgetItem(text);
    item->setData(kDataRole, valueClass);
    list->insertItem(row, item);
    return row;
}

// Changes the field alone; the builder does not learn of the text, and the next Rebuild overwrites
// it.
void CondHelp::SetCondition(const std::string& text) {
    SetDlgItemText(res::IDC_CONDITION_FULL_CONDITION, text);
}

// The current item of a Qt list can be unselected, so both are checked. The -1 for no choice is
// what the builder expects: ToggleNot and DeleteTerm refuse it, and Push takes a term index of -1
// as a request for a new term.
int CondHelp::Selected(int listId) const {
    QListWidget* list = ListOf(*this, listId);
    if (!list || !list->currentItem() || !list->currentItem()->isSelected())
        return -1;
    return list->currentRow();
}

void CondHelp::OnOperatorChanged() {
    QListWidget* ops = ListOf(*this, res::IDC_CONDITION_OPERATORS);
    const int row = Selected(res::IDC_CONDITION_OPERATORS);
    // The stored code is compared, not the row: Between is the ninth operator, row 8, with code 9.
    const bool between = ops && row >= 0 && ops->item(row)->data(kDataRole).toInt() == kOpBetween;
    if (QWidget* second = GetDlgItem(res::IDC_CONDITION_SECOND_VALUE))
        second->setVisible(between);
}

void CondHelp::OnPushSingle() {
    QListWidget* columns = ListOf(*this, res::IDC_CONDITION_COLUMNS);
    QListWidget* ops = ListOf(*this, res::IDC_CONDITION_OPERATORS);
    const int column = Selected(res::IDC_CONDITION_COLUMNS),
              op = Selected(res::IDC_CONDITION_OPERATORS);
    // A missing pick becomes an empty name or code 0, which AddSingle refuses with its own
    // message, so no check is repeated here.
    const std::string name = column >= 0 ? columns->item(column)->text().toStdString() : "";
    const int valueClass = column >= 0 ? columns->item(column)->data(kDataRole).toInt() : 0;
    const int code = op >= 0 ? ops->item(op)->data(kDataRole).toInt() : 0;
    if (std::optional<ConditionBuilder::Error> error =
            m_builder.AddSingle(name, valueClass, code, GetDlgItemText(res::IDC_CONDITION_VALUE),
                                GetDlgItemText(res::IDC_CONDITION_SECOND_VALUE))) {
        if (m_report)
            m_report(error->message, error->caption);
        return;
    }
    // Rebuild is not needed: a new single condition is in no term yet, so the full condition
    // cannot have changed.
    RefillLists();
}

void CondHelp::RefillLists() {
    QListWidget* singles = ListOf(*this, res::IDC_CONDITION_SINGLES);
    QListWidget* terms = ListOf(*this, res::IDC_CONDITION_TERMS);
    if (singles) {
        // Read before Fill clears the list. The same row is chosen again, so a second click on Not
        // acts on the same condition. The term selection is not restored, and the next Push starts
        // a new term unless one is picked again.
        const int keep = Selected(res::IDC_CONDITION_SINGLES);
        Fill(singles, m_builder.Singles());
        if (keep >= 0 && keep < singles->count())
            singles->setCurrentRow(keep);
    }
    if (terms)
        Fill(terms, m_builder.Terms());
}

// Replaces the whole field, including a name set by OnSelections or text typed by hand.
void CondHelp::Rebuild() {
    SetDlgItemText(res::IDC_CONDITION_FULL_CONDITION, m_builder.BuildCondition());
}

void CondHelp::OnCommand(int id, int code) {
    if (code != Dialog::BN_CLICKED)
        return;
    // A change of the builder shows in the lists and the condition; a refused one changes nothing.
    const auto shown = [this](bool changed) {
        if (changed) {
            RefillLists();
            Rebuild();
        }
    };
    switch (id) {
    case res::IDC_CONDITION_PUSH_SINGLE:
        OnPushSingle();
        break;
    case res::IDC_CONDITION_NOT:
        shown(m_builder.ToggleNot(Selected(res::IDC_CONDITION_SINGLES)));
        break;
    case res::IDC_CONDITION_PUSH_TERM:
        shown(m_builder.Push(Selected(res::IDC_CONDITION_SINGLES),
                             Selected(res::IDC_CONDITION_TERMS)));
        break;
    case res::IDC_CONDITION_DELETE:
        shown(m_builder.DeleteTerm(Selected(res::IDC_CONDITION_TERMS)));
        break;
    case res::IDC_CONDITION_CLEAR:
        m_builder.Clear();
        RefillLists();
        SetDlgItemText(res::IDC_CONDITION_FULL_CONDITION, "");
        break;
    // The message is posted and carries a pointer, so the text lives in a member and this object
    // must outlast the message. A message still waiting sees the text of the latest Apply.
    case res::IDC_CONDITION_APPLY:
        m_applied = GetDlgItemText(res::IDC_CONDITION_FULL_CONDITION);
        if (m_view)
            m_view->PostMessage(res::WmApplyCondition, 0, reinterpret_cast<LPARAM>(&m_applied));
        break;
    case res::IDC_CONDITION_SECTORS:
        if (platform::gui::Window* main = platform::gui::GetMainWnd())
            main->PostMessage(res::WmShowSectorPicker, 0, LPARAM(Handle()));
        break;
    case res::IDC_CONDITION_SELECTIONS:
        OnSelections();
        break;
    default:
        break;
    }
}

LRESULT CondHelp::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case platform::gui::WM_COMMAND: {
        // The control id is in the low word and the notification code in the high word: 0x00010002
        // gives id 2, code 1.
        const int id = int(w & 0xFFFF), code = int((w >> 16) & 0xFFFF);
        // These two leave the switch and go to the base class.
        if (id == IDOK || id == IDCANCEL)
            break;
        OnCommand(id, code);
        return 0;
    }
    // The parameter is the sector number itself, not a pointer. As with OnPushSingle, the new
    // condition is in no term, so the lists alone are refilled.
    case res::MsgSectorChosen:
        m_builder.AddSector(long(l));
        RefillLists();
        return 0;
    case kWmHelp:
        return 1; // swallowed
    case kWmHelpHitTest: {
        std::string topic;
        return GetHelpTopic(topic, nullptr) ? kHelpHit : 0;
    }
    default:
        break;
    }
    return Dialog::WindowProc(msg, w, l);
}

void CondHelp::OnSelections() {
    // Without a folder set, the root of the path map is searched.
    const std::vector<std::string> names =
        ListFile(m_listFolder.empty() ? platform::PathMap::Root() : m_listFolder);
    MList picker(names, this);
    const int answer = m_picker ? m_picker(picker) : picker.DoModal();
    if (answer != IDOK || picker.Result().empty())
        return;
    // The names go along so that a name already in front can be recognised even when it contains "
    // and ".
    SetDlgItemText(res::IDC_CONDITION_FULL_CONDITION,
                   ApplySelectionName(GetDlgItemText(res::IDC_CONDITION_FULL_CONDITION),
                                      picker.Result(), names));
}

MList::MList(std::vector<std::string> names, QWidget* parent)
    : Dialog(res::IDD_MLIST, parent), m_names(std::move(names)) {}

bool MList::OnInitDialog() {
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_MLIST_COMBO))) {
        combo->setEditable(true);
        for (const std::string& n : m_names)
            combo->addItem(QString::fromStdString(n));
        // Qt selects the first added item by itself; without this, OK on an untouched picker would
        // return that name.
        combo->setCurrentIndex(-1);
    }
    return true;
}

// Sets the combo's text, not the result; Result changes when OnOK reads the combo.
void MList::SetResultText(const std::string& text) {
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_MLIST_COMBO)))
        combo->setEditText(QString::fromStdString(text));
}

void MList::OnOK() {
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_MLIST_COMBO)))
        m_result = combo->currentText().toStdString();
    EndDialog(IDOK);
}

// A folder that cannot be opened gives an empty list, since the error code form of the iterator
// then starts at its end.
std::vector<std::string> ListFile(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const std::string file = entry.path().filename().string();
        if (!platform::EndsWithAsciiNoCase(file, ".lst"))
            continue;
        // "main.old.lst" gives "main", so two files can yield the same name and both are kept.
        // ".lst" gives an empty name and is dropped.
        const std::string name = file.substr(0, file.find('.'));
        if (!name.empty())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::CompareNoCase(a, b) < 0;
    });
    return names;
}

} // namespace olbem
