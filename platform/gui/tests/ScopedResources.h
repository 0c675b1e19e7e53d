#pragma once

#include <memory>
#include <string>
#include <string_view>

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

} // namespace platform::gui::testing
