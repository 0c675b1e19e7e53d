#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Language.h"
#include "platform/gui/Resources.h"

namespace vantrel {

// Makes the layer load resources from the library's module (or its language set) for one
// operation: construct on the stack, Switch, load the dialog or menu, let it go. Switches
// nest, each restoring exactly the module it found. User-interface thread only.
class ResSwitch {
public:
    using Module = std::shared_ptr<platform::gui::ResourceModule>;

    // English: the library's own resources; Arabic: its language set, when one is set.
    static void SetLang(platform::Language language);
    static platform::Language GetLang();
    // Whether a host chose one (else English).
    static bool HasLang();
    // The library's language set ("VantrelResa" in the program folder, when the host has it).
    static void SetResa(Module module);
    static Module GetResa();
    // The library's own module (set at start-up).
    static void SetRese(Module module);
    static Module GetRese();

    ResSwitch();
    ~ResSwitch();
    ResSwitch(const ResSwitch&) = delete;
    ResSwitch& operator=(const ResSwitch&) = delete;

    void Switch();

private:
    Module m_saved;
    Module m_target;
};

// The number of one of the library's resource names (its menus, tool bar and commands); the
// layer knows its standard names by itself.
std::optional<int> LibraryResourceSymbol(std::string_view name);

// <program folder>/Vantrel.rsc and <program folder>/VantrelResa.rsc.
std::filesystem::path LibraryResourceFile();
std::filesystem::path LibraryLanguageFile();

// Loads the library's own resources, makes them its module and adds them to the layer's
// search list (once). False, with the reason, when the file cannot be read.
bool InstallLibraryResources(std::string* error = nullptr);
// The language set when its file exists (SetResa); false, leaving the library on its own
// resources, when it does not or cannot load.
bool LoadLanguageResources(std::string* error = nullptr);

} // namespace vantrel
