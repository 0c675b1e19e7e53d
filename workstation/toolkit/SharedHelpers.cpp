/*
 * Stateless helpers for text, dates, colours, settings values, resources and menus. Results come
 * back through reference parameters or as return values, and much of the work is handed to the
 * platform layer. Some functions form pairs that must stay in step: AppendNulSeparated builds what
 * SplitAtNul takes apart, and the registry read and write share one way of splitting a path.
 */
#include "workstation/toolkit/SharedHelpers.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "platform/core/KeyStore.h"
#include "platform/core/Text.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/PropDefs.h"

namespace olbem {

int GetProgramVersion(std::string& out) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", QEB_VERSION_NUMBER / 100.0);
    out = text;
    return 1;
}

// Units outside 2 to 6 give an empty string, not an error.
std::string IntervalName(int unit, platform::Language language) {
    const bool arabic = platform::IsArabic(language);
    switch (unit) {
    case 2:
        return arabic ? "ثانية" : "Second";
    case 3:
        return arabic ? "دقيقة" : "Minute";
    case 4:
        return arabic ? "ساعة" : "Hour";
    case 5:
        return arabic ? "يوم" : "Day";
    case 6:
        return arabic ? "أسبوع" : "Week";
    default:
        return {};
    }
}

int PackDate(const platform::OleDate& date) {
    // The day takes the low 5 bits and the month the next 4, so packed values sort in date order.
    // 15 March 2024 gives (2024 * 16 + 3) * 32 + 15 = 1036399.
    return (date.GetYear() * 16 + date.GetMonth()) * 32 + date.GetDay();
}

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
    // Without saturation the colour is grey and the hue doesn't matter.
    if (s == 0.0f) {
        r = g = b = v;
        return;
    }
    // The hue circle is cut into six sectors of 60 degrees; f is the position within one. Hue 90
    // with s = v = 1 gives sector 1, f = 0.5 and q = 0.5, hence r = 0.5, g = 1, b = 0.
    float sector = h / 60.0f;
    int i = static_cast<int>(sector);
    float f = sector - float(i);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        r = v, g = p, b = q;
        break;
    }
}

std::uint32_t HsvToColorRef(int hue, int saturation, int value) {
    float h = float(hue) * 360.0f / 240.0f, s = float(saturation) / 240.0f,
          v = float(value) / 240.0f;
    float r = 0, g = 0, b = 0;
    HsvToRgb(h, s, v, r, g, b);
    // Channels are truncated, not rounded: 0.5 becomes 127. Red goes into the lowest byte, so hue
    // 80 with saturation and value 240 (120 degrees, pure green) gives 0x00FF00.
    int ri = static_cast<int>(r * 255), gi = static_cast<int>(g * 255),
        bi = static_cast<int>(b * 255);
    return std::uint32_t(ri & 0xFF) | (std::uint32_t(gi & 0xFF) << 8) |
           (std::uint32_t(bi & 0xFF) << 16);
}

int HtmlEscape(std::string& text) {
    return platform::HtmlEscape(text);
}

// Lines lose trailing spaces, tabs, CRs and LFs, not VT or FF (the system's own set).
int ReadNextLine(const std::string& text, int& position, std::string& line) {
    constexpr std::string_view kTrailing = " \t\r\n";
    // Lines that are empty after trimming are skipped, and position carries the progress between
    // calls. For "a \n\nb" the first call gives "a" and position 3, the second gives "b" and
    // position 5, the third returns 0. A position equal to the size is still valid here and simply
    // finds nothing. On 0 the line keeps its old content.
    while (position >= 0 && std::size_t(position) <= text.size()) {
        std::size_t nl = text.find('\n', std::size_t(position));
        if (nl == std::string::npos) {
            std::string rest(platform::TrimCharsRight(
                std::string_view(text).substr(std::size_t(position)), kTrailing));
            position += int(text.size() - std::size_t(position));
            if (rest.empty())
                return 0;
            line = rest;
            return 1;
        }
        std::string piece(platform::TrimCharsRight(
            std::string_view(text).substr(std::size_t(position), nl - std::size_t(position)),
            kTrailing));
        position = int(nl + 1);
        if (!piece.empty()) {
            line = piece;
            return 1;
        }
    }
    return 0;
}

// Returns the whole buffer's new size with the separator counted: "ab" and "cd" give 5.
int AppendNulSeparated(std::string& buffer, const std::string& more) {
    buffer.push_back('\0');
    buffer += more;
    return int(buffer.size());
}

int SplitAtNul(std::string& buffer, std::string& tail) {
    std::size_t nul = buffer.find('\0');
    if (nul == std::string::npos)
        return 0;
    // The tail has to be copied before the buffer is cut. Only the first NUL splits, so later ones
    // stay in the tail. A result of 0 means either no NUL, with the tail left alone, or an empty
    // tail.
    tail = buffer.substr(nul + 1);
    buffer.resize(nul);
    return int(tail.size());
}

