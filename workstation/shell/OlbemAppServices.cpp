// The application object's services: the server's parameters and reference-data commands,
// the group sets, the SQL helpers, dates and languages, recent files, help and idle time.
#include <algorithm>
#include <ctime>

#include "platform/core/KeyStore.h"
#include "platform/core/Text.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Window.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/GRset.h"
#include "recordsets/records/WRset.h"
#include "series/TradeDate.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/PropDefs.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace {

// These ids are the keys of m_params, the number that stands before '=' in an entry SetParam
// takes.
constexpr int kParamBrokerLink = 1;
constexpr int kParamAdmin = 4;
constexpr int kParamClientWeb = 6;
constexpr int kParamMetaStockQuota = 16;
constexpr int kParamLinkOption = 50;
// Lives under the CurrentUser hive and holds the values File1, File2 and so on, with File1 the
// most recent.
constexpr const char* kRecentFilesKey = "SOFTWARE\\Brenlow\\Zorvani\\Recent File List";

// A run of digits at `at` of exactly `length` characters; -1 otherwise.
int DigitsAt(const std::string& text, std::size_t at, std::size_t length) {
    // Text too short for the run counts as no match, so callers may ask at any offset, even on an
    // empty string.
    if (length == 0 || at + length > text.size())
        return -1;
    int v = 0;
    for (std::size_t i = at; i < at + length; ++i) {
        if (!platform::IsDigit(text[i]))
            return -1;
        // Builds the number from the left: "05" gives 0, then 5.
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// The date alone, without a time part. GetServerDate falls back on it. In std::tm the year counts
// from 1900 and the month from 0, hence the two corrections.
platform::OleDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return platform::OleDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace

// --- parameters ---

bool COlbemApp::GetParam(int id, std::string& out) const {
    // False has two cases: for an unknown id `out` keeps its old text, while for a parameter
    // stored empty `out` is emptied as well. Callers that test the result treat both as not set.
    const auto it = m_params.find(id);
    if (it == m_params.end())
        return false;
    out = it->second;
    return !it->second.empty();
}

// Takes one "id=value" entry: "4=1" stores "1" under id 4. The split is at the first '=', so a
// value may hold more of them. An entry without '=' or without an id is dropped. The result is 1
// just for the broker text and ClientWeb; 0 does not mean failure, since an entry of another id is
// stored too.
int COlbemApp::SetParam(const std::string& entry) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos || eq == 0)
        return 0;
    const int id = AtoI(entry.substr(0, eq));
    const std::string value = entry.substr(eq + 1);
    m_params[id] = value;
    switch (id) {
    // The broker text is also copied to a member of its own, because the ID_FILE_VESK command and
    // its enabling test read m_brokerText, not the map.
    case kParamBrokerLink:
        m_brokerText = value;
        return 1;
    case kParamClientWeb:
        SetSetting("ClientWeb", value);
        return 1;
    case kParamLinkOption:
        // The link may not exist; the value then stays in m_params and no option is set.
        if (ProgLink* hub = GetProgLink())
            hub->SetOption(AtoI(value));
        return 0;
    default:
        return 0;
    }
}

// Cuts the text at each '|' and hands the pieces to SetParam: "1=Abc|4=1|" sets parameters 1 and
// 4. An entry counts once a '|' closes it, and an empty entry ends the loop. The text is taken by
// value because the loop eats it from the front.
int COlbemApp::SetParams(std::string text) {
    std::size_t bar;
    while ((bar = text.find('|')) != std::string::npos && bar > 0) {
        SetParam(text.substr(0, bar));
        text.erase(0, bar + 1);
    }
    return 1;
}

// A missing, empty, zero or negative parameter gives no rights, so before the server has sent its
// parameters the answer is no.
bool COlbemApp::HasAdminRights() const {
    std::string v;
    return GetParam(kParamAdmin, v) && AtoI(v) > 0;
}

// Reads the quota from the text after the prefix: "Graph.V25" gives 25 and "Graph.V*" gives 10000.
// A missing parameter or another prefix gives -1, which callers must keep apart from a quota of 0.
int COlbemApp::GetMetaStockQuota() const {
    static constexpr std::string_view kPrefix = "Graph.V";
    std::string v;
    if (!GetParam(kParamMetaStockQuota, v) || v.compare(0, kPrefix.size(), kPrefix) != 0)
        return -1;
    const std::string rest = v.substr(kPrefix.size());
    if (!rest.empty() && rest[0] == '*')
        return 10000;
    return AtoI(rest);
}

// --- server commands ---

