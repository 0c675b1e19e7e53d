/*
 * Sorts, searches, column-selects and copies the rows of a report list. A header click stores the
 * clicked column and opens a menu whose choice runs through OnCommand; sorting, finding and column
 * selection then work on that column, so it has to be set before they run. The sort commands edit
 * a comma separated key list, which MakeSortArray turns into m_sortCols before Sort orders the
 * rows. Cell texts become numbers or dates by the type of their column, in single comparisons and
 * in whole sorts alike. Copied text is built row by row in the displayed column order.
 */
#include "charting/XList.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>

#include "charting/ChartHelpers.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"

namespace vantrel {

using namespace platform::gui;

// Takes the find dialog's registered message and hands its request to the list. It keeps a plain
// reference, which holds because the list owns the sink.
class XList::FindSink : public Window {
public:
    explicit FindSink(XList& list) : m_list(list) {}
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        // The registered message without a request takes the default path, so a null pointer is
        // not read.
        if (msg == RegisterWindowMessage(kFindMsgString) && l) {
            m_list.OnFindReplace(*reinterpret_cast<const FindReplace*>(l));
            return 0;
        }
        return Window::WindowProc(msg, w, l);
    }

private:
    XList& m_list;
};

XList::XList(QWidget* parent) : ListCtrl(parent), m_findSink(std::make_unique<FindSink>(*this)) {}

XList::~XList() {
    // The dialog would report its end to a sink that is going.
    if (FindDialog* d = m_findDlg.data())
        delete d;
}

int XList::SetColumnType(int column, unsigned type) {
    if (column < 0)
        return 0;
    // The table grows on demand and the gap is filled with Text: setting column 3 on an empty
    // table makes four entries, the first three Text.
    if (std::size_t(column) >= m_colTypes.size())
        m_colTypes.resize(std::size_t(column) + 1, Text);
    m_colTypes[std::size_t(column)] = type;
    return 1;
}

// Negative columns and columns that were given no type count as text, so callers need no range
// check.
unsigned XList::GetColumnType(int column) const {
    return column < 0 || std::size_t(column) >= m_colTypes.size() ? Text
                                                                  : m_colTypes[std::size_t(column)];
}

void XList::MakeColumns(int count) {
    // assign also wipes earlier selection marks; a negative count gives an empty table.
    m_selCols.assign(std::size_t(std::max(0, count)), 0);
}

std::string XList::RemoveComma(std::string_view text) {
    return WithoutChar(text, ',');
}

double XList::GetNumber(std::string_view text) {
    // An overflowing exponent reads as 0, as "inf" does.
    const double value = platform::ReadNumber(RemoveComma(text));
    return std::isfinite(value) ? value : 0.0;
}