std::string GroupThousands(const std::string& number) {
    std::string t(platform::TrimBlanks(number));
    std::string fraction;
    if (std::size_t dot = t.find('.'); dot != std::string::npos) {
        fraction = t.substr(dot);
        t.resize(dot);
    }
    std::string out;
    std::size_t n = t.size();
    // The first group takes the digits left over from threes, and a sign counts as a character.
    // "-1234567.5" has 8 characters before the dot, so it starts with "-1" and becomes
    // "-1,234,567.5"; "-123456" starts with "-" alone and becomes "-123,456". For empty text, min
    // keeps the first group empty.
    std::size_t first = n % 3 == 0 ? 3 : n % 3;
    out = t.substr(0, std::min(first, n));
    for (std::size_t pos = first; pos < n; pos += 3) {
        // A comma only between digits: a leading sign gets none.
        if (platform::IsDigit(t[pos - 1]))
            out += ',';
        out += t.substr(pos, 3);
    }
    return out + fraction;
}

int VariantToString(platform::Variant& v, std::string& out) {
    if (v.IsEmpty() || v.IsNull()) {
        out.clear();
        return 0;
    }
    std::string text = v.ToString();
    // The caller's variant is itself turned into a string; an empty or null one is left as it was.
    v = platform::Variant(text);
    out = text;
    return 1;
}

// Appends to out without clearing it. Strings that compare equal keep their input order.
void SortStringList(const std::list<std::string>& in, std::list<std::string>& out) {
    std::vector<std::string> sorted(in.begin(), in.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return platform::CompareCp(a, b) < 0;
    });
    for (auto& s : sorted)
        out.push_back(std::move(s));
}

namespace {
// "A\B\C" gives the key baseKey\A\B and the name "C". Both "C" and "\C" stay directly under
// baseKey with the name "C".
void SplitRegistryPath(const std::string& baseKey, const std::string& path, std::string& key,
                       std::string& name) {
    std::size_t slash = path.rfind('\\');
    key = baseKey;
    if (slash != std::string::npos && slash > 0) {
        key += "\\" + path.substr(0, slash);
        name = path.substr(slash + 1);
    } else {
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
}
} // namespace

int ReadRegistryValue(const std::string& baseKey, const std::string& path, std::string& out) {
    std::string key, name;
    SplitRegistryPath(baseKey, path, key, name);
    // Values of any length read back (no fixed read buffer).
    auto v = platform::KeyStore::Default().GetString(platform::Hive::LocalMachine, key, name);
    // A missing value leaves out unchanged, so a caller can preset a default.
    if (!v)
        return 0;
    out = *v;
    return 1;
}

int WriteRegistryValue(const std::string& baseKey, const std::string& path,
                       const std::string& value) {
    std::string key, name;
    SplitRegistryPath(baseKey, path, key, name);
    return platform::KeyStore::Default().SetString(platform::Hive::LocalMachine, key, name, value)
               ? 1
               : 0;
}

int LoadHtmlResource(int id, std::string& out) {
    auto module = platform::gui::Resources::Current();
    if (!module)
        return 0;
    auto data = module->FindData("HTML", id);
    if (!data)
        return 0;
    // The text ends at the first NUL; anything after it in the resource is dropped.
    std::size_t nul = data->find('\0');
    out = nul == std::string::npos ? *data : data->substr(0, nul);
    return 1;
}

// Searches depth first and returns the first match. The parent serves only as a flag: null at the
// outer call keeps top-level commands from matching, while the recursion passes the current menu
// and so allows matches below. The returned menu still belongs to the tree.
platform::gui::Menu* FindMenuOfCommand(platform::gui::Menu* menu, std::uint32_t commandId,
                                       platform::gui::Menu* parent) {
    if (!menu)
        return nullptr;
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        const auto* item = menu->ItemAt(pos);
        // Separators and items that open a submenu never match, even when their id equals the
        // command.
        if (parent && !item->submenu && !(item->flags & platform::gui::MF_SEPARATOR) &&
            item->id == commandId)
            return menu;
        if (item->submenu)
            if (auto* hit = FindMenuOfCommand(item->submenu.get(), commandId, menu))
                return hit;
    }
    return nullptr;
}

int GetMenuText(const platform::gui::Menu& menu, std::uint32_t item, std::string& out,
                std::uint32_t flags) {
    out = menu.GetMenuString(item, flags);
    // The length is the one CharLength counts, which can differ from the byte size of out.
    return int(platform::CharLength(out));
}

} // namespace olbem
