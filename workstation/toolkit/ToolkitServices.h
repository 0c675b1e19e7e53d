#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gui/Messages.h"

namespace olbem {

// A designer button of a banner (one of the user's tool bars): its command and image.
class Button {
public:
    virtual ~Button() = default;
    // Below 1 until the button has been given a command.
    virtual int CommandId() const = 0;
    virtual void SetCommandId(int id) = 0;
    // The button's image; a null image when it has none.
    virtual QImage LoadImage() = 0;
    // The designer's name of the button; empty for a button that has none.
    virtual std::string Name() const { return {}; }
};

// A designer banner: its buttons in order (the banner owns them).
class Banner {
public:
    virtual ~Banner() = default;
    virtual std::vector<Button*> Buttons() const = 0;
    virtual std::string Name() const { return {}; }
    // The rebar it goes into when it is added as a band (0 top, 1 left, 2 bottom, 3 right).
    virtual int RebarIndex() const { return 0; }
};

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
    // A message sent to the main window (tool-bar commands, band menus, the theme editor);
    // its answer, 0 without a main window.
    virtual platform::gui::LRESULT SendToMainWindow(std::uint32_t msg, platform::gui::WPARAM w,
                                                    platform::gui::LPARAM l) {
        return 0;
    }
};

// Null until installed; the toolkit then falls back to defaults (no rights, menus shown,
// workspace 0).
ToolkitServices* GetToolkitServices();
void SetToolkitServices(ToolkitServices* services);

} // namespace olbem
