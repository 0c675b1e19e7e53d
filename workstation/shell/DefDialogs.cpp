/*
 * Lets the user edit entries of a settings table through a property sheet. Each page's constructor
 * ties its members to setting names, and DoDataExchange moves values between those members and the
 * controls. The table itself is reached only in DefDialogs::WindowProc, which answers
 * WmGetProperty and WmSetProperty messages carrying a PropBinding. Names whose write fails gather
 * in m_failed, and OnApplied reports them in one message. DefPage holds the shared control
 * exchange and decides which user changes mark a page modified.
 */
#include "workstation/shell/DefDialogs.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/PropDefs.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// WM_COMMAND packs two values in its wParam: the notification code in the high word and the
// control id in the low word. For 0x00010064 the code is 1 and the id 100.
std::uint32_t CommandCode(pg::WPARAM w) {
    return std::uint32_t((w >> 16) & 0xFFFF);
}

int CommandId(pg::WPARAM w) {
    return int(w & 0xFFFF);
}

// The controls whose change marks each page modified (the others change it silently).
const std::vector<int>& MarkingControls(int templateId) {
    // The lists are static because callers get a reference, which must stay valid after the call
    // returns.
    static const std::vector<int> vesk = {res::IDC_DEF_VESK_FIXED, res::IDC_DEF_VESK_ALL,
                                          res::IDC_DEF_VESK_BUY_ONLY, res::IDC_DEF_VESK_SELL_ONLY};
    static const std::vector<int> graph = {res::IDC_DEF_GRAPH_HORIZONTAL,
                                           res::IDC_DEF_GRAPH_VERTICAL};
    static const std::vector<int> misc = {
        res::IDC_PROP_MISC_ARABIC_START, res::IDC_PROP_MISC_TIME_ZONE,
        res::IDC_PROP_MISC_USER_NAME,    res::IDC_PROP_MISC_DEFAULT,
        res::IDC_PROP_MISC_OTHER,        res::IDC_PROP_MISC_AUTO_LOGIN,
        res::IDC_PROP_MISC_COUNT,        res::IDC_PROP_MISC_IGNORE_CLUB_PROFILE};
    static const std::vector<int> pos = {res::IDC_DEF_POS_PER_ROW};
    static const std::vector<int> none;
    switch (templateId) {
    case res::IDD_DEF_VESK:
        return vesk;
    case res::IDD_DEF_GRAPH:
        return graph;
    case res::IDD_PROP_MISC:
        return misc;
    case res::IDD_DEF_POS:
        return pos;
    // The watch page's template ends up here, so none of its controls marks the page through
    // DefPage::WindowProc.
    default:
        return none;
    }
}

} // namespace

// ---- DefPage ----

DefPage::DefPage(int templateId) : GPropPage(templateId) {}

bool DefPage::OnInitDialog() {
    // Filling an edit can raise EN_CHANGE, which WindowProc would take for a change by the user.
    // The flag holds that off until the base class has filled the controls.
    m_loading = true;
    const bool result = GPropPage::OnInitDialog();
    m_loading = false;
    SetModified(false);
    return result;
}

bool DefPage::OnSetActive() {
    // The mark is never taken back, so a page shown once goes through the full OnApply on every
    // later OK or Apply.
    m_opened = true;
    return GPropPage::OnSetActive();
}

bool DefPage::OnApply() {
    // A page the user never saw keeps what the table holds.
    if (!m_opened)
        return pg::PropertyPage::OnApply();
    // Reads the controls into the members through DoDataExchange(true). A refused value ends the
    // apply here, before GPropPage::OnApply runs.
    if (!UpdateData(true))
        return false;
    return GPropPage::OnApply();
}

// Any nonzero member shows as a tick, and saving stores the button's state as it is read. The
// pages bring their flags to 0 or 1 in SaveToMembers.
void DefPage::ExchangeCheck(int id, int& member, bool save) {
    if (save)
        member = IsDlgButtonChecked(id);
    else
        CheckDlgButton(id, member ? 1 : 0);
}

void DefPage::ExchangeText(int id, std::string& member, bool save) {
    if (save)
        member = GetDlgItemText(id);
    else
        SetDlgItemText(id, member);
}

