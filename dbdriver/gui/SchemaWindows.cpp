/*
 * Shows the driver's dialogs as modal windows and feeds results back to it. The driver calls the
 * installed hook object, which builds a window on the stack over the caller's state; OnInitDialog
 * copies that state into the controls and OnOK copies it back before closing. The copy-table
 * window instead passes each check, lookup or mapping action to its dialog object at once and
 * refills its lists from there. A shared language flag picks the resource file, so it has to be
 * set before a window is opened.
 */
#include "dbdriver/gui/SchemaWindows.h"

#include <QCoreApplication>

#include <QLineEdit>
#include <algorithm>

#include <memory>

#include "platform/core/SharedLibrary.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"

namespace sorbix::gui {

using platform::gui::DC;
using platform::gui::Dialog;
using platform::gui::DluRect;
using platform::gui::ListColumn;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

// Read each time Module runs, so a change affects windows opened later and leaves one already on
// screen as it is.
bool g_arabic = false;
// InstallSchemaWindows hands out this object's address, so it needs static storage. It has no
// fields of its own, and one instance serves all the dialogs.
SchemaWindows g_windows;

// The result can be null, and both callers test for it: Header falls back to English, RunModal
// gives up.
std::shared_ptr<platform::gui::ResourceModule> Module() {
    return platform::gui::ResourceModule::LoadOnce(platform::SharedLibrary::ProgramFolder() /
                                                   (g_arabic ? "Sorbix-ar.rsc" : "Sorbix.rsc"));
}

// A column header in the language of the windows.
std::string Header(int id, const char* english) {
    auto module = Module();
    // A missing module and a missing string id end the same way, with the English text. If id 3005
    // is not found, for instance, the header reads "Copy To".
    auto text = module ? module->FindString(id) : std::nullopt;
    return text ? *text : english;
}

// Builds the window with the driver's module current (the program's set has its own ids)
// and runs it; Cancel when the template is missing.
std::int32_t RunModal(Dialog& window) {
    auto module = Module();
    if (!module)
        return 0;
    // The swap covers Create alone and is undone before its result is tested, so a failed creation
    // also puts the program's set back. Left in place, the driver's module would answer the
    // program's own resource ids. Header asks Module directly and does not depend on this swap.
    auto previous = platform::gui::Resources::SetCurrent(module);
    const bool created = window.Create();
    platform::gui::Resources::SetCurrent(previous);
    if (!created)
        return 0;
    // Any result but IDOK becomes 0, the same value as for a missing module or template, so the
    // caller cannot tell these cases apart.
    return window.DoModal() == platform::gui::IDOK ? 1 : 0;
}

} // namespace

// ---- SchemaList ----

SchemaList::SchemaList(QWidget* parent) : ListCtrl(parent) {}

void SchemaList::SetCheckBoxes(bool on) {
    m_checkBoxes = on;
    Surface()->update();
}

// Compares the whole state image field, not a single bit. A state of 0x2003 masks to 0x2000 and is
// checked; 0x1000 and a field never set both count as unchecked.
bool SchemaList::GetCheck(int item) const {
    return (GetItemState(item, kStateImageMask) & kStateImageMask) == kChecked;
}

// The mask confines the change to the state image bits, leaving the item's other state bits, such
// as selection, alone.
void SchemaList::SetCheck(int item, bool checked) {
    SetItemState(item, checked ? kChecked : kUnchecked, kStateImageMask);
}

// Centres a square of at most 13 pixels in the first cell, 2 pixels in from the leading edge. A
// cell 17 high and 100 wide at x 0 gives side 13 and a top offset of 2; the box covers x 2 to 14,
// or 85 to 97 from right to left. The + 1 is needed because QRect::right() is the last pixel
// inside. DrawItem and OnClick share this, so the drawn box and the clickable one agree.
QRect SchemaList::CheckBoxRect(int item) const {
    QRect cell;
    if (!m_checkBoxes || !GetSubItemRect(item, 0, cell))
        return {};
    const int side = std::min(13, cell.height() - 4);
    const int top = cell.top() + (cell.height() - side) / 2;
    const int x = IsRightToLeft() ? cell.right() - 2 - side + 1 : cell.left() + 2;
    return QRect(x, top, side, side);
}

