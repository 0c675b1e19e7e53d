/*
 * Lets the user keep two lists of symbols for MetaStock export, one daily and one intraday, and
 * starts the exports they ask for. Each page passes drops, clicks and timer ticks to its list
 * object and then redraws the whole tree from that object's rows, so a tree row's position is also
 * its index in the list object. The sheet owns the lists, the pages and the export engine, and
 * shares the folder, the status text and the last stored date with both pages. Lists and column
 * widths are loaded at construction and saved on apply or when the sheet is hidden.
 */
#include "workstation/feed/gui/EquisMan.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <optional>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/feed/links/MetaStockWriter.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/GMenu.h"

namespace olbem {

namespace {

// One entry per tree column. The position in the array is also the header section, the index into
// the saved widths and the index into a row's four texts, so all of these must be reordered
// together.
struct Column {
    const char* caption;
    const char* arabic; // the caption in the Arabic interface
    bool right;
};
constexpr Column kDailyColumns[] = {{"Isin", "الرمز", false},
                                    {"Name", "الاسم", false},
                                    {"Arab Name", "الاسم العربي", true},
                                    {"Last Date", "آخر تاريخ", true}};
constexpr Column kRealTimeColumns[] = {{"Isin", "الرمز", false},
                                       {"Type", "النوع", false},
                                       {"Name", "الاسم", false},
                                       {"Arab Name", "الاسم العربي", true}};
// Right-aligned columns keep to the right edge in a mirrored list too.
constexpr Qt::Alignment kRight = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;

// Returns null when the control is missing or is not a tree, and the page then goes without list
// signals. Every later helper accepts that null.
QTreeWidget* SetUpList(QWidget* control, const Column (&columns)[4], std::vector<int>& widths) {
    auto* list = qobject_cast<QTreeWidget*>(control);
    if (!list)
        return nullptr;
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setColumnCount(4);
    // Read once here, so the captions follow the layout direction in force when the page is
    // created.
    const bool arabic = platform::gui::Resources::CurrentLayoutDirection() == Qt::RightToLeft;
    QStringList captions;
    for (const Column& c : columns)
        captions << QString::fromUtf8(arabic ? c.arabic : c.caption);
    list->setHeaderLabels(captions);
    list->header()->setSectionsClickable(true);
    for (int i = 0; i < 4; ++i) {
        if (columns[i].right)
            list->headerItem()->setTextAlignment(i, kRight);
        // The remembered widths may be fewer than four, or none at all; columns beyond them keep
        // the default width.
        if (std::size_t(i) < widths.size())
            list->header()->resizeSection(i, widths[std::size_t(i)]);
    }
    return list;
}

// Rebuilds the tree from nothing, which also drops the user's selection. Callers that need the
// selected rows must take them before this runs.
void FillList(QTreeWidget* list, const Column (&columns)[4],
              const std::vector<std::array<std::string, 4>>& rows) {
    if (!list)
        return;
    list->clear();
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem(list);
        for (int i = 0; i < 4; ++i) {
            item->setText(i, QString::fromStdString(row[std::size_t(i)]));
            if (columns[i].right)
                item->setTextAlignment(i, kRight);
        }
    }
}

// Gives tree positions, which serve as indexes into the list object's rows as long as the tree was
// redrawn after the last change. They come in the order Qt reports the selection, not necessarily
// from top to bottom.
std::vector<int> Selected(QTreeWidget* list) {
    std::vector<int> rows;
    if (list)
        for (QTreeWidgetItem* item : list->selectedItems())
            rows.push_back(list->indexOfTopLevelItem(item));
    return rows;
}

// A double click, a right click (at the global point) and a header click on a page's list.
void ConnectList(QTreeWidget* list, QObject* page, std::function<void()> doubleClick,
                 std::function<void(const QPoint&)> rightClick,
                 std::function<void(int)> headerClick) {
    // The page is the context object of the connections, so they end with it and the callbacks
    // never reach a destroyed page.
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, page, std::move(doubleClick));
    QObject::connect(list, &QTreeWidget::customContextMenuRequested, page,
                     [list, rightClick = std::move(rightClick)](const QPoint& p) {
                         // The signal gives the point in viewport coordinates, below the header,
                         // so it has to be mapped from the viewport and not from the tree itself.
                         rightClick(list->viewport()->mapToGlobal(p));
                     });
    QObject::connect(list->header(), &QHeaderView::sectionClicked, page, std::move(headerClick));
}