// Loading does not check the range: with limits 1 to 5 a stored 9 is shown as 9 and refused only
// on saving. After a refusal the member keeps its former value.
bool DefPage::ExchangeNumber(int id, int& member, int min, int max, bool save) {
    if (!save) {
        SetDlgItemText(id, std::to_string(member));
        return true;
    }
    // Blanks around the number are dropped first, so " 4 " passes. The whole remaining text must
    // have been read as a number: "3x" has size 2 but only its first character counts, so it is
    // refused, as is an empty field.
    const std::string text(platform::TrimBlanks(GetDlgItemText(id)));
    std::size_t used = 0;
    const int value = platform::ReadLong(text, &used);
    if (text.empty() || used != text.size() || value < min || value > max) {
        if (QWidget* w = GetDlgItem(id))
            w->setFocus();
        char message[96];
        std::snprintf(message, sizeof message, "Please enter an integer between %d and %d.", min,
                      max);
        // Going through the sheet lets a function set with SetTell receive the refusal. The
        // message box serves a page whose parent is not this sheet.
        if (auto* sheet = dynamic_cast<DefDialogs*>(parentWidget()))
            sheet->Tell(message);
        else
            ThemedMessageBox(message, pg::MB_OK | pg::MB_ICONEXCLAMATION);
        return false;
    }
    member = value;
    return true;
}

void DefPage::ExchangeRadio(const std::vector<int>& ids, int& member, bool save) {
    if (save) {
        // Starts from "none chosen". With three ids and the second button checked, the loop leaves
        // 1.
        member = -1;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (IsDlgButtonChecked(ids[i]))
                member = int(i);
        return;
    }
    // Each button is set or cleared, so a member of -1, or one past the end of the list, leaves
    // the whole group unchecked.
    for (std::size_t i = 0; i < ids.size(); ++i)
        CheckDlgButton(ids[i], member == int(i) ? 1 : 0);
}

pg::LRESULT DefPage::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg == pg::WM_COMMAND) {
        const int id = CommandId(w);
        // STN_CLICKED and BN_CLICKED are both 0 in Win32, so a button click passes the swatch test
        // too, and the id has to tell them apart.
        const std::uint32_t code = CommandCode(w);
        // A click on a colour swatch picks its colour (PickColor ignores other controls).
        if (code == STN_CLICKED)
            PickColor(id);
        const auto& marking = MarkingControls(TemplateId());
        if (!m_loading && (code == BN_CLICKED || code == EN_CHANGE) &&
            std::find(marking.begin(), marking.end(), id) != marking.end())
            SetModified(true);
    }
    return GPropPage::WindowProc(msg, w, l);
}

// ---- the pages ----

DefVesk::DefVesk() : DefPage(res::IDD_DEF_VESK) {
    // The strings are the keys the sheet hands to the settings table. Changing one cuts the page
    // off from the value stored under the old key.
    BindColor("VeskBuyCol", buy, res::IDC_DEF_VESK_BUY_COLOR);
    BindColor("VeskSellCol", sell, res::IDC_DEF_VESK_SELL_COLOR);
    BindInt("VeskFixedCol", fixed);
    BindInt("VeskSameDayTicked", sameDay);
    BindInt("VeskOrderTypes", orderTypes);
    BindInt("VeskNoMarketOrders", noMarketOrders);
    BindInt("VeskUsePKI", pki);
}

bool DefVesk::DoDataExchange(bool save) {
    ExchangeCheck(res::IDC_DEF_VESK_FIXED, fixed, save);
    ExchangeCheck(res::IDC_DEF_VESK_SAME_DAY_TICKED, sameDay, save);
    // The order of the ids is the stored value: 0 for all, 1 for buy only, 2 for sell only.
    // Reordering the list would change the meaning of settings already saved.
    ExchangeRadio({res::IDC_DEF_VESK_ALL, res::IDC_DEF_VESK_BUY_ONLY, res::IDC_DEF_VESK_SELL_ONLY},
                  orderTypes, save);
    ExchangeCheck(res::IDC_DEF_VESK_NO_MARKET_ORDERS, noMarketOrders, save);
    ExchangeCheck(res::IDC_DEF_VESK_USE_PKI, pki, save);
    return true;
}