void SchemaList::DrawItem(DC& dc, const platform::gui::ListDrawItem& item) {
    const bool selected = item.state & platform::gui::ODS_SELECTED;
    dc.SetBkMode(platform::gui::TRANSPARENT);
    dc.SetTextColor(selected ? 0xFFFFFF : 0);
    for (int c = 0; c < GetColumnCount(); ++c) {
        QRect r;
        GetSubItemRect(item.item, c, r);
        // Columns outside the area being repainted are skipped, so a partial update costs little.
        if (!r.intersects(item.clip))
            continue;
        dc.FillSolidRect(r, selected ? 0x800000 : 0xFFFFFF);
        QRect t = r.adjusted(2, 0, -2, 0);
        if (c == 0 && m_checkBoxes) {
            const QRect box = CheckBoxRect(item.item);
            // Three nested fills make the box: black, then white one pixel in, which leaves a
            // frame, then a black mark three pixels in when checked. With a side of 13 the mark is
            // 7 pixels wide.
            dc.FillSolidRect(box, 0x000000);
            dc.FillSolidRect(box.adjusted(1, 1, -1, -1), 0xFFFFFF);
            if (GetCheck(item.item))
                dc.FillSolidRect(box.adjusted(3, 3, -3, -3), 0x000000);
            // The text area gives way to the box on its leading side. For a box covering x 2 to 14
            // the text starts at 18.
            if (IsRightToLeft())
                t.setRight(box.left() - 3);
            else
                t.setLeft(box.right() + 4);
        }
        ListColumn column;
        GetColumn(c, column);
        // Texts start at the leading edge, the right one in a right-to-left list.
        std::uint32_t format = column.format;
        // The low two bits of a DT_ format hold the horizontal alignment, and DT_LEFT is 0. Only
        // left-aligned columns are switched; centred and right-aligned ones keep their format.
        if (IsRightToLeft() && (format & 3) == platform::gui::DT_LEFT)
            format |= platform::gui::DT_RIGHT;
        // DT_NOPREFIX keeps an ampersand in a name as a plain character instead of an underline
        // mark.
        dc.DrawText(GetItemText(item.item, c), t,
                    format | platform::gui::DT_SINGLELINE | platform::gui::DT_VCENTER |
                        platform::gui::DT_NOPREFIX);
    }
}

// Calling an empty std::function throws, so the test lets the list work before an owner has
// attached a handler.
void SchemaList::OnItemChanged(int item, std::uint32_t oldState, std::uint32_t newState) {
    if (onItemChanged)
        onItemChanged(item, oldState, newState);
}

// Toggles only when the point lies in the box itself. Without check boxes CheckBoxRect returns an
// empty rectangle, which contains no point, so m_checkBoxes needs no test here.
void SchemaList::OnClick(const QPoint& p) {
    const int item = HitTest(p);
    if (item >= 0 && CheckBoxRect(item).contains(p))
        SetCheck(item, !GetCheck(item));
}

void SchemaList::OnDblClick(const QPoint& p) {
    const int item = HitTest(p);
    if (item >= 0 && onDoubleClick)
        onDoubleClick(item);
}

// ---- SelectionWindow ----

SelectionWindow::SelectionWindow(Selection& selection)
    : Dialog(Selection::kDialogId), m_selection(selection) {}

// Two index schemes meet here: controls and disabled are indexed by position, but checks by the
// code that kPositionCodes gives for that position. OnOK must use the same mapping, or boxes would
// be stored under the wrong code.
bool SelectionWindow::OnInitDialog() {
    for (int p = 0; p < Selection::kPositions; ++p) {
        const auto at = static_cast<std::size_t>(p);
        const int control = Selection::kPositionControls[at];
        CheckDlgButton(
            control,
            m_selection.checks[static_cast<std::size_t>(Selection::kPositionCodes[at])] ? 1 : 0);
        // A disabled box still shows its check, and OnOK reads it back like the others, so its
        // value is kept.
        if (QWidget* box = GetDlgItem(control); box && m_selection.disabled[at])
            box->setEnabled(false);
    }
    CheckDlgButton(Selection::kAppendControl, m_selection.append ? 1 : 0);
    CheckDlgButton(Selection::kNamesOnlyControl, m_selection.namesOnly ? 1 : 0);
    SetDlgItemText(Selection::kMaskControl, m_selection.mask);
    return true;
}