void SelectListRow(QTreeWidget* list, int row, bool on) {
    if (list)
        if (QTreeWidgetItem* item = list->topLevelItem(row))
            item->setSelected(on);
}

// Tests the whole widget, header included, at the cursor's position at the moment of the call.
bool CursorOverList(QTreeWidget* list) {
    return list && list->rect().contains(list->mapFromGlobal(QCursor::pos()));
}

// One chooser for the whole process. While it is empty, ChooseFolder shows the Qt folder dialog
// instead.
EquisMan::FolderChooser& ChooserSlot() {
    static EquisMan::FolderChooser chooser;
    return chooser;
}

// The symbol typed or picked below a page's list: its first word, the list's items being
// the symbol and its name.
std::string TypedSymbol(const platform::gui::Dialog& page) {
    // "NBK Some Bank" gives "NBK". Without a space, find returns npos and the whole text is taken;
    // a blank field gives an empty string, which both OnAdd methods ignore.
    std::string text = page.GetDlgItemText(res::IDC_EQUIS_DAILY_SYMBOL);
    text = std::string(platform::TrimBlanks(text));
    return text.substr(0, text.find(' '));
}

// A click on one of the controls below the list: true when it was one.
bool IsControlClick(std::uint32_t msg, platform::gui::WPARAM w, int id) {
    // The low word of `w` is the control's number and the high word the notification code, where 0
    // is a button click. Other notifications from the same control are not taken.
    return msg == platform::gui::WM_COMMAND && int(w & 0xFFFF) == id && (w >> 16) == 0;
}

// What either page does alike with a message: tells whether symbols may be dropped where the
// cursor is, hands dropped symbols to `drop`, and takes a click on one of the two buttons
// below the list. Empty for any other message.
template <class Page, class List>
std::optional<platform::gui::LRESULT>
OnPageMessage(Page& page, EquisMan& sheet, const List& list, std::uint32_t msg,
              platform::gui::WPARAM w, platform::gui::LPARAM l,
              const std::function<void(const std::string&)>& drop) {
    if (msg == std::uint32_t(res::WmSymbolsDropped2)) {
        // With `w` 0 the message is a question and changes nothing: the answer is 1 when a drop is
        // possible at the cursor. Any other `w` is the drop itself.
        if (w == 0)
            return list.CanDrop(CursorOverList(page.List())) ? 1 : 0;
        // `l` carries the address of a string that belongs to the sender and is read only during
        // this call, so the message has to be sent and not posted.
        if (const auto* text = reinterpret_cast<const std::string*>(l))
            drop(*text);
        return 1;
    }
    if (IsControlClick(msg, w, res::IDC_EQUIS_DAILY_ADD)) {
        page.OnAdd();
        return 0;
    }
    if (IsControlClick(msg, w, res::IDC_EQUIS_DAILY_CHOOSE_FOLDER)) {
        sheet.ChooseFolder(&page);
        return 0;
    }
    return std::nullopt;
}

} // namespace

// --- the daily page ------------------------------------------------------------------

EquisDaily::EquisDaily(EquisMan& sheet, EquisDailyList& list)
    : TPropertyPage(res::IDD_EQUIS_DAILY), m_sheet(sheet), m_list(list) {}

EquisDaily::~EquisDaily() = default;

QTreeWidget* EquisDaily::List() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_EQUIS_DAILY_LIST));
}

// The timer starts with the page, not with the first refresh as on the intraday page; its ticks
// only collect finished work and start no export.
bool EquisDaily::OnInitDialog() {
    const bool result = TPropertyPage::OnInitDialog();
    m_drop = std::make_unique<XOleDropTarget>();
    m_drop->Register(this);
    if (QTreeWidget* list =
            SetUpList(GetDlgItem(res::IDC_EQUIS_DAILY_LIST), kDailyColumns, m_list.Widths())) {
        ConnectList(
            list, this, [this] { OnDoubleClick(); }, [this](const QPoint&) { OnRightClick(); },
            [this](int column) { OnHeaderClick(column); });
    }
    m_sheet.SetUpPageControls(*this);
    m_list.Fill();
    ShowRows();
    SetTimer(kPageTimer, kPageTimerMs);
    return result;
}

