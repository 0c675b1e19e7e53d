// The interface languages as tests walk them, and a readable trace of one.
#pragma once

#include <ostream>

#include "platform/core/Language.h"

namespace platform {

// Found by argument lookup: traces and failed comparisons name the language.
inline std::ostream& operator<<(std::ostream& out, Language language) {
    return out << (IsArabic(language) ? "Arabic" : "English");
}

} // namespace platform

namespace qebtest {

inline constexpr platform::Language kBothLanguages[] = {platform::Language::English,
                                                        platform::Language::Arabic};

// "en" or "ar", for the names of pictures.
constexpr const char* LanguageTag(platform::Language language) {
    return platform::IsArabic(language) ? "ar" : "en";
}

} // namespace qebtest
