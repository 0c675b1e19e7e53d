// The help pages name the main menu's commands by their path and keys; each path they give
// is the menu's own, in each language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/Menu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;
using Path = std::vector<std::string>;

// Strips spaces only, not tabs or line breaks. The early return covers empty and all-space text,
// where substr would otherwise throw on a start of npos.
std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// "&Chart...\tCtrl+G" is "Chart" with the keys "Ctrl+G".
void Collect(const platform::gui::Menu& menu, Path at,
             std::set<std::pair<Path, std::string>>& out) {
    // Only items without a submenu are recorded; a submenu just adds its name to the path of what
    // lies below it. Since at is a copy, siblings never see each other's names.
    for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        const auto* item = menu.ItemAt(pos);
        std::string text = item->text;
        std::string keys;
        if (const auto tab = text.find('\t'); tab != std::string::npos) {
            keys = text.substr(tab + 1);
            text.erase(tab);
        }
        std::erase(text, '&');
        // Mentions strips no dots, so a page has to write such a command without its ellipsis to
        // match.
        while (!text.empty() && text.back() == '.')
            text.pop_back();
        Path path = at;
        path.push_back(text);
        if (item->submenu)
            Collect(*item->submenu, path, out);
        else
            out.emplace(path, keys);
    }
}

// Returns at least one part, the whole text when by does not occur, and an empty part between
// adjacent separators. The separator must not be empty, or the search would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Each "A > B > C (keys)" of the page, as the paths it may be read as: the text before the
// first '>' ends in the top menu's name, of one or more words.
std::vector<std::pair<std::vector<Path>, std::string>> Mentions(const std::string& html) {
    // Tags turn into line breaks, so a path and its keys count only when they stand in one run of
    // text. In "<b>File &gt; New</b> (Ctrl+N)" the tag cuts the path off and the mention is
    // skipped.
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "\n");
    text = std::regex_replace(text, std::regex("&gt;"), ">");
    std::vector<std::pair<std::vector<Path>, std::string>> out;
    // Matches a bracket that opens with a modifier or a function key and captures its inside, so
    // "(Ctrl+G)" gives "Ctrl+G".
    const std::regex keys(R"(\(((?:Ctrl|Shift|Alt|F[0-9])[^)]*)\))");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), keys); m != std::sregex_iterator();
         ++m) {
        const std::size_t start = std::size_t(m->position());
        // Without an earlier line break rfind gives npos, and npos + 1 wraps to 0, so the text is
        // then taken from its very start.
        const std::size_t line = text.rfind('\n', start);
        const std::string before = text.substr(line + 1, start - line - 1);
        std::vector<std::string> segments = Split(before, " > ");
        if (segments.size() < 2)
            continue;
        std::vector<Path> readings;
        // Runs from the last segment but one down to the first, as the sentence may hold an
        // earlier '>' that is not part of this path. "choose View > Chart > Zoom" is read as
        // "Chart > Zoom", "choose View > Chart > Zoom" and "View > Chart > Zoom".
        for (std::size_t first = segments.size() - 1; first-- > 0;) {
            Path rest;
            for (std::size_t i = first + 1; i < segments.size(); ++i)
                rest.push_back(Trimmed(segments[i]));
            const std::vector<std::string> words = Split(segments[first], " ");
            // Drops one more leading word on each turn, so prose before the menu's name falls away
            // while names of several words are still tried whole.
            for (std::size_t w = 0; w < words.size(); ++w) {
                std::string top;
                for (std::size_t i = w; i < words.size(); ++i)
                    top += (top.empty() ? "" : " ") + words[i];
                Path path{Trimmed(top)};
                path.insert(path.end(), rest.begin(), rest.end());
                readings.push_back(path);
            }
        }
        out.emplace_back(readings, (*m)[1].str());
    }
    return out;
}

std::string Join(const Path& p) {
    std::string s;
    for (const auto& part : p)
        s += (s.empty() ? "" : " > ") + part;
    return s;
}

TEST(HelpMenuPaths, EveryPathAPageNamesWithItsKeysIsTheMainMenus) {
    platform::gui::EnsureApplication();
    ASSERT_TRUE(InstallProgramResources());
    const fs::path help = fs::path(QEB_SOURCE_DIR) / "workstation" / "resources" / "help";
    struct Language {
        platform::Language language;
        fs::path pages;
    };
    for (const Language& l : {Language{platform::Language::English, help},
                              Language{platform::Language::Arabic, help / "ar"}}) {
        // The switch has to come before LoadMenu, so that the menu is loaded in the language of
        // the pages it is compared with.
        ASSERT_TRUE(SwitchResourceLanguage(l.language));
        const auto menu = platform::gui::Resources::LoadMenu(res::IDR_MAINFRAME);
        ASSERT_TRUE(menu);
        std::set<std::pair<Path, std::string>> items;
        Collect(*menu, {}, items);
        int mentions = 0;
        // The iterator does not enter subfolders, so the English pass leaves the pages in "ar" to
        // the Arabic one.
        for (const auto& entry : fs::directory_iterator(l.pages)) {
            if (entry.path().extension() != ".htm")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream page;
            page << in.rdbuf();
            for (const auto& [readings, keys] : Mentions(page.str())) {
                ++mentions;
                // One matching reading is enough, but its path and keys must belong to the same
                // menu item. Mentions gives at least one reading per entry, so front() below has
                // something to print.
                const bool found =
                    std::any_of(readings.begin(), readings.end(), [&, &k = keys](const Path& p) {
                        return items.count({p, k}) > 0;
                    });
                EXPECT_TRUE(found) << entry.path().filename() << ": " << Join(readings.front())
                                   << " (" << keys << ")";
            }
        }
        // Without this, pages that yielded no mentions at all would let the test pass unchecked.
        EXPECT_GT(mentions, 5); // the pages were read
    }
    // The resource language outlives this test, so English is put back for whatever runs next in
    // the same process.
    SwitchResourceLanguage(platform::Language::English);
}

} // namespace
} // namespace olbem