// The only place where this window writes to the selection, so leaving it any other way keeps the
// caller's values. The IDOK passed at the end is what makes RunModal return 1.
void SelectionWindow::OnOK() {
    for (int p = 0; p < Selection::kPositions; ++p) {
        const auto at = static_cast<std::size_t>(p);
        m_selection.checks[static_cast<std::size_t>(Selection::kPositionCodes[at])] =
            IsDlgButtonChecked(Selection::kPositionControls[at]) ? 1 : 0;
    }
    m_selection.append = IsDlgButtonChecked(Selection::kAppendControl) ? 1 : 0;
    m_selection.namesOnly = IsDlgButtonChecked(Selection::kNamesOnlyControl) ? 1 : 0;
    m_selection.mask = GetDlgItemText(Selection::kMaskControl);
    EndDialog(platform::gui::IDOK);
}

// ---- SelStateWindow ----

SelStateWindow::SelStateWindow(SelState& state) : Dialog(SelState::kDialogId), m_state(state) {}

bool SelStateWindow::OnInitDialog() {
    CheckDlgButton(SelState::kTriggersControl, m_state.triggers ? 1 : 0);
    CheckDlgButton(SelState::kKeysControl, m_state.keys ? 1 : 0);
    CheckDlgButton(SelState::kChecksControl, m_state.checks ? 1 : 0);
    return true;
}

// Stores the three choices only on OK, each as exactly 1 or 0.
void SelStateWindow::OnOK() {
    m_state.triggers = IsDlgButtonChecked(SelState::kTriggersControl) ? 1 : 0;
    m_state.keys = IsDlgButtonChecked(SelState::kKeysControl) ? 1 : 0;
    m_state.checks = IsDlgButtonChecked(SelState::kChecksControl) ? 1 : 0;
    EndDialog(platform::gui::IDOK);
}

// ---- CopyTableWindow ----

CopyTableWindow::CopyTableWindow(CopyTableDlg& dialog)
    : Dialog(CopyTableDlg::kDialogId), m_dialog(dialog) {}

// Replaces the template's list view class with SchemaList, which List relies on for its cast. The
// window is passed as the parent and so owns the control.
QWidget* CopyTableWindow::CreateControl(const platform::gui::ControlTemplate& item) {
    if (item.className == "SysListView32")
        return new SchemaList(this);
    return Dialog::CreateControl(item);
}

// Gives null both for an id without a control and for a control of another class, so callers test
// the result before use.
SchemaList* CopyTableWindow::List(int id) const {
    return qobject_cast<SchemaList*>(GetDlgItem(id));
}

