#pragma once

#include <string>

namespace olbem {

// What the toolkit asks of the application and the main window. The shell implements it;
// tests fake it. Install one with SetToolkitServices before creating toolkit windows.
class ToolkitServices {
public:
    virtual ~ToolkitServices() = default;
    // A user setting as text, `fallback` when it is not set.
    virtual std::string GetSetting(const std::string& name, const std::string& fallback) const = 0;
    virtual bool HasAdminRights() const = 0;
    virtual bool IsSystemFile(const std::string& path) const = 0;
    // Whether the application shows a menu bar.
    virtual bool ShowsMenus() const = 0;
    // The main window's current workspace, 0 to 4.
    virtual int CurrentWorkspace() const = 0;
};

// Null until installed; the toolkit then falls back to defaults (no rights, menus shown,
// workspace 0).
ToolkitServices* GetToolkitServices();
void SetToolkitServices(ToolkitServices* services);

} // namespace olbem
