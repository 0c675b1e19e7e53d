#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Dde.h"
#include "platform/core/Language.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "platform/core/Variant.h"

namespace platform::gui {
class Menu;
}

// Free helpers shared across the workstation. Results are 1/0 unless stated.
namespace olbem {

// Version text for the login lines (the client identity is olbem::AppendClientId of the
// market wire, the form the login line sends).
// The program version as "%.2f" of (M*100 + B*10 + R) / 100 for version 0.M.B.R.
int GetProgramVersion(std::string& out);
std::string IntervalName(int unit, platform::Language language = platform::Language::English);
inline std::string DdeTopic(const std::string& a, const std::string& b) {
    return platform::dde::Topic(a, b);
}
inline int ParseDdeTopic(const std::string& topic, std::string& a, std::string& b) {
    return platform::dde::ParseTopic(topic, a, b);
}
// (year * 16 + month) * 32 + day.
int PackDate(const platform::OleDate& date);

// Colours: h in degrees 0-360, s and v in 0-1.
void HsvToRgb(float h, float s, float v, float& r, float& g, float& b);
// Inputs on the 0-240 scale of the colour dialog.
std::uint32_t HsvToColorRef(int hue, int saturation, int value);

// Texts.
int HtmlEscape(std::string& text);
using platform::SplitString;
int ReadNextLine(const std::string& text, int& position, std::string& line);
int AppendNulSeparated(std::string& buffer, const std::string& more);
int SplitAtNul(std::string& buffer, std::string& tail);
std::string GroupThousands(const std::string& number);
int VariantToString(platform::Variant& v, std::string& out);

// Collections.
void SortStringList(const std::list<std::string>& in, std::list<std::string>& out);
template <class Map> void DeleteMapObjects(Map& map) {
    for (auto& [key, object] : map) {
        delete object;
        object = nullptr;
    }
}

// The settings store: values under the local-machine hive at `baseKey`; a path with a
// backslash after its first character names a sub-key (the part before its last one).
int ReadRegistryValue(const std::string& baseKey, const std::string& path, std::string& out);
int WriteRegistryValue(const std::string& baseKey, const std::string& path,
                       const std::string& value);

// Resources and menus.
// The HTML page of that id from the current resource module only.
int LoadHtmlResource(int id, std::string& out);
// The submenu holding the command (never the top level itself), null when none.
platform::gui::Menu* FindMenuOfCommand(platform::gui::Menu* menu, std::uint32_t commandId,
                                       platform::gui::Menu* parent);
// The item's text (by command or MF_BYPOSITION) and its length; empty and 0 when none.
int GetMenuText(const platform::gui::Menu& menu, std::uint32_t item, std::string& out,
                std::uint32_t flags);

} // namespace olbem
