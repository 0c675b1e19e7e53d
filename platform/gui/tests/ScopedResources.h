#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/gui/Resources.h"

namespace platform::gui::testing {

// A resource text parsed and loaded for the scope, and taken away again however the test ends;
// false, with the parser's error, when the text does not parse.
class ScopedResources {
public:
    explicit ScopedResources(std::string_view text, const ResourceModule::Resolver& symbols = {}) {
        m_module = ResourceModule::Parse(text, symbols, &error);
        if (m_module)
            Resources::AddModule(m_module);
    }
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;
    ~ScopedResources() {
        if (m_module)
            Resources::RemoveModule(m_module);
    }
    explicit operator bool() const { return m_module != nullptr; }
    const std::shared_ptr<ResourceModule>& Module() const { return m_module; }
    std::string error;

private:
    std::shared_ptr<ResourceModule> m_module;
};

// The module of a resource text the test builds; a failed parse fails the test with the
// parser's error and gives null.
inline std::shared_ptr<ResourceModule> ParseOrFail(std::string_view text) {
    std::string error;
    auto m = ResourceModule::Parse(text, nullptr, &error);
    EXPECT_TRUE(m) << error;
    return m;
}

// A resolver of the few symbol names a test's resource text uses; any other is unknown.
inline ResourceModule::Resolver SymbolsOf(std::map<std::string, int, std::less<>> names) {
    return [names = std::move(names)](std::string_view name) -> std::optional<int> {
        auto it = names.find(name);
        if (it == names.end())
            return std::nullopt;
        return it->second;
    };
}

} // namespace platform::gui::testing