void DefVesk::SaveToMembers() {
    // Only the flags are brought to 0 or 1. orderTypes is left out because it is a position in a
    // radio group, where 2 and -1 have meanings of their own.
    for (int* v : {&fixed, &sameDay, &noMarketOrders, &pki})
        *v = *v ? 1 : 0;
}

DefGraph::DefGraph() : DefPage(res::IDD_DEF_GRAPH) {
    BindColor("GraphPriceBgCol", price, res::IDC_DEF_GRAPH_PRICE_BACK);
    BindColor("GraphVolumeBgCol", volume, res::IDC_DEF_GRAPH_VOLUME_BACK);
    BindColor("GraphAxisFgCol", axis, res::IDC_DEF_GRAPH_AXIS);
    static constexpr int penControls[] = {res::IDC_DEF_GRAPH_PEN_1, res::IDC_DEF_GRAPH_PEN_2,
                                          res::IDC_DEF_GRAPH_PEN_3, res::IDC_DEF_GRAPH_PEN_4,
                                          res::IDC_DEF_GRAPH_PEN_5, res::IDC_DEF_GRAPH_PEN_6,
                                          res::IDC_DEF_GRAPH_PEN_7, res::IDC_DEF_GRAPH_PEN_8};
    // Setting names count from 0 and the controls from 1: GraphPenCol0 belongs to
    // IDC_DEF_GRAPH_PEN_1 and GraphPenCol7 to IDC_DEF_GRAPH_PEN_8.
    for (int i = 0; i < 8; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "GraphPenCol%d", i);
        BindColor(name, pens[std::size_t(i)], penControls[i]);
    }
    BindInt("GraphGridHorz", horizontal);
    BindInt("GraphGridVert", vertical);
}

bool DefGraph::DoDataExchange(bool save) {
    ExchangeCheck(res::IDC_DEF_GRAPH_HORIZONTAL, horizontal, save);
    ExchangeCheck(res::IDC_DEF_GRAPH_VERTICAL, vertical, save);
    return true;
}

void DefGraph::SaveToMembers() {
    // Keeps the lowest bit only, so 1 stays 1 and 2 becomes 0.
    horizontal &= 1;
    vertical &= 1;
}

PropMisc::PropMisc() : DefPage(res::IDD_PROP_MISC) {
    // choice, otherProfile and nameEdits are not bound to settings. LoadFromMembers derives them
    // from profile and names, and SaveToMembers folds them back.
    BindInt("ArabicStart", arabicStart);
    BindString("TimeZone", timeZone);
    BindString("DefaultProfile", profile);
    BindInt("AutoLogin", autoLogin);
    BindInt("WS_Count", count);
    BindString("WS_Names", names);
    BindInt("IgnoreClubProfile", ignoreClub);
}

bool PropMisc::DoDataExchange(bool save) {
    ExchangeCheck(res::IDC_PROP_MISC_ARABIC_START, arabicStart, save);
    ExchangeText(res::IDC_PROP_MISC_TIME_ZONE, timeZone, save);
    ExchangeRadio(
        {res::IDC_PROP_MISC_USER_NAME, res::IDC_PROP_MISC_DEFAULT, res::IDC_PROP_MISC_OTHER},
        choice, save);
    ExchangeText(res::IDC_PROP_MISC_PROFILE, otherProfile, save);
    ExchangeCheck(res::IDC_PROP_MISC_AUTO_LOGIN, autoLogin, save);
    ExchangeCheck(res::IDC_PROP_MISC_IGNORE_CLUB_PROFILE, ignoreClub, save);
    for (std::size_t i = 0; i < nameEdits.size(); ++i)
        ExchangeText(kNameControls[i], nameEdits[i], save);
    if (!save) {
        // The edit for another profile's name shows only while the third radio button, position 2,
        // is the choice.
        if (QWidget* edit = GetDlgItem(res::IDC_PROP_MISC_PROFILE))
            edit->setVisible(choice == 2);
        ExchangeNumber(res::IDC_PROP_MISC_COUNT, count, 1, 5, false);
        return true;
    }
    // Exchanged last, so when the count is refused the other members already hold what the
    // controls show.
    return ExchangeNumber(res::IDC_PROP_MISC_COUNT, count, 1, 5, true);
}