void EquisDaily::ShowRows() {
    // The four texts must follow the order of kDailyColumns.
    std::vector<std::array<std::string, 4>> rows;
    for (const auto& r : m_list.Rows())
        rows.push_back({r.symbol, r.name, r.arabic, r.lastDate});
    FillList(List(), kDailyColumns, rows);
}

void EquisDaily::SelectRow(int row, bool on) {
    SelectListRow(List(), row, on);
}

std::vector<int> EquisDaily::SelectedRows() const {
    return Selected(List());
}

// The shared messages are tried first, then the refresh, and the rest goes to the base class.
platform::gui::LRESULT EquisDaily::WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                              platform::gui::LPARAM l) {
    if (auto done = OnPageMessage(*this, m_sheet, m_list, msg, w, l,
                                  [this](const std::string& text) { AddSymbols(text); }))
        return *done;
    if (msg == std::uint32_t(res::WmMetaStockRefresh)) {
        // Taken before FirstRefresh is called, because that call can change the answer. It keeps
        // later refreshes from redrawing the tree and losing the selection.
        const bool first = !m_list.FirstRefreshDone();
        // Without a quota function -1 is passed on.
        const int quota = m_sheet.Setup().quota ? m_sheet.Setup().quota() : -1;
        for (const auto& [symbol, date] : m_list.FirstRefresh(quota))
            m_sheet.Exports().StartDaily(symbol, date);
        if (first)
            ShowRows();
        return 1;
    }
    return TPropertyPage::WindowProc(msg, w, l);
}

// The tree is redrawn only when some last date has changed, so ticks without news leave the user's
// selection alone.
void EquisDaily::OnTimer(std::uint32_t id) {
    if (id != kPageTimer)
        return TPropertyPage::OnTimer(id);
    const auto changed = m_sheet.Exports().TakeChanged();
    for (const auto& [symbol, date] : changed)
        m_list.SetLastDate(symbol, date);
    if (!changed.empty())
        ShowRows();
}

void EquisDaily::AddSymbols(const std::string& text) {
    // Drop takes the raw text, which may name several symbols, and returns those it added. Only
    // these get an export below, so rows that were already listed are not started again.
    const std::vector<std::string> added = m_list.Drop(text);
    ShowRows();
    // Before the first refresh the refresh starts every row's export.
    if (m_list.FirstRefreshDone())
        for (const std::string& symbol : added)
            m_sheet.Exports().StartDaily(symbol, m_sheet.LastDateOf(symbol));
}

// A typed symbol takes the same path as a dropped one, including the immediate export after the
// first refresh.
void EquisDaily::OnAdd() {
    const std::string symbol = TypedSymbol(*this);
    if (!symbol.empty())
        AddSymbols(symbol);
}

// Deletes the whole selection, not just the row under the pointer. The rows are read before
// ShowRows clears the selection.
void EquisDaily::OnDoubleClick() {
    m_list.DeleteRows(SelectedRows());
    ShowRows();
}

// Exports one symbol, the first of the selection, again. It starts from the last date found in the
// folder, not from the date shown in the row.
void EquisDaily::OnRightClick() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    const std::string symbol = m_list.Rows()[std::size_t(rows.front())].symbol;
    m_sheet.Exports().StartDaily(symbol, m_sheet.LastDateOf(symbol));
}

void EquisDaily::OnHeaderClick(int column) {
    m_list.Sort(column);
    ShowRows();
}

// --- the intraday page ---------------------------------------------------------------

EquisRealTime::EquisRealTime(EquisMan& sheet, EquisRealTimeList& list)
    : TPropertyPage(res::IDD_EQUIS_REALTIME), m_sheet(sheet), m_list(list) {}

EquisRealTime::~EquisRealTime() = default;

QTreeWidget* EquisRealTime::List() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_EQUIS_REALTIME_LIST));
}

// No timer is set here. The first successful Refresh sets it, so nothing is requested for intraday
// bars until the sheet is told to refresh.
bool EquisRealTime::OnInitDialog() {
    const bool result = TPropertyPage::OnInitDialog();
    if (QTreeWidget* list = SetUpList(GetDlgItem(res::IDC_EQUIS_REALTIME_LIST), kRealTimeColumns,
                                      m_list.Widths())) {
        ConnectList(
            list, this, [this] { OnDoubleClick(); }, [this](const QPoint& at) { OnRightClick(at); },
            [this](int column) { OnHeaderClick(column); });
    }
    m_drop = std::make_unique<XOleDropTarget>();
    m_drop->Register(this);
    m_sheet.SetUpPageControls(*this);
    m_list.Fill();
    ShowRows();
    return result;
}