void COlbemApp::SetBrokerString(const std::string& text) {
    // The text is kept before the callback runs, so it is stored even while no callback is set.
    // Entries of m_services are optional throughout this class and are tested before each call.
    m_brokerList = text;
    if (m_services.brokerList)
        m_services.brokerList(text);
}

// The part before the first '|' is the record's key and all the rest, further bars included, is
// its content. Text without a bar or with an empty key is ignored.
void COlbemApp::AddSymbolRecord(const std::string& text) {
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos || bar == 0)
        return;
    if (kelmora::MemTable* symbols = m_tables.Table("SymbolInfo"))
        symbols->WriteRec(text.substr(0, bar), text.substr(bar + 1));
}

// Passes a server command to its handler and returns whether one took it. Privs, BrokerStr, GHols
// and Ums match in either letter case; NewSymbol, STimes and StateReq must match exactly. Ums and
// StateReq also need their callback: without it they end in the last branch and return false like
// an unknown command.
bool COlbemApp::OnServiceCommand(const std::string& command, const std::string& payload) {
    if (platform::EqualsAsciiNoCase(command, "Privs")) {
        // Comes before the menu update, so that HasAdminRights already answers from the new
        // parameters.
        SetParams(payload);
        // The rights decide which menus the user sees.
        if (CMainFrame* frame = GetMainFrame())
            frame->ApplyMenuRights();
    } else if (command == "NewSymbol")
        AddSymbolRecord(payload);
    else if (platform::EqualsAsciiNoCase(command, "BrokerStr"))
        SetBrokerString(payload);
    else if (command == "STimes")
        m_tables.SetSessionTimes(payload);
    else if (platform::EqualsAsciiNoCase(command, "GHols"))
        m_tables.SetDefaultHolidays(payload);
    else if (platform::EqualsAsciiNoCase(command, "Ums") && m_services.userMessage)
        m_services.userMessage(payload);
    else if (command == "StateReq" && m_services.stateRequest)
        m_services.stateRequest(payload);
    else
        return false;
    return true;
}

// Builds a grouped set, registers it under `name` and keeps it. The returned pointer is not the
// caller's to delete: m_groupSets owns the set. Null means that grouping or registering failed,
// and the set is then destroyed on return.
kelmora::GRset* COlbemApp::CreateGroupSet(const std::string& name, const std::string& source,
                                          const std::string& groups, const std::string& columns,
                                          const std::string& filter) {
    auto set = std::make_unique<kelmora::GRset>();
    // A set that does not group is never registered, so a later request may try again.
    if (!set->Group(source, groups, columns, filter))
        return nullptr;
    if (!kelmora::WRset::Register(set.get(), name))
        return nullptr;
    // Growing the vector moves the unique_ptrs and not the sets, so pointers handed out or
    // registered earlier stay valid.
    m_groupSets.push_back(std::move(set));
    return m_groupSets.back().get();
}

// --- SQL helpers ---

int COlbemApp::QuerySingleValue(const std::string& sql, std::string& out) const {
    // Succeeds just when the query yields a count of exactly one; with none or several the result
    // is 0 and `out` is not touched.
    kelmora::ARset rs;
    if (!rs.Open(sql.c_str()) || rs.GetCount() != 1)
        return 0;
    return rs.GetFieldValue(0, 0, out) ? 1 : 0;
}

// Appends the fields row by row to `list`, which is not cleared first. The result counts rows, not
// strings: 3 rows of 2 fields return 3 and add up to 6 strings. 0 stands both for a query that did
// not open and for one without rows.
int COlbemApp::QueryValueList(const std::string& sql, std::vector<std::string>& list) const {
    ZRset rs;
    rs.Open(0, sql, 0);
    if (!rs.IsOpen())
        return 0;
    int rows = 0;
    const int fields = rs.GetFieldCount();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        ++rows;
        for (int f = 0; f < fields; ++f) {
            platform::Variant v = rs.GetVariant(f);
            std::string text;
            // A value that does not convert leaves no gap in the list, so a string's position does
            // not always tell its row and field.
            if (VariantToString(v, text))
                list.push_back(text);
        }
    }
    return rows;
}

// --- dates and languages ---