void PropMisc::LoadFromMembers() {
    choice = -1;
    otherProfile.clear();
    if (!profile.empty()) {
        if (profile[0] == '>') {
            // A leading '>' marks a radio position instead of a profile name: ">1" selects the
            // second button. An empty profile leaves choice at -1, with no button checked.
            choice = int(platform::ReadLong(std::string_view(profile).substr(1)));
        } else {
            choice = 2;
            otherProfile = profile;
        }
    }
    // Empty names keep their places: the third name is workspace 2's.
    const std::vector<std::string> parts = platform::SplitKeepingEmpty(names, '|');
    // "A||C" gives "A", "", "C", "", "". Parts beyond the fifth are dropped.
    for (std::size_t i = 0; i < nameEdits.size(); ++i)
        nameEdits[i] = i < parts.size() ? parts[i] : std::string();
}

void PropMisc::SaveToMembers() {
    // The reverse of LoadFromMembers: position 0 is stored as ">0", and position 2 stores the
    // typed name itself. With no button chosen, profile keeps what it held.
    if (choice == 2)
        profile = otherProfile;
    else if (choice >= 0)
        profile = ">" + std::to_string(choice);
    // Each name is followed by a bar, the last one included, so five names always give five bars:
    // "A", "", "C", "", "" becomes "A||C|||". Loading ignores the empty sixth part.
    names.clear();
    for (const std::string& n : nameEdits)
        names += n + "|";
    arabicStart &= 1;
    autoLogin &= 1;
    ignoreClub &= 1;
    if (autoLogin && onAutoLogin)
        onAutoLogin();
}

// Shows or hides the profile edit at the moment of the click. The clicked id is used because
// choice still holds the old position until the controls are next read.
pg::LRESULT PropMisc::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg == pg::WM_COMMAND && CommandCode(w) == BN_CLICKED) {
        const int id = CommandId(w);
        if (id == res::IDC_PROP_MISC_USER_NAME || id == res::IDC_PROP_MISC_DEFAULT ||
            id == res::IDC_PROP_MISC_OTHER)
            if (QWidget* edit = GetDlgItem(res::IDC_PROP_MISC_PROFILE))
                edit->setVisible(id == res::IDC_PROP_MISC_OTHER);
    }
    return DefPage::WindowProc(msg, w, l);
}

DefPos::DefPos() : DefPage(res::IDD_DEF_POS) {
    // The two arrays run in parallel: a name and the control at the same index form one binding,
    // so "PosColBg" goes with IDC_DEF_POS_FILL. Entries must be moved in both together.
    const char* names[] = {"PosColAsk", "PosColBid",   "PosColPrice",
                           "PosColBg",  "PosColRange", "PosColPen"};
    static constexpr int controls[] = {res::IDC_DEF_POS_ASK,   res::IDC_DEF_POS_BID,
                                       res::IDC_DEF_POS_PRICE, res::IDC_DEF_POS_FILL,
                                       res::IDC_DEF_POS_RANGE, res::IDC_DEF_POS_PEN};
    for (int i = 0; i < 6; ++i)
        BindColor(names[i], colours[std::size_t(i)], controls[i]);
    BindInt("PosPerRow", perRow);
}

bool DefPos::DoDataExchange(bool save) {
    return ExchangeNumber(res::IDC_DEF_POS_PER_ROW, perRow, 1, 6, save);
}

DefWatch::DefWatch() : DefPage(res::IDD_DEF_WATCH) {
    BindInt("WatchAllTrades", allTrades);
    BindInt("MarketByPrice", marketByPrice);
}

bool DefWatch::DoDataExchange(bool save) {
    ExchangeCheck(res::IDC_DEF_WATCH_ALL_TRADES, allTrades, save);
    ExchangeCheck(res::IDC_DEF_WATCH_MARKET_BY_PRICE, marketByPrice, save);
    return true;
}