void EquisRealTime::ShowRows() {
    std::vector<std::array<std::string, 4>> rows;
    // The order follows kRealTimeColumns, with the row's interval bit turned into text for the
    // "Type" column.
    for (const auto& r : m_list.Rows())
        rows.push_back({r.symbol, IntervalText(r.bit), r.name, r.arabic});
    FillList(List(), kRealTimeColumns, rows);
}

void EquisRealTime::SelectRow(int row, bool on) {
    SelectListRow(List(), row, on);
}

// A drop only changes the list and the tree here. Its request goes out with the next Refresh,
// unlike on the daily page, where a drop can start an export at once.
platform::gui::LRESULT EquisRealTime::WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                                 platform::gui::LPARAM l) {
    if (auto done =
            OnPageMessage(*this, m_sheet, m_list, msg, w, l, [this](const std::string& text) {
                m_list.Drop(text);
                ShowRows();
            }))
        return *done;
    if (msg == std::uint32_t(res::WmMetaStockRefresh)) {
        Refresh();
        return 1;
    }
    return TPropertyPage::WindowProc(msg, w, l);
}

void EquisRealTime::OnTimer(std::uint32_t id) {
    if (id != kPageTimer)
        return TPropertyPage::OnTimer(id);
    Refresh();
}

// Runs both for the sheet's message and for each timer tick. FirstRefresh returning true marks the
// step that shows the rows and starts the timer; other calls only hand the current requests to the
// export engine again.
void EquisRealTime::Refresh() {
    const int quota = m_sheet.Setup().quota ? m_sheet.Setup().quota() : -1;
    if (m_list.FirstRefresh(quota)) {
        ShowRows();
        SetTimer(kPageTimer, kPageTimerMs);
    }
    // Set whatever FirstRefresh returned, and from then on OnIntervalCommand may send requests
    // itself.
    m_refreshed = true;
    m_sheet.Exports().EnsureRealTime(m_list.Requests());
}

void EquisRealTime::OnAdd() {
    const std::string symbol = TypedSymbol(*this);
    if (symbol.empty())
        return;
    m_list.Drop(symbol);
    ShowRows();
}

// Builds the popup with the intervals in TakenIntervals(row) greyed, so they cannot be picked for
// this row. Returns null when the menu resource or its popup is missing; otherwise the caller owns
// the menu.
std::unique_ptr<platform::gui::CMenu> EquisRealTime::MakeIntervalMenu(int row) const {
    platform::gui::CMenu bar;
    if (!bar.LoadMenu(res::IDR_MENU2))
        return nullptr;
    const platform::gui::HMENU popup = bar.GetSubMenu(kIntervalPopup);
    if (!popup)
        return nullptr;
    // The popup leaves the bar, which is destroyed with `bar`.
    bar.RemoveMenu(kIntervalPopup, platform::gui::MF_BYPOSITION);
    auto menu = std::make_unique<platform::gui::CMenu>();
    menu->Attach(popup);
    // A mask with one bit for each interval. IntervalOfCommand turns a command into its bit, and a
    // non-zero AND greys that command.
    const int taken = m_list.TakenIntervals(row);
    // Relies on the command numbers from 1MIN to 1HOUR being consecutive.
    for (std::uint32_t c = res::ID_MAIN_GRAPHS_1MIN; c <= res::ID_MAIN_GRAPHS_1HOUR; ++c)
        platform::gui::EnableMenuItem(menu->GetSafeHmenu(), c,
                                      (taken & IntervalOfCommand(c))
                                          ? platform::gui::MF_BYCOMMAND | platform::gui::MF_GRAYED
                                          : platform::gui::MF_BYCOMMAND |
                                                platform::gui::MF_ENABLED);
    return menu;
}

// When the list refuses the choice, neither the tree nor the running requests change.
void EquisRealTime::OnIntervalCommand(int row, std::uint32_t command) {
    if (!m_list.ChooseInterval(row, command))
        return;
    ShowRows();
    // Once the requests run, a chosen interval is asked for at once, not at the next minute.
    if (m_refreshed)
        m_sheet.Exports().EnsureRealTime(m_list.Requests());
}