// The order matters: columns must exist before cells are filled, and the handlers are attached
// after the first Refresh, so the initial fill does not call them. The key lists are filled here
// once; Refresh leaves them alone.
bool CopyTableWindow::OnInitDialog() {
    SetDlgItemText(CopyTableDlg::kDestName, m_dialog.destName);
    SetDlgItemText(CopyTableDlg::kSourceName, m_dialog.sourceName);
    // Column widths are given in dialog units and converted to pixels, so they scale with the
    // dialog's font.
    auto width = [this](int units) { return MapDialogRect(DluRect{0, 0, units, 0}).width(); };
    struct Column {
        int id;
        const char* english;
        int units;
    };
    auto columns = [&](SchemaList* list, std::initializer_list<Column> cs) {
        int index = 0;
        for (const Column& c : cs)
            list->InsertColumn(index++, ListColumn{Header(c.id, c.english), width(c.units)});
    };
    const Column name{3001, "Name", 70}, references{3003, "References", 120},
        lookup{3004, "Lookup", 60};
    for (int id : {CopyTableDlg::kSourceKeys, CopyTableDlg::kDestKeys})
        if (SchemaList* list = List(id))
            columns(list, {{3001, "Name", 120}, {3002, "Type", 120}});
    // The order of columns here must match the indexes Refresh writes: 0 name, 1 references, 2
    // lookup and, in the source list alone, 3 for the copy target.
    if (SchemaList* list = List(CopyTableDlg::kSourceList)) {
        columns(list, {name, references, lookup, {3005, "Copy To", 120}});
        list->SetCheckBoxes(true);
    }
    if (SchemaList* list = List(CopyTableDlg::kDestList)) {
        columns(list, {name, references, lookup});
        list->SetCheckBoxes(true);
    }
    auto keys = [this](int id, const std::vector<CopyTableDlg::KeyRow>& rows) {
        SchemaList* list = List(id);
        if (!list)
            return;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int at = list->InsertItem(int(i), rows[i].columns);
            list->SetItemText(at, 1, rows[i].kind);
        }
    };
    keys(CopyTableDlg::kSourceKeys, m_dialog.sourceKeyRows);
    keys(CopyTableDlg::kDestKeys, m_dialog.destKeyRows);
    Refresh();

    const bool source = true;
    for (bool side : {source, !source}) {
        SchemaList* list = List(side ? CopyTableDlg::kSourceList : CopyTableDlg::kDestList);
        if (!list)
            continue;
        // side is captured by value because the handler outlives the loop that sets it.
        list->onItemChanged = [this, side](int item, std::uint32_t oldState,
                                           std::uint32_t newState) {
            // Drops changes made by Refresh itself, which would otherwise call back into it, and
            // those that leave the check alone. Going from 0x1000 to 0x2000 differs by 0x3000 and
            // passes the mask; a pure selection change differs only in low bits and is ignored.
            if (m_refreshing || !((oldState ^ newState) & SchemaList::kStateImageMask))
                return;
            const bool checked = (newState & SchemaList::kStateImageMask) == SchemaList::kChecked;
            if (side)
                m_dialog.SetSourceChecked(item, checked);
            else
                m_dialog.SetDestChecked(item, checked);
            // Refills both lists, so they show what the dialog now holds and not merely what was
            // clicked.
            Refresh();
        };
        list->onDoubleClick = [this, side](int item) {
            m_dialog.CycleLookup(side ? m_dialog.sourceRows : m_dialog.destRows, item);
            Refresh();
        };
    }
    return true;
}

// Brings both lists in line with the dialog's rows while reusing existing items. With 5 items and
// 3 rows, items 4 and 3 are deleted; growing back to 5 rows inserts at 3 and 4. m_refreshing must
// stay set throughout, since SetCheck changes item states that the handlers would take for user
// clicks.
void CopyTableWindow::Refresh() {
    m_refreshing = true;
    auto fill = [this](int id, const std::vector<CopyTableDlg::ColumnRow>& rows, bool copyTo) {
        SchemaList* list = List(id);
        if (!list)
            return;
        while (list->GetItemCount() > int(rows.size()))
            list->DeleteItem(list->GetItemCount() - 1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int at = int(i);
            if (at >= list->GetItemCount())
                list->InsertItem(at, rows[i].name);
            list->SetItemText(at, 0, rows[i].name);
            list->SetItemText(at, 1, rows[i].references);
            list->SetItemText(at, 2, rows[i].lookup);
            if (copyTo)
                list->SetItemText(at, 3, rows[i].copyTo);
            list->SetCheck(at, rows[i].checked);
            list->InvalidateItem(at);
        }
    };
    fill(CopyTableDlg::kSourceList, m_dialog.sourceRows, true);
    fill(CopyTableDlg::kDestList, m_dialog.destRows, false);
    m_refreshing = false;
}

void CopyTableWindow::MapSelected() {
    SchemaList* dest = List(CopyTableDlg::kDestList);
    SchemaList* source = List(CopyTableDlg::kSourceList);
    if (!dest || !source)
        return;
    // A negative index means nothing is selected, and a mapping needs a row on both sides. The
    // dialog takes the destination index first.
    const int d = dest->GetNextSelectedItem(), s = source->GetNextSelectedItem();
    if (d < 0 || s < 0)
        return;
    m_dialog.MapSelected(d, s);
    Refresh();
}

