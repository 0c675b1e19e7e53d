#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Language.h"
#include "platform/gui/Resources.h"

// The workstation's resource modules: the English set "Olbem.rsc" (the program's module)
// and the Arabic set "Zorvania.rsc", both beside the program, under the same ids.
namespace olbem {

// The id of a resource symbol (the symbol list, then the class library's standard ids);
// nothing when unknown.
std::optional<int> ResolveResourceSymbol(std::string_view name);

// Loads one set; `error` says why when it fails.
std::shared_ptr<platform::gui::ResourceModule> LoadResourceSet(const std::filesystem::path& file,
                                                               std::string* error = nullptr);
// <program folder>/Olbem.rsc and <program folder>/Zorvania.rsc.
std::filesystem::path EnglishResourceFile();
std::filesystem::path ArabicResourceFile();

// Makes the English set the program's module. False (and `error`) when it cannot load.
bool InstallProgramResources(std::string* error = nullptr);
// The language switch: Arabic makes the Arabic set current (loaded once, kept), English
// makes the program's set current again. Windows created afterwards take the set's
// direction. False when the Arabic set cannot load (the interface stays as it was).
bool SwitchResourceLanguage(platform::Language language, std::string* error = nullptr);

// A caption that follows the interface language: the string of both sets as "English|Arabic",
// each half's first "%s" replaced by `argument`. A set without the string gives `english`
// (the Arabic half then falls back to the English one).
std::string TwoLanguageText(int id, const std::string& english, const std::string& argument = {});

} // namespace olbem