void EquisRealTime::OnRightClick(const QPoint& at) {
    QTreeWidget* list = List();
    if (!list)
        return;
    // Uses the row under the pointer, whatever is selected. The point arrives in global
    // coordinates, which the menu needs, and is mapped back to the viewport for the lookup. Below
    // the last row there is no item, so no menu appears.
    QTreeWidgetItem* item = list->itemAt(list->viewport()->mapFromGlobal(at));
    if (!item)
        return;
    const int row = list->indexOfTopLevelItem(item);
    auto menu = MakeIntervalMenu(row);
    if (!menu)
        return;
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the page; 0
    // means the menu was closed without a choice.
    const int command =
        TrackGMenuPopup(menu.get(), platform::gui::TPM_RETURNCMD | platform::gui::TPM_LEFTALIGN,
                        at.x(), at.y(), this);
    if (command > 0)
        OnIntervalCommand(row, std::uint32_t(command));
}

void EquisRealTime::OnDoubleClick() {
    m_list.DeleteRows(Selected(List()));
    ShowRows();
}

void EquisRealTime::OnHeaderClick(int column) {
    m_list.Sort(column);
    ShowRows();
}

// --- the sheet -----------------------------------------------------------------------

EquisMan::EquisMan(EquisSetup setup, QWidget* parent)
    : PropertySheet(platform::gui::Resources::LoadStringOr(res::IDS_EQUIS_CAPTION, kCaption),
                    parent),
      m_setup(std::move(setup)), m_realTime(m_setup.names),
      m_daily(m_setup.names, [this](const std::string& s) { return LastDateOf(s); }) {
    // The engine gets copies of the setup's loop, writer and functions, because `m_setup` itself
    // stays in use by the sheet and its pages.
    EquisExports::Setup exports;
    exports.loop = m_setup.loop;
    exports.writer = m_setup.writer;
    exports.send = m_setup.send;
    exports.dailyFolder = m_setup.dailyFolder;
    m_exports = std::make_unique<EquisExports>(std::move(exports));
    // Replaces any report the writer had. A failure now shows on both pages and is still passed to
    // the creator's own report. The function captures the sheet, so it must not outlive it; the
    // destructor sees to that.
    if (m_setup.writer)
        m_setup.writer->SetFailureReport([this](const std::string& text) {
            ShowStatus(text);
            if (m_setup.report)
                m_setup.report(text);
        });
    // The pages keep references to the sheet and to its list objects, so both must stay in place
    // as long as the pages do.
    m_realTimePage = std::make_unique<EquisRealTime>(*this, m_realTime);
    m_dailyPage = std::make_unique<EquisDaily>(*this, m_daily);
    // The order fixes the page numbers: intraday is 0, daily is 1.
    AddPage(m_realTimePage.get());
    AddPage(m_dailyPage.get());
    // Loading comes before any page window exists, so OnInitDialog finds the saved rows and
    // widths. With no path or no file the lists start as constructed.
    if (!m_setup.aliasFile.empty() && std::filesystem::exists(m_setup.aliasFile))
        MsAliasFile::Load(m_setup.aliasFile, m_realTime, m_daily);
}

// The writer belongs to the creator and may live on, so the function that captures this sheet is
// replaced by the creator's plain report.
EquisMan::~EquisMan() {
    if (m_setup.writer)
        m_setup.writer->SetFailureReport(m_setup.report);
}

void EquisMan::SetFolderChooser(FolderChooser chooser) {
    ChooserSlot() = std::move(chooser);
}
bool EquisMan::HasFolderChooser() {
    return bool(ChooserSlot());
}

// Asked anew at each call, so a changed setting shows without being stored here. Empty when no
// folder function was given.
std::string EquisMan::Root() const {
    return m_setup.dailyFolder ? m_setup.dailyFolder().first : std::string();
}

void EquisMan::ChooseFolder(QWidget* parent) {
    const std::string current = Root();
    std::string chosen;
    if (ChooserSlot()) {
        chosen = ChooserSlot()(parent, current);
    } else {
        const auto start = platform::PathMap::ResolveOrHost(current);
        chosen =
            QFileDialog::getExistingDirectory(
                parent, QString(), QString::fromStdString(start ? start->string() : std::string()))
                .toStdString();
    }
    // A cancelled dialog gives an empty string. That, the same folder again or a missing setter
    // leaves everything as it was, the status line included.
    if (chosen.empty() || chosen == current || !m_setup.setRoot)
        return;
    m_setup.setRoot(chosen);
    // The text shown is read back through Root() and not taken from `chosen`, so the pages show
    // what the setting now holds.
    for (TPropertyPage* page : {static_cast<TPropertyPage*>(m_realTimePage.get()),
                                static_cast<TPropertyPage*>(m_dailyPage.get())})
        page->SetDlgItemText(res::IDC_EQUIS_DAILY_FOLDER, Root());
    ShowStatus("");
}

