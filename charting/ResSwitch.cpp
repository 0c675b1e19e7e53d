/*
 * Chooses which resource module texts are loaded from, according to the language set for the
 * process. One shared state holds the language and two modules, and a ResSwitch object makes the
 * matching module current for a scope and puts the former one back at its end. The main module is
 * installed while static objects are initialised; the language module is loaded by a separate
 * call.
 */
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"

#include "series/PGraph.h"

#include "platform/core/SharedLibrary.h"

namespace vantrel {

namespace {

struct SwitchState {
    platform::Language language = platform::Language::English;
    ResSwitch::Module resa;
    ResSwitch::Module rese;
    bool installed = false;
    // Tells a language that was set from the English default, which the language field alone can't
    // show.
    bool languageGiven = false;
};

// Built on first use, so it already exists when the initialiser at the end of the file installs
// the resources, before main runs.
SwitchState& State() {
    static SwitchState state;
    return state;
}

} // namespace

// The language is stored before rs is constructed because the constructor reads it. The title form
// is read once here, so a module set afterwards affects it only at the next SetLang.
void ResSwitch::SetLang(platform::Language language) {
    State().language = language;
    State().languageGiven = true;
    // Indicator titles made from now on read in the language.
    ResSwitch rs;
    rs.Switch();
    plintar::SetDerivedTitleForm(
        platform::gui::Resources::LoadStringOr(res::IDS_DERIVED_TITLE, "%1 Of %2"));
}
platform::Language ResSwitch::GetLang() {
    return State().language;
}
bool ResSwitch::HasLang() {
    return State().languageGiven;
}
void ResSwitch::SetResa(Module module) {
    State().resa = std::move(module);
}
ResSwitch::Module ResSwitch::GetResa() {
    return State().resa;
}
void ResSwitch::SetRese(Module module) {
    State().rese = std::move(module);
}
ResSwitch::Module ResSwitch::GetRese() {
    return State().rese;
}

// Only picks the target; nothing changes until Switch. Arabic without its module falls back to the
// main one, and with neither module the target is the current one, making Switch a change to the
// same module.
ResSwitch::ResSwitch() : m_saved(platform::gui::Resources::Current()) {
    const SwitchState& s = State();
    if (platform::IsArabic(s.language) && s.resa)
        m_target = s.resa;
    else if (s.rese)
        m_target = s.rese;
    else
        m_target = m_saved;
}

// Restores even when Switch was never called, so nested objects must end in reverse order of
// construction, as scopes do.
ResSwitch::~ResSwitch() {
    platform::gui::Resources::SetCurrent(m_saved);
}

void ResSwitch::Switch() {
    platform::gui::Resources::SetCurrent(m_target);
}

std::optional<int> LibraryResourceSymbol(std::string_view name) {
    struct Symbol {
        std::string_view name;
        int id;
    };
    static constexpr Symbol kSymbols[] = {
#include "charting/resources/ResourceSymbolTable.inc"
    };
    for (const Symbol& s : kSymbols)
        if (s.name == name)
            return s.id;
    return std::nullopt;
}

std::filesystem::path LibraryResourceFile() {
    return platform::SharedLibrary::ProgramFolder() / "Vantrel.rsc";
}
std::filesystem::path LibraryLanguageFile() {
    return platform::SharedLibrary::ProgramFolder() / "VantrelResa.rsc";
}

namespace {

// One of the library's resource files, under the name the layer lists it by.
ResSwitch::Module LoadLibraryModule(const std::filesystem::path& file, const char* name,
                                    std::string* error) {
    ResSwitch::Module module =
        platform::gui::ResourceModule::LoadFile(file, &LibraryResourceSymbol, error);
    if (module)
        module->SetName(name);
    return module;
}

} // namespace

bool InstallLibraryResources(std::string* error) {
    // The flag is set only on success: a failed call can be repeated, while a later call doesn't
    // add the module twice.
    SwitchState& s = State();
    if (s.installed)
        return true;
    ResSwitch::Module module = LoadLibraryModule(LibraryResourceFile(), "Vantrel", error);
    if (!module)
        return false;
    // Must come before the move below, which leaves module empty.
    platform::gui::Resources::AddModule(module);
    s.rese = std::move(module);
    s.installed = true;
    return true;
}

bool LoadLanguageResources(std::string* error) {
    std::error_code ec;
    // A missing file returns false with error untouched, unlike a failed load. Passing ec keeps a
    // file system error from throwing; it counts as missing.
    if (!std::filesystem::exists(LibraryLanguageFile(), ec))
        return false;
    ResSwitch::Module module = LoadLibraryModule(LibraryLanguageFile(), "VantrelResa", error);
    if (!module)
        return false;
    // This module isn't added to the search list here; it is reached through a ResSwitch when the
    // language is Arabic.
    ResSwitch::SetResa(std::move(module));
    return true;
}

} // namespace vantrel

namespace {
// Loading the library joins its resources to the layer's search list.
[[maybe_unused]] const bool g_installedAtLoad = vantrel::InstallLibraryResources();
} // namespace