void COlbemApp::GetServerDate(platform::OleDate& out) const {
    // The expected form is day, month, year at offsets 0, 3 and 6, with the year running to the
    // next blank or the end. "05.03.2024 10:15" has its blank at 10 and gives day 5, month 3, year
    // 2024. The separators themselves are not checked.
    const std::string text = m_services.serverDate ? m_services.serverDate() : std::string();
    const std::size_t blank = text.find(' ', 6);
    const int day = DigitsAt(text, 0, 2);
    const int month = DigitsAt(text, 3, 2);
    const std::size_t yearEnd = blank == std::string::npos ? text.size() : blank;
    const int year = yearEnd > 6 ? DigitsAt(text, 6, yearEnd - 6) : -1;
    // DigitsAt gives -1 for a part it cannot read, and a zero part is refused too. IsValid then
    // has the last word on the combination.
    if (day > 0 && month > 0 && year > 0) {
        const platform::OleDate date(year, month, day);
        if (date.IsValid()) {
            out = date;
            return;
        }
    }
    // No server date yet, or one that does not read as a date.
    out = Today();
}

int COlbemApp::GetRecentHeadlines(int count, std::vector<std::string>& out) {
    return m_services.recentHeadlines ? m_services.recentHeadlines(count, out) : 0;
}

// Like Today, but with the time of day kept.
void COlbemApp::GetLocalTime(platform::OleDate& out) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    out = platform::OleDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
}

// Text such as "first|second" carries two languages: the part after the first bar is kept for
// Arabic, the part before it otherwise. Text without a bar is left whole.
void COlbemApp::PickLanguagePart(std::string& text) const {
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos)
        return;
    text = IsArabic() ? text.substr(bar + 1) : text.substr(0, bar);
}

void COlbemApp::ApplySessionTimes(plintar::TradeDate& day, int session) const {
    // Session 0 takes the first entry; any other number takes the second, so the index stays
    // within these two.
    const TradingSession& s = m_tables.Sessions()[session == 0 ? 0 : 1];
    // Both times are shifted by the same offset before they reach the day; the seconds are set to
    // 0.
    const SessionTime open = ReferenceTables::LocalTime(s.open, m_timeZoneOffset);
    const SessionTime close = ReferenceTables::LocalTime(s.close, m_timeZoneOffset);
    day.SetOpenTime(open.hour, open.minute, 0);
    day.SetCloseTime(close.hour, close.minute, 0);
}

void COlbemApp::SetMarketHolidays(int marketId, const std::string& text) {
    // Stored before the callback, so that a listener reading the tables finds the new holidays.
    m_tables.SetMarketHolidays(marketId, text);
    if (m_services.holidaysChanged)
        m_services.holidaysChanged(marketId);
}

// --- commands, data lock, colours, styles and the owned windows ---

void COlbemApp::AddServiceCommands() {
    // Enabled for privileged users; nothing behind them yet.
    for (std::uint32_t id : {res::ID_USERS_MAINTAIN, res::ID_USERS_CONFIG}) {
        AddCommand(id, [] {});
        AddUpdate(id, [this](platform::gui::CmdUI& ui) { ui.Enable(HasAdminRights()); });
    }
    // The flag is flipped first and then passed on, so the callback gets the new state and the
    // check mark below agrees with it.
    AddCommand(res::ID_Menu, [this] {
        m_menuShown = !m_menuShown;
        if (m_services.applyMenuVisibility)
            m_services.applyMenuVisibility(m_menuShown);
    });
    AddUpdate(res::ID_Menu, [this](platform::gui::CmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_menuShown ? 1 : 0);
    });
    AddCommand(res::ID_FILE_VESK, [this] {
        if (!m_brokerText.empty() && m_services.showBrokerDialog)
            m_services.showBrokerDialog(m_brokerText);
    });
    AddUpdate(res::ID_FILE_VESK,
              [this](platform::gui::CmdUI& ui) { ui.Enable(!m_brokerText.empty()); });
    AddCommand(res::ID_REPORTS, [this] {
        if (m_services.showReports)
            m_services.showReports();
    });
}

// The lock does not nest: a second call while it is held returns at once, so one UnlockData
// releases it however many LockData calls came before.
void COlbemApp::LockData() {
    if (m_dataLocked)
        return;
    m_dataMutex.lock();
    m_dataLocked = true;
}

void COlbemApp::UnlockData() {
    if (!m_dataLocked)
        return;
    // Cleared while the mutex is still held, so the flag is already down when the next owner gets
    // in.
    m_dataLocked = false;
    m_dataMutex.unlock();
}

// An index outside the list gives 0, which is also what a stored colour of 0 gives.
std::uint32_t COlbemApp::GetDefaultColor(int index) const {
    return index >= 0 && index < int(m_listColors.size()) ? m_listColors[std::size_t(index)] : 0;
}

