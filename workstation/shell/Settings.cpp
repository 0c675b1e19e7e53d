/*
 * Turns a fixed table of names, kinds and default values into a property set and gives access to
 * it by name. The AppSettings constructor adds the defaults and then reads the key store into the
 * same set, so the defaults cannot overwrite what the store holds. Later reads and writes go to
 * that one set, which AppSettings owns. Starting in Arabic is a setting too, but it is acted on at
 * most once per AppSettings object.
 */
#include "workstation/shell/Settings.h"

#include <cstdint>

namespace olbem {

namespace {

enum class Kind { Text, Int, Color };

// `kind` decides which value field counts: `text` is null for the Int and Color entries, and
// `number` is 0 and unread for the Text ones.
struct Entry {
    const char* name;
    Kind kind;
    const char* text;     // Text entries
    std::uint32_t number; // Int and Color entries
};

// Colours are COLORREF numbers (0x00BBGGRR).
constexpr Entry kEntries[] = {
    {"ArabicStart", Kind::Text, "0", 0},
    {"AutoLogin", Kind::Text, "0", 0},
    {"DefaultUserID", Kind::Text, "", 0},
    {"DefaultPassword", Kind::Text, "", 0},
    {"HiliteNumUp", Kind::Color, nullptr, 0xFFFF00},
    {"HiliteNumDown", Kind::Color, nullptr, 0x0000FF},
    {"HiliteAlpha", Kind::Color, nullptr, 0x808080},
    {"DefaultProfile", Kind::Text, ">0", 0},
    {"IgnoreClubProfile", Kind::Text, "0", 0},
    {"TimeZone", Kind::Text, "*", 0},
    {"ClientWeb", Kind::Text, "http://www.zorvan.net/client", 0},
    {"VeskBuyCol", Kind::Color, nullptr, 0xF0C090},
    {"VeskSellCol", Kind::Color, nullptr, 0x9090E0},
    {"VeskFixedCol", Kind::Int, nullptr, 0},
    {"VeskSameDayTicked", Kind::Int, nullptr, 1},
    {"VeskOrderTypes", Kind::Int, nullptr, 0},
    {"VeskNoMarketOrders", Kind::Int, nullptr, 0},
    {"VeskUsePKI", Kind::Int, nullptr, 0},
    {"GraphPriceBgCol", Kind::Color, nullptr, 0xC0C0FF},
    {"GraphVolumeBgCol", Kind::Color, nullptr, 0xFFFFC0},
    {"GraphPenCol0", Kind::Color, nullptr, 0xFF0000},
    {"GraphPenCol1", Kind::Color, nullptr, 0x0000FF},
    {"GraphPenCol2", Kind::Color, nullptr, 0x00FF00},
    {"GraphPenCol3", Kind::Color, nullptr, 0xFFFF00},
    {"GraphPenCol4", Kind::Color, nullptr, 0xFF00FF},
    {"GraphPenCol5", Kind::Color, nullptr, 0x00FFFF},
    {"GraphPenCol6", Kind::Color, nullptr, 0x000000},
    {"GraphPenCol7", Kind::Color, nullptr, 0x808080},
    {"GraphGridHorz", Kind::Int, nullptr, 1},
    {"GraphGridVert", Kind::Int, nullptr, 1},
    {"GraphAxisFgCol", Kind::Color, nullptr, 0xFF0000},
    {"PosColAsk", Kind::Color, nullptr, 0xFF0000},
    {"PosColBid", Kind::Color, nullptr, 0x00FF00},
    {"PosColPrice", Kind::Color, nullptr, 0x0000FF},
    {"PosColBg", Kind::Color, nullptr, 0xA0F0F0},
    {"PosColRange", Kind::Color, nullptr, 0xC0C0C0},
    {"PosColPen", Kind::Color, nullptr, 0x000000},
    {"PosPerRow", Kind::Int, nullptr, 4},
    {"MS_Path", Kind::Text, "c:\\Qeb_ms", 0},
    {"MS_Daily", Kind::Text, "Daily", 0},
    {"MS_RealTime", Kind::Text, "RealTime", 0},
    {"MS_Com", Kind::Text, "5782", 0},
    {"WatchAllTrades", Kind::Int, nullptr, 1},
    {"MarketByPrice", Kind::Int, nullptr, 0},
    {"WS_Count", Kind::Int, nullptr, 5},
    {"WS_Names", Kind::Text, "", 0},
    {"Graph_Template", Kind::Text, "", 0},
    // The local database's login, once built in.
    {"LocalDbUser", Kind::Text, "Admin", 0},
    {"LocalDbPassword", Kind::Text, "", 0},
};

} // namespace

void AddSettingDefaults(PropDefs& set) {
    for (const Entry& e : kEntries) {
        switch (e.kind) {
        case Kind::Text:
            set.Add(PropDef::FromString(e.name, 0, e.text, 0));
            break;
        case Kind::Int:
            // The Int entries in the table run from 0 to 5, so the cast loses nothing.
            set.Add(PropDef::FromInt(e.name, 0, int(e.number), 0));
            break;
        case Kind::Color:
            // The low byte is red: HiliteNumDown's 0x0000FF goes in as pure red, GraphPenCol0's
            // 0xFF0000 as pure blue.
            set.Add(PropDef::FromColor(e.name, 0, e.number, 0));
            break;
        }
    }
}

AppSettings::AppSettings() : m_set(std::make_unique<PropDefs>()) {
    AddSettingDefaults(*m_set);
    m_set->LoadFromRegistry(kSettingsKey);
}

// The result is 1 for an unknown name too, so a caller that must cope with one fills `out` with
// its fallback beforehand, as ApplyArabicStart does.
int AppSettings::GetSetting(const std::string& name, std::string& out) const {
    if (const PropDef* d = m_set->Find(name))
        out = d->m_value;
    return 1;
}

int AppSettings::SetSetting(const std::string& name, const std::string& value) {
    return m_set->SetString(name, value);
}

bool AppSettings::ApplyArabicStart(const std::function<void()>& switchLanguage) {
    if (!m_arabicStartPending)
        return false;
    // Cleared before the setting is read and the callback runs, so a call made from inside
    // `switchLanguage` returns false, and a setting of 0 uses up the one chance as well.
    m_arabicStartPending = false;
    std::string text = "0";
    GetSetting("ArabicStart", text);
    if (AtoI(text) == 0)
        return false;
    // An empty function is skipped, since calling one throws; the result is true all the same.
    if (switchLanguage)
        switchLanguage();
    return true;
}

} // namespace olbem
