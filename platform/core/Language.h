#pragma once

namespace platform {

// The interface language. Stored files and the wire keep the old integer (0 English,
// 1 Arabic); convert at those edges only.
enum class Language { English, Arabic };

constexpr Language LanguageFromStored(int stored) noexcept {
    return stored == 1 ? Language::Arabic : Language::English;
}

constexpr int StoredLanguage(Language language) noexcept {
    return language == Language::Arabic ? 1 : 0;
}

constexpr bool IsArabic(Language language) noexcept {
    return language == Language::Arabic;
}

} // namespace platform