// The text is also kept, so that a page created later can show it from SetUpPageControls.
void EquisMan::ShowStatus(const std::string& text) {
    m_status = text;
    for (TPropertyPage* page : {static_cast<TPropertyPage*>(m_realTimePage.get()),
                                static_cast<TPropertyPage*>(m_dailyPage.get())})
        page->SetDlgItemText(res::IDC_EQUIS_DAILY_STATUS, text);
}

void EquisMan::SetUpPageControls(TPropertyPage& page) {
    if (auto* combo = qobject_cast<QComboBox*>(page.GetDlgItem(res::IDC_EQUIS_DAILY_SYMBOL))) {
        combo->setEditable(true);
        if (m_setup.symbols)
            for (const std::string& symbol : m_setup.symbols()) {
                const EquisNames n = m_setup.names ? m_setup.names(symbol) : EquisNames{};
                // The symbol comes first and a space follows it, the form TypedSymbol cuts apart
                // again. Without an English name the item is the symbol alone.
                combo->addItem(
                    QString::fromStdString(n.english.empty() ? symbol : symbol + " " + n.english));
            }
        // Adding to an empty combo box selects its first item. Without these two calls a click on
        // Add would add a symbol nobody picked.
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    page.SetDlgItemText(res::IDC_EQUIS_DAILY_FOLDER, Root());
    page.SetDlgItemText(res::IDC_EQUIS_DAILY_STATUS, m_status);
}

// Asks for interval 0, the daily bars, in the current folder. Without a writer or a folder the
// answer is 0; the first date is read too but not used.
int EquisMan::LastDateOf(const std::string& symbol) {
    if (!m_setup.writer || !m_setup.dailyFolder)
        return 0;
    auto [root, sub] = m_setup.dailyFolder();
    int first = 0;
    return m_setup.writer->ReadSecurityDates(symbol, root, sub, 0, first);
}

bool EquisMan::CreateSheet() {
    if (!Create())
        return false;
    // Each page becomes active once, from the last to the first, so the sheet ends up on page 0,
    // the intraday one.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        SetActivePage(i);
    return true;
}

// The messages are posted, so the work runs later from the event loop and not inside this call.
void EquisMan::Refresh() {
    // Pages without a window yet get their rows at creation and refresh on the next call.
    if (m_realTimePage->GetDlgItem(res::IDC_EQUIS_REALTIME_LIST))
        m_realTimePage->PostMessage(std::uint32_t(res::WmMetaStockRefresh));
    if (m_dailyPage->GetDlgItem(res::IDC_EQUIS_DAILY_LIST))
        m_dailyPage->PostMessage(std::uint32_t(res::WmMetaStockRefresh));
}

void EquisMan::HideAndSave() {
    hide();
    SaveLists();
}

void EquisMan::OnApplied() {
    SaveLists();
}

void EquisMan::SaveLists() {
    // The widths as the user left them; a page without its list keeps the remembered ones.
    const std::pair<QTreeWidget*, std::vector<int>*> lists[] = {
        {m_realTimePage->List(), &m_realTime.Widths()}, {m_dailyPage->List(), &m_daily.Widths()}};
    // The pairs point at the lists' own width vectors, so the new values are in place when Save
    // reads them below. This happens even when there is no alias file.
    for (auto [list, widths] : lists)
        if (list) {
            widths->clear();
            for (int i = 0; i < list->columnCount(); ++i)
                widths->push_back(list->header()->sectionSize(i));
        }
    if (!m_setup.aliasFile.empty())
        MsAliasFile::Save(m_setup.aliasFile, m_realTime, m_daily);
}

// Ignoring the event keeps the window alive. Closing therefore only hides the sheet and saves its
// lists, while the page timers and exports go on.
void EquisMan::closeEvent(QCloseEvent* e) {
    e->ignore();
    HideAndSave();
}

} // namespace olbem