void COlbemApp::ChooseDefaultColor(int index) {
    if (index < 0 || index >= int(m_listColors.size()))
        return;
    platform::gui::ColorDialog dialog(m_listColors[std::size_t(index)]);
    dialog.CustomColors() = m_customColors;
    const int answer = dialog.DoModal();
    // The custom colours are taken back even when the dialog is cancelled; the chosen colour
    // itself needs IDOK.
    m_customColors = dialog.CustomColors();
    if (answer == platform::gui::IDOK)
        m_listColors[std::size_t(index)] = dialog.GetColor();
}

int COlbemApp::GetStyleNames(std::list<std::string>& out) const {
    std::list<std::string> names;
    m_styles.GetNames(names);
    SortStringList(names, out);
    return int(out.size());
}

THeme* COlbemApp::SelectStyle(const std::string& name) {
    // The name is remembered whatever the lookup returns.
    m_styleName = name;
    return m_styles.Find(name, false);
}

bool COlbemApp::GetLoginCapabilities(std::string& out) const {
    // The text is a comma-terminated list, so the comma belongs to the entry. Outside this mode it
    // is empty and the result false.
    out = IsQuarnixMode() ? "Oms," : "";
    return !out.empty();
}

int COlbemApp::IsBrokerLinkUp() const {
    return m_services.brokerLinkUp ? m_services.brokerLinkUp() : 0;
}

int COlbemApp::DisconnectBroker() const {
    return m_services.disconnectBroker ? m_services.disconnectBroker() : 0;
}

void COlbemApp::ShowOrderDialog(int side) {
    // Only the low byte of the side is passed on: 0x141 arrives as 0x41.
    if (m_services.showOrderDialog)
        m_services.showOrderDialog(side & 0xFF);
}

void COlbemApp::ReplaceChar(std::string& text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
}

// Sends the message to the children in z-order, then to those the z-order list does not hold.
// Their answers are dropped and the result is 0 in every case, also when the main window is no MDI
// frame.
int COlbemApp::BroadcastToMdiChildren(std::uint32_t msg, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    auto* frame = dynamic_cast<platform::gui::MDIFrameWnd*>(m_mainWindow);
    if (!frame)
        return 0;
    std::vector<platform::gui::MDIChildWnd*> children = frame->ChildrenInZOrder();
    for (platform::gui::MDIChildWnd* c : frame->MDIChildren())
        if (std::find(children.begin(), children.end(), c) == children.end())
            children.push_back(c);
    // A child may close on the message: each is looked up again before it gets it.
    for (platform::gui::MDIChildWnd* c : children) {
        const auto now = frame->MDIChildren();
        if (std::find(now.begin(), now.end(), c) != now.end())
            c->SendMessage(msg, wParam, lParam);
    }
    return 0;
}

// --- idle time, recent files, help ---

bool COlbemApp::OnIdle(int) {
    if (m_services.idleAdvises)
        m_services.idleAdvises();
    return false;
}

void COlbemApp::LoadRecentFiles() {
    m_recentFiles.clear();
    auto& store = platform::KeyStore::Default();
    // Empty or missing values are skipped and the list closes up: with File1 and File3 present,
    // two entries result.
    for (std::size_t i = 1; i <= kRecentFileCount; ++i) {
        auto v = store.GetString(platform::Hive::CurrentUser, kRecentFilesKey,
                                 "File" + std::to_string(i));
        if (v && !v->empty())
            m_recentFiles.push_back(*v);
    }
}

void COlbemApp::AddToRecentFileList(const std::string& path) {
    // The program's own files stay off the list whether or not a main frame lives.
    if (path.empty() || AppDocuments::IsSystemFile(path))
        return;
    if (const ToolkitServices* services = GetToolkitServices())
        if (services->IsSystemFile(path))
            return;
    // Removing the path first moves a known file to the front instead of listing it twice. The
    // comparison is exact, so another spelling of the same path counts as another file.
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > kRecentFileCount)
        m_recentFiles.resize(kRecentFileCount);
    auto& store = platform::KeyStore::Default();
    // Every slot is written, and those past the end are deleted; otherwise LoadRecentFiles would
    // bring back old names next time.
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        const std::string name = "File" + std::to_string(i + 1);
        if (i < m_recentFiles.size())
            store.SetString(platform::Hive::CurrentUser, kRecentFilesKey, name, m_recentFiles[i]);
        else
            store.DeleteValue(platform::Hive::CurrentUser, kRecentFilesKey, name);
    }
}

void COlbemApp::WinHelp(std::uintptr_t data, std::uint32_t command) {
    if (m_services.help)
        m_services.help(data, command);
}

} // namespace olbem
