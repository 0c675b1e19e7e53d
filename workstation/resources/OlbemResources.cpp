/*
 * Turns resource names into ids, loads the English and Arabic resource sets, and moves the
 * interface between them. Both sets are read through LoadResourceSet, which hands
 * ResolveResourceSymbol to the file reader so that names are looked up in one map merged from
 * three tables. The English set becomes the program's module. The Arabic one sits in a static slot
 * that SwitchResourceLanguage and TwoLanguageText share, so whichever needs it first loads it for
 * both.
 */
#include "workstation/resources/OlbemResources.h"

#include <map>

#include "platform/core/SharedLibrary.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/resources/ResourceSymbolTable.h"

namespace olbem {

namespace {
using Symbol = ResourceSymbol;

struct Row {
    const char* name;
    int id;
    const char* kind;
};
// Every row, for the control, string and cursor names that the run-time table leaves out.
const Row kRows[] = {
#include "workstation/resources/ResourceSymbolRows.inc"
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
    {"ID_FILE_NEW", res::ID_FILE_NEW},
    {"ID_FILE_OPEN", res::ID_FILE_OPEN},
    {"ID_FILE_CLOSE", res::ID_FILE_CLOSE},
    {"ID_FILE_SAVE", res::ID_FILE_SAVE},
    {"ID_FILE_SAVE_AS", res::ID_FILE_SAVE_AS},
    {"ID_FILE_PRINT_SETUP", res::ID_FILE_PRINT_SETUP},
    {"ID_FILE_PRINT", res::ID_FILE_PRINT},
    {"ID_FILE_PRINT_DIRECT", res::ID_FILE_PRINT_DIRECT},
    {"ID_FILE_PRINT_PREVIEW", res::ID_FILE_PRINT_PREVIEW},
    {"ID_FILE_MRU_FILE1", res::ID_FILE_MRU_FILE1},
    {"ID_HELP", res::ID_HELP},
    {"ID_APP_ABOUT", res::ID_APP_ABOUT},
    {"ID_APP_EXIT", res::ID_APP_EXIT},
    {"ID_EDIT_COPY", res::ID_EDIT_COPY},
    {"ID_EDIT_CUT", res::ID_EDIT_CUT},
    {"ID_EDIT_PASTE", res::ID_EDIT_PASTE},
    {"ID_WINDOW_CASCADE", res::ID_WINDOW_CASCADE},
    {"ID_WINDOW_TILE_HORZ", res::ID_WINDOW_TILE_HORZ},
    {"ID_WINDOW_ARRANGE", res::ID_WINDOW_ARRANGE},
    {"ID_VIEW_SMALLICON", res::ID_VIEW_SMALLICON},
    {"ID_VIEW_LARGEICON", res::ID_VIEW_LARGEICON},
    {"ID_VIEW_LIST", res::ID_VIEW_LIST},
    {"ID_VIEW_DETAILS", res::ID_VIEW_DETAILS},
    {"ID_VIEW_LINEUP", res::ID_VIEW_LINEUP},
};

// Built on the first lookup and unchanged afterwards. The keys are views of the names in the
// static tables, so no text is copied. emplace keeps an entry that is already there, so the order
// of the loops is the precedence: symbol table, standard ids, then rows.
const std::map<std::string_view, int>& SymbolMap() {
    static const std::map<std::string_view, int> map = [] {
        std::map<std::string_view, int> m;
        for (const Symbol& s : kResourceSymbols)
            m.emplace(s.name, s.id);
        for (const Symbol& s : kStandardIds)
            m.emplace(s.name, s.id);
        // Rows of other kinds, such as chartcommand, are passed over, so a name that only such a
        // row holds stays unknown.
        for (const Row& r : kRows)
            if (const std::string_view kind = r.kind;
                kind == "control" || kind == "string" || kind == "cursor")
                m.emplace(r.name, r.id);
        return m;
    }();
    return map;
}

// Returned by reference so that callers can fill it. A failed load leaves it empty, and the next
// caller that needs it tries again.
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

// On failure SetProgramModule is not reached, so a module set earlier stays in place.
bool InstallProgramResources(std::string* error) {
    auto set = LoadResourceSet(EnglishResourceFile(), error);
    if (!set)
        return false;
    platform::gui::Resources::SetProgramModule(set);
    return true;
}

bool SwitchResourceLanguage(platform::Language language, std::string* error) {
    // The Arabic set stays in its slot here, so a later switch back to it reads no file.
    if (!platform::IsArabic(language)) {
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

std::string TwoLanguageText(int id, const std::string& english, const std::string& argument) {
    auto fill = [&argument](std::string text) {
        // Only the first "%s" is replaced, and the argument itself is not searched: "All Trades of
        // %s" with COMI gives "All Trades of COMI".
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, argument);
        return text;
    };
    std::string en = english;
    if (auto program = platform::gui::Resources::ProgramModule())
        en = program->FindString(id).value_or(english);
    // No error is asked for: without the Arabic set the caption is still made, with the English
    // text in both halves.
    if (!ArabicSet())
        ArabicSet() = LoadResourceSet(ArabicResourceFile());
    const std::string ar = ArabicSet() ? ArabicSet()->FindString(id).value_or(en) : en;
    return fill(en) + "|" + fill(ar);
}

} // namespace olbem