platform::gui::LRESULT CopyTableWindow::DefWindowProc(std::uint32_t msg,
                                                      platform::gui::WPARAM wParam,
                                                      platform::gui::LPARAM lParam) {
    // The low word of wParam holds the control id and the high word the notification code, so
    // other notifications from the same button go on to the base class.
    if (msg == platform::gui::WM_COMMAND && (wParam & 0xFFFF) == CopyTableDlg::kMapButton &&
        ((wParam >> 16) & 0xFFFF) == BN_CLICKED) {
        MapSelected();
        return 0;
    }
    return Dialog::DefWindowProc(msg, wParam, lParam);
}

// Only the two names remain to be copied back; checks, lookups and mappings went into the dialog
// object as the user made them.
void CopyTableWindow::OnOK() {
    m_dialog.destName = GetDlgItemText(CopyTableDlg::kDestName);
    m_dialog.sourceName = GetDlgItemText(CopyTableDlg::kSourceName);
    EndDialog(platform::gui::IDOK);
}

// ---- SchemaWindows ----

std::int32_t SchemaWindows::ShowSelection(Selection& selection) {
    SelectionWindow window(selection);
    return RunModal(window);
}

std::int32_t SchemaWindows::ShowSelState(SelState& state) {
    SelStateWindow window(state);
    return RunModal(window);
}

std::int32_t SchemaWindows::RunCopyTable(CopyTableDlg& dialog) {
    CopyTableWindow window(dialog);
    return RunModal(window);
}

void SchemaWindows::ReportError(const std::string& text) {
    platform::gui::MessageBox(nullptr, text, "Error",
                              platform::gui::MB_OK | platform::gui::MB_ICONHAND);
}

void SchemaWindows::PumpMessages() {
    // Handles what is pending and returns without waiting for more. Event handlers run inside this
    // call, so the driver's caller must be ready for them in the middle of its work.
    QCoreApplication::processEvents();
}

void FetchProgress::OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (m_window)
        m_window->SendMessage(msg, static_cast<platform::gui::WPARAM>(wParam),
                              static_cast<platform::gui::LPARAM>(lParam));
}

void SetSchemaWindowsLanguage(platform::Language language) {
    g_arabic = platform::IsArabic(language);
}

// Only the flag is kept, so this returns Arabic or English, and any other language that was set
// comes back as English.
platform::Language SchemaWindowsLanguage() {
    return g_arabic ? platform::Language::Arabic : platform::Language::English;
}

// The symbol is looked up by name and cast without a check, so SetSchemaUiProc must match the
// signature the driver exports.
bool InstallSchemaWindows(platform::SharedLibrary& driver) {
    auto set = reinterpret_cast<SetSchemaUiProc>(driver.Symbol("SorbixSetSchemaUi"));
    if (!set)
        return false;
    set(&g_windows);
    return true;
}

// Must run while the driver is still loaded, as the symbol is looked up in it again. A driver
// without the export is passed over.
void UninstallSchemaWindows(platform::SharedLibrary& driver) {
    if (auto set = reinterpret_cast<SetSchemaUiProc>(driver.Symbol("SorbixSetSchemaUi")))
        set(nullptr);
}

// ---- ListSink ----

int ListSink::ColumnCount() const {
    return m_list.GetColumnCount();
}

// A column index that GetColumn refuses gives an empty text.
std::string ListSink::HeaderText(int column) const {
    ListColumn c;
    return m_list.GetColumn(column, c) ? c.text : std::string();
}

// The object's address is stored as a plain integer, so the row does not own it or keep it alive.
// The returned index is the row number SetCell expects.
int ListSink::AppendRow(const std::string& text, OObj* data) {
    return m_list.InsertItem(m_list.GetItemCount(), text, reinterpret_cast<std::intptr_t>(data));
}

void ListSink::SetCell(int row, int column, const std::string& text) {
    m_list.SetItemText(row, column, text);
}

} // namespace sorbix::gui
