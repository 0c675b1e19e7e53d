#include "workstation/resources/OlbemResources.h"

#include <map>

#include "platform/core/SharedLibrary.h"

namespace olbem {

namespace {
struct Symbol {
    const char* name;
    int id;
};
const Symbol kSymbols[] = {
#include "workstation/resources/ResourceSymbolTable.inc"
};

// Ids of the class library that templates and menus name as well.
const Symbol kStandardIds[] = {
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"IDC_STATIC", -1},
    {"ID_FILE_NEW", 0xE100},
    {"ID_FILE_OPEN", 0xE101},
    {"ID_FILE_CLOSE", 0xE102},
    {"ID_FILE_SAVE", 0xE103},
    {"ID_FILE_SAVE_AS", 0xE104},
    {"ID_FILE_PRINT_SETUP", 0xE106},
    {"ID_FILE_PRINT", 0xE107},
    {"ID_FILE_PRINT_DIRECT", 0xE108},
    {"ID_FILE_PRINT_PREVIEW", 0xE109},
    {"ID_FILE_MRU_FILE1", 0xE110},
    {"ID_HELP", 0xE146},
    {"ID_APP_ABOUT", 0xE140},
    {"ID_APP_EXIT", 0xE141},
    {"ID_EDIT_COPY", 0xE122},
    {"ID_EDIT_CUT", 0xE123},
    {"ID_EDIT_PASTE", 0xE125},
    {"ID_WINDOW_CASCADE", 0xE131},
    {"ID_WINDOW_TILE_HORZ", 0xE132},
    {"ID_WINDOW_ARRANGE", 0xE130},
};

const std::map<std::string_view, int>& SymbolMap() {
    static const std::map<std::string_view, int> map = [] {
        std::map<std::string_view, int> m;
        for (const Symbol& s : kSymbols)
            m.emplace(s.name, s.id);
        for (const Symbol& s : kStandardIds)
            m.emplace(s.name, s.id);
        return m;
    }();
    return map;
}

std::shared_ptr<platform::gui::ResourceModule>& ArabicSet() {
    static std::shared_ptr<platform::gui::ResourceModule> set;
    return set;
}
} // namespace

std::optional<int> ResolveResourceSymbol(std::string_view name) {
    auto it = SymbolMap().find(name);
    if (it == SymbolMap().end())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<platform::gui::ResourceModule> LoadResourceSet(const std::filesystem::path& file,
                                                               std::string* error) {
    return platform::gui::ResourceModule::LoadFile(file, ResolveResourceSymbol, error);
}

std::filesystem::path EnglishResourceFile() {
    return platform::SharedLibrary::ProgramFolder() / "Olbem.rsc";
}
std::filesystem::path ArabicResourceFile() {
    return platform::SharedLibrary::ProgramFolder() / "Zorvania.rsc";
}

bool InstallProgramResources(std::string* error) {
    auto set = LoadResourceSet(EnglishResourceFile(), error);
    if (!set)
        return false;
    platform::gui::Resources::SetProgramModule(set);
    return true;
}

bool SwitchResourceLanguage(bool arabic, std::string* error) {
    if (!arabic) {
        platform::gui::Resources::SwitchLanguage(nullptr);
        return true;
    }
    if (!ArabicSet()) {
        ArabicSet() = LoadResourceSet(ArabicResourceFile(), error);
        if (!ArabicSet())
            return false;
    }
    platform::gui::Resources::SwitchLanguage(ArabicSet());
    return true;
}

} // namespace olbem