void DefWatch::SaveToMembers() {
    allTrades = allTrades ? 1 : 0;
    marketByPrice = marketByPrice ? 1 : 0;
}

pg::LRESULT DefWatch::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    const pg::LRESULT result = DefPage::WindowProc(msg, w, l);
    // The two streams exclude each other: ticking one clears the other at once.
    if (msg == pg::WM_COMMAND && CommandCode(w) == BN_CLICKED) {
        const int id = CommandId(w);
        // Only a box that is now ticked clears its partner. Unticking leaves the other alone, so
        // both may be off.
        if ((id == res::IDC_DEF_WATCH_ALL_TRADES || id == res::IDC_DEF_WATCH_MARKET_BY_PRICE) &&
            IsDlgButtonChecked(id))
            CheckDlgButton(id == res::IDC_DEF_WATCH_ALL_TRADES ? res::IDC_DEF_WATCH_MARKET_BY_PRICE
                                                               : res::IDC_DEF_WATCH_ALL_TRADES,
                           0);
    }
    return result;
}

// ---- the sheet ----

DefDialogs::DefDialogs(PropDefs* set, QWidget* parent)
    : pg::PropertySheet(pg::Resources::LoadStringOr(res::IDS_DEFAULTS_CAPTION, "Defaults"), parent),
      m_set(set), m_vesk(std::make_unique<DefVesk>()), m_graph(std::make_unique<DefGraph>()),
      m_misc(std::make_unique<PropMisc>()), m_pos(std::make_unique<DefPos>()),
      m_watch(std::make_unique<DefWatch>()) {
    // The unique_ptr members own the pages and the sheet gets plain pointers. The members are
    // destroyed before the PropertySheet base, so the pages are already gone when the base's
    // destructor runs.
    for (DefPage* page : std::initializer_list<DefPage*>{m_vesk.get(), m_graph.get(), m_misc.get(),
                                                         m_pos.get(), m_watch.get()})
        AddPage(page);
}

DefDialogs::~DefDialogs() = default;

void DefDialogs::Tell(const std::string& text) const {
    if (m_tell)
        m_tell(text);
    else
        ThemedMessageBox(text, pg::MB_OK | pg::MB_ICONEXCLAMATION);
}

void DefDialogs::OnApplied() {
    ReportFailedWrites();
}

void DefDialogs::ReportFailedWrites() {
    if (m_failed.empty())
        return;
    std::string text = "These settings could not be saved:";
    for (const std::string& name : m_failed)
        text += "\n" + name;
    // Emptied before telling, so the same names are not reported again and a callback that looks
    // at FailedWrites finds an empty list.
    m_failed.clear();
    Tell(text);
}

pg::LRESULT DefDialogs::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg != WmSetProperty && msg != WmGetProperty)
        return pg::PropertySheet::WindowProc(msg, w, l);
    // The LPARAM is a pointer to the binding. Its type picks the value: 0 for text, 1 for an
    // integer, 2 for a colour. A binding whose matching pointer is null is passed over.
    auto* b = reinterpret_cast<PropBinding*>(l);
    if (!m_set || !b)
        return 0;
    if (msg == WmGetProperty) {
        if (b->type == 0 && b->text)
            m_set->GetString(b->name, *b->text);
        else if (b->type == 1 && b->integer)
            m_set->GetInt(b->name, *b->integer);
        else if (b->type == 2 && b->colour)
            m_set->GetHex(b->name, *b->colour);
        return 0;
    }
    // Starts as success, so a binding that fits none of the branches is not counted as a failed
    // write.
    int written = 1;
    if (b->type == 0 && b->text)
        written = m_set->SetString(b->name, *b->text);
    else if (b->type == 1 && b->integer)
        written = m_set->SetInt(b->name, *b->integer);
    else if (b->type == 2 && b->colour)
        written = m_set->SetHex(b->name, std::uint32_t(*b->colour));
    // A setting the table does not have is no failure; one it could not store is.
    if (!written && m_set->Find(b->name))
        m_failed.push_back(b->name);
    // The result is 0 whether or not the write succeeded, so a refusal is visible only through
    // m_failed.
    return 0;
}

} // namespace olbem