namespace {

// Reads 1..max digits at `pos`; -1 when none.
int Digits(std::string_view s, std::size_t& pos, std::size_t max) {
    std::size_t n = 0;
    int v = 0;
    // Stops after max digits and leaves the rest unread: with max 2, "123" gives 12 and leaves pos
    // on the 3. Callers get the number of digits from how far pos moved.
    while (pos < s.size() && n < max && platform::IsDigit(s[pos])) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    return n == 0 ? -1 : v;
}

// Moves pos only on a match, so a failed try can be followed by another reading of the same
// character.
bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// The length of the first run of digits picks the form: four digits mean year first, one or two
// mean day first. What follows the date must be a complete time, else the whole text is refused.
std::optional<double> ParseDate(std::string_view text) {
    const std::string_view s = platform::TrimBlanks(text);
    std::size_t pos = 0;
    int y = -1, m = -1, d = -1;
    const std::size_t start = pos;
    const int first = Digits(s, pos, 4);
    if (first < 0)
        return std::nullopt;
    if (pos - start == 4) {
        y = first;
        if (!Expect(s, pos, '-') || (m = Digits(s, pos, 2)) < 0 || !Expect(s, pos, '-') ||
            (d = Digits(s, pos, 2)) < 0)
            return std::nullopt;
    } else {
        if (pos - start > 2 || pos >= s.size() || (s[pos] != '.' && s[pos] != '/'))
            return std::nullopt;
        // The second separator has to equal the first: "1.2.2020" is read, "1.2/2020" is refused.
        const char sep = s[pos++];
        d = first;
        if ((m = Digits(s, pos, 2)) < 0 || !Expect(s, pos, sep))
            return std::nullopt;
        const std::size_t ys = pos;
        y = Digits(s, pos, 4);
        // A short year is not completed: "1.2.20" is refused.
        if (y < 0 || pos - ys != 4)
            return std::nullopt;
    }
    int hh = 0, mm = 0, ss = 0;
    if (pos < s.size()) {
        if (!platform::IsSpaceOrTab(s[pos]))
            return std::nullopt;
        while (pos < s.size() && platform::IsSpaceOrTab(s[pos]))
            ++pos;
        if ((hh = Digits(s, pos, 2)) < 0 || !Expect(s, pos, ':') || (mm = Digits(s, pos, 2)) < 0)
            return std::nullopt;
        // Seconds may be left out, but a colon after the minutes must be followed by digits.
        if (Expect(s, pos, ':') && (ss = Digits(s, pos, 2)) < 0)
            return std::nullopt;
        if (pos != s.size() || hh > 23 || mm > 59 || ss > 59)
            return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day ymd{year(y), month(unsigned(m)), day(unsigned(d))};
    // ok() checks the day against the month and leap years, so 30.02.2020 is refused, as is month
    // 0.
    if (y < 100 || !ymd.ok())
        return std::nullopt;
    // sys_days counts from 1970-01-01, and earlier dates come out negative. 1970-01-02 01:00 gives
    // 1 * 86400 + 3600 = 90000.
    const auto days = sys_days(ymd).time_since_epoch().count();
    return double(days) * 86400.0 + hh * 3600.0 + mm * 60.0 + ss;
}

} // namespace

double XList::GetDate(std::string_view text) {
    if (const auto v = ParseDate(text))
        return *v;
    // Worked out once. Unreadable dates all get this value, so they compare equal and sort
    // together, before the dates that come after it.
    static const double fallback = *ParseDate("0200-01-01");
    return fallback;
}

namespace {

// Keeps the direction of differences below one: 0.5 gives 1, where a cast to int would give 0.
int Sign(double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

} // namespace

int XList::Compare(std::string_view a, std::string_view b, int key) const {
    // The key carries column and direction in one number: -3 is column 2, descending.
    const int column = std::abs(key) - 1;
    int r = 0;
    switch (GetColumnType(column)) {
    case Number:
        r = Sign(GetNumber(a) - GetNumber(b));
        break;
    case Date:
        r = Sign(GetDate(a) - GetDate(b));
        break;
    default:
        r = platform::CompareNoCase(a, b);
        // Reduced to -1, 0 or 1 first, so that the negation below cannot overflow.
        r = r > 0 ? 1 : r < 0 ? -1 : 0;
        break;
    }
    return key < 0 ? -r : r;
}

// Searches only the first m_sortCount entries, which leaves out the closing 0. The answer follows
// the last MakeSortArray, not a key list set since.
int XList::InSortList(int column) const {
    for (int i = 0; i < m_sortCount; ++i)
        if (std::abs(m_sortCols[std::size_t(i)]) == column + 1)
            return 1;
    return 0;
}

// Turns the key list into numbers: "2,-3" gives {2, -3, 0} and returns 2, that is column 1
// ascending, then column 2 descending.
int XList::MakeSortArray() {
    m_sortCols.clear();
    m_sortCount = 0;
    if (m_sortSpec.empty())
        return 0;
    for (const std::string& part : platform::SplitKeepingEmpty(m_sortSpec, ',')) {
        const int key = int(platform::ReadNumber(part));
        // A key must name a column; anything else would index before the first.
        if (key != 0)
            m_sortCols.push_back(key);
    }
    m_sortCount = int(m_sortCols.size());
    // The closing 0 marks the end of the keys and is not part of m_sortCount.
    m_sortCols.push_back(0);
    return m_sortCount;
}

void XList::Sort() {
    const int n = MakeSortArray();
    if (n <= 0)
        return;
    // Each row's keys are converted once, not inside every comparison, and kept in one
    // block, row after row.
    const int rows = GetItemCount();
    std::vector<int> columns(static_cast<std::size_t>(n));
    std::vector<char> isText(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        columns[std::size_t(i)] = std::abs(m_sortCols[std::size_t(i)]) - 1;
        isText[std::size_t(i)] = GetColumnType(columns[std::size_t(i)]) == Text;
    }
    // Key i of row r lies at r * n + i: with two keys, row 3 has entries 6 and 7.
    std::vector<SortKey> keys(static_cast<std::size_t>(rows) * std::size_t(n));
    std::vector<std::intptr_t> data(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < n; ++i) {
            const int column = columns[std::size_t(i)];
            SortKey& k = keys[std::size_t(r) * std::size_t(n) + std::size_t(i)];
            const std::string text = GetItemText(r, column);
            switch (GetColumnType(column)) {
            case Number:
                k.number = GetNumber(text);
                break;
            case Date:
                k.number = GetDate(text);
                break;
            default:
                k.text = platform::ToLower(text);
                break;
            }
        }
        // The comparison is given item data, not row numbers. So each row's own data is set aside
        // and its row number put in its place, which leads to its keys.
        data[std::size_t(r)] = GetItemData(r);
        SetItemData(r, r);
    }
    SortItems([&](std::intptr_t a, std::intptr_t b) {
        const SortKey* x = &keys[std::size_t(a) * std::size_t(n)];
        const SortKey* y = &keys[std::size_t(b) * std::size_t(n)];
        // The first key that differs decides; later keys only break ties.
        for (int i = 0; i < n; ++i) {
            int r;
            if (isText[std::size_t(i)]) {
                r = platform::CompareCp(x[i].text, y[i].text);
                r = r > 0 ? 1 : r < 0 ? -1 : 0;
            } else {
                r = Sign(x[i].number - y[i].number);
            }
            if (r != 0)
                return m_sortCols[std::size_t(i)] < 0 ? -r : r;
        }
        return 0;
    });
    // Each row now holds its number from before the sort, which finds the data to give back to it.
    for (int r = 0; r < rows; ++r)
        SetItemData(r, data[std::size_t(GetItemData(r))]);
}

// With `within`, the key is added behind the present ones. Starting from "1" with column 2
// clicked, descending gives "1,-3"; ascending after that gives "1,3", because the last key already
// names the column and is replaced.
void XList::SortCol(int ascending, int within) {
    const int key = ascending ? m_clickedCol + 1 : -(m_clickedCol + 1);
    const std::string text = std::to_string(key);
    if (!within || m_sortSpec.empty()) {
        m_sortSpec = text;
    } else {
        const std::size_t comma = m_sortSpec.rfind(',');
        // Where the last key begins: the start of the text when there is no comma.
        const std::size_t start = comma == std::string::npos ? 0 : comma + 1;
        const int last = int(platform::ReadNumber(std::string_view(m_sortSpec).substr(start)));
        if (std::abs(last) == std::abs(key))
            m_sortSpec = m_sortSpec.substr(0, start) + text;
        else
            m_sortSpec += "," + text;
    }
    Sort();
}

void XList::OnSelectCol() {
    // Any non-zero mask means column mode; InColumnMode tests nothing else.
    if (m_callbackMask == 0)
        m_callbackMask = LVIS_SELECTED;
    const int columns = GetColumnCount();
    // Only ever grows here, so marks set earlier survive.
    if (int(m_selCols.size()) < columns)
        m_selCols.resize(std::size_t(columns), 0);
    if (m_clickedCol >= 0 && m_clickedCol < int(m_selCols.size()))
        m_selCols[std::size_t(m_clickedCol)] ^= 1;
    viewport()->update();
}

bool XList::IsColumnSelected(int column) const {
    return column >= 0 && std::size_t(column) < m_selCols.size() && m_selCols[std::size_t(column)];
}

// Leaves the marks in m_selCols alone: the next OnSelectCol shows them again, with the clicked
// column toggled.
void XList::EndColumnMode() {
    if (m_callbackMask == 0)
        return;
    m_callbackMask = 0;
    viewport()->update();
}

std::string XList::RowText(int row, bool onlySelectedColumns) const {
    std::string out;
    bool first = true;
    for (int column : GetColumnOrderArray()) {
        if (onlySelectedColumns && !IsColumnSelected(column))
            continue;
        if (!first)
            out += '\t';
        first = false;
        out += GetItemText(row, column);
    }
    // Written even when no column was chosen, so the text of a row is not empty.
    out += "\r\n";
    return out;
}

std::string XList::AllText() const {
    std::string out;
    for (int r = 0; r < GetItemCount(); ++r)
        out += RowText(r, false);
    return out;
}

std::string XList::SelectedText() const {
    std::string out;
    // In column mode every row counts, whether it is selected or not.
    if (InColumnMode()) {
        for (int r = 0; r < GetItemCount(); ++r)
            out += RowText(r, true);
        return out;
    }
    for (int r = GetNextSelectedItem(-1); r >= 0; r = GetNextSelectedItem(r))
        out += RowText(r, false);
    return out;
}

void XList::CopyAll() {
    SetClipboardData(CF_TEXT, AllText());
}

void XList::CopySelected() {
    const std::string text = SelectedText();
    // With nothing selected the clipboard keeps what it had.
    if (!text.empty())
        SetClipboardData(CF_TEXT, text);
}

int XList::FindNext(const std::string& text, bool down) {
    const int selected = GetCurSel();
    // Walk on from the last hit while it is still selected, so repeated finds move.
    int s = selected;
    if (m_lastFound >= 0 && m_lastFound < GetItemCount() &&
        (GetItemState(m_lastFound, LVIS_SELECTED) & LVIS_SELECTED))
        s = m_lastFound;
    int found = -1;
    if (down) {
        // With no selection s is -1, so the downward search begins at row 0.
        for (int r = s + 1; r < GetItemCount() && found < 0; ++r)
            if (platform::CompareNoCase(GetItemText(r, m_clickedCol), text) == 0)
                found = r;
    } else {
        for (int r = s - 1; r >= 0 && found < 0; --r)
            if (platform::CompareNoCase(GetItemText(r, m_clickedCol), text) == 0)
                found = r;
    }
    if (found < 0) {
        MessageBox(this, "End of List", "", MB_OK | MB_ICONHAND);
        return -1;
    }
    m_lastFound = found;
    SelectOnly(found);
    EnsureVisible(found);
    return found;
}

bool XList::OnCommand(int id) {
    // A new list command needs an entry here and a method without arguments.
    static constexpr std::pair<int, void (XList::*)()> kCommands[] = {
        {res::ID_LIST_FIND, &XList::OnXlistFind},
        {res::ID_LIST_SORT, &XList::OnSort},
        {res::ID_LIST_SORTDESC, &XList::OnSortDesc},
        {res::ID_LIST_SORTWITHIN, &XList::OnSortWithin},
        {res::ID_LIST_SORTWITHINDESC, &XList::OnSortWithinDesc},
        {res::ID_LIST_SELECT, &XList::OnSelectCol},
        {res::ID_LIST_COPYALL, &XList::CopyAll},
        {res::ID_LIST_COPYSELECTED, &XList::CopySelected},
    };
    for (const auto& [command, run] : kCommands)
        if (command == id) {
            (this->*run)();
            return true;
        }
    // Not the list's: the owner's command.
    if (Window* parent = Parent())
        parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    return false;
}

// Null when the parent widget is not a window of the layer; callers test for it.
Window* XList::Parent() const {
    return dynamic_cast<Window*>(parentWidget());
}

// `what` tells the parent how to read the value: 0 comes with a pointer to the menu, 1 with the
// clicked row, 2 with nothing, for a mouse move. Nothing is sent until a message number is set.
void XList::SendContext(WPARAM what, LPARAM value) {
    if (m_contextMsg == 0)
        return;
    if (Window* parent = Parent())
        parent->SendMessage(m_contextMsg, what, value);
}

Menu XList::ListMenu(int position) {
    std::optional<Menu> all;
    {
        ResSwitch rs;
        rs.Switch();
        all = Resources::LoadMenu(res::IDR_LIST_CONTEXT);
    }
    Menu* sub = all ? all->GetSubMenu(position) : nullptr;
    // Cloned because the sub-menu belongs to `all`, which ends with this call.
    return sub ? sub->Clone() : Menu();
}

void XList::OnColumnClick(int column) {
    // Stored before the menu opens, since the chosen command reads it.
    m_clickedCol = column;
    if (const std::uint32_t id = TrackMenu(ListMenu(0), QCursor::pos(), this))
        OnCommand(static_cast<int>(id));
}

void XList::OnClick(const QPoint& p) {
    // Any click ends column mode, also one that hits no row.
    EndColumnMode();
    const int row = HitTest(p);
    if (row >= 0)
        SendContext(1, row);
}

void XList::ShowContextMenu(const QPoint& screen) {
    Menu menu = ListMenu(1);
    // The menu is a local object: the parent may change it during the message but must not keep
    // the pointer.
    SendContext(0, reinterpret_cast<LPARAM>(&menu));
    // Tracked for the list itself: a frame would route the copies to its view.
    if (const std::uint32_t id = TrackMenu(menu, screen, this))
        OnCommand(static_cast<int>(id));
}

void XList::contextMenuEvent(QContextMenuEvent* e) {
    ShowContextMenu(e->globalPos());
    e->accept();
}

void XList::mouseMoveEvent(QMouseEvent* e) {
    SendContext(2, 0);
    ListCtrl::mouseMoveEvent(e);
}

void XList::DrawItem(DC& dc, const ListDrawItem& item) {
    if (!InColumnMode()) {
        ListCtrl::DrawItem(dc, item);
        return;
    }
    // Column selection: each cell answers selected by its column.
    dc.SetBkMode(TRANSPARENT);
    for (int c = 0; c < GetColumnCount(); ++c) {
        QRect r;
        GetSubItemRect(item.item, c, r);
        // Cells outside the area to be drawn are skipped before their text is fetched.
        if (!r.intersects(item.clip))
            continue;
        const bool selected = IsColumnSelected(c);
        ListColumn column;
        GetColumn(c, column);
        // Colours are blue-green-red, so 0x800000 is dark blue, with white text on it.
        dc.FillSolidRect(r, selected ? 0x800000 : 0xFFFFFF);
        dc.SetTextColor(selected ? 0xFFFFFF : 0);
        QRect text = r.adjusted(2, 0, -2, 0);
        dc.DrawText(GetItemText(item.item, c), text,
                    column.format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void XList::OnXlistFind() {
    // The pointer turns null when the dialog is deleted, so a closed dialog is made anew and an
    // open one only comes to the front.
    if (!m_findDlg)
        m_findDlg = new FindDialog(m_findSink.get(), "", FR_DOWN, this);
    m_findDlg->show();
    m_findDlg->raise();
}

void XList::OnFindReplace(const FindReplace& request) {
    if (request.flags & FR_DIALOGTERM) {
        m_findDlg = nullptr; // it frees itself
        return;
    }
    if (request.flags & FR_FINDNEXT)
        FindNext(request.findWhat, (request.flags & FR_DOWN) != 0);
}

} // namespace vantrel
