#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/ToolkitServices.h"

// The set-up the window tests share: the application, the default palette, the program's
// resources and screenshots under build/shots.
namespace olbem::test {

inline void SetUpThemedWindows() {
    platform::gui::EnsureApplication();
    RegisterThemeSlots();
    if (!FindPalette("Theme 1")) {
        auto p = MakeDefaultPalette();
        RegisterPalette("Theme 1", p);
    }
    SetCurrentPalette(FindPalette("Theme 1"));
    if (!platform::gui::Resources::ProgramModule()) {
        std::string error;
        InstallProgramResources(&error);
    }
}

// The application, the theme's slots and the program's resources, as the program has them at
// start, for a window test whose pictures go to `shotsDir`.
inline void SetUpProgramWindows(const std::filesystem::path& shotsDir) {
    platform::gui::EnsureApplication();
    RegisterThemeSlots();
    ASSERT_TRUE(InstallProgramResources());
    std::filesystem::create_directories(shotsDir);
}

// The main window's services as a plain one answers: settings at their fallback, no rights,
// no system files, menus shown, workspace 0; a test overrides what it looks at.
struct DefaultToolkitServices : ToolkitServices {
    std::string GetSetting(const std::string&, const std::string& fallback) const override {
        return fallback;
    }
    bool HasAdminRights() const override { return false; }
    bool IsSystemFile(const std::string&) const override { return false; }
    bool ShowsMenus() const override { return true; }
    int CurrentWorkspace() const override { return 0; }
};

// A window that keeps the picker values it receives (wParam, lParam), in order.
struct PickerValueReceiver : platform::gui::Window {
    std::vector<std::pair<platform::gui::WPARAM, platform::gui::LPARAM>> values;
    PickerValueReceiver() {
        OnMessage(res::WmPickerValue, [this](platform::gui::WPARAM w, platform::gui::LPARAM l) {
            values.push_back({w, l});
            return platform::gui::LRESULT(0);
        });
    }
};

// The Arabic form of an English resource text of test dialogs: the language line read right to
// left, each dialog mirrored, each quoted caption put through `captions` (English, Arabic).
inline std::string
ArabicTemplate(std::string text, const std::vector<std::pair<std::string, std::string>>& captions) {
    const auto replace = [&text](const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replace("LANGUAGE english LTR", "LANGUAGE arabic RTL");
    for (const auto& [english, arabic] : captions)
        replace('"' + english + '"', '"' + arabic + '"');
    for (std::size_t at = text.find("\nDIALOG "); at != std::string::npos;
         at = text.find("\nDIALOG ", at + 1))
        text.insert(text.find('\n', at + 1), " RTL");
    return text;
}

inline std::string ShotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::current_path() / "shots";
    if (const char* d = std::getenv("QEB_SHOTS"))
        dir = d;
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint local,
                      Qt::MouseButton button = Qt::LeftButton) {
    Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                               : type == QEvent::MouseMove      ? Qt::MouseButtons()
                                                                : Qt::MouseButtons();
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The visible top-level window of that class, else null: a modal box or dialog read from
// inside its own loop.
template <class W> W* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<W*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// A left click, pressed and released at one point of the widget.
inline void ClickAt(QWidget* w, QPoint local) {
    SendMouse(w, QEvent::MouseButtonPress, local);
    SendMouse(w, QEvent::MouseButtonRelease, local);
}

inline void SendKey(QWidget* w, int key) {
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace olbem::test
