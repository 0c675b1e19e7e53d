#pragma once

#include <QApplication>
#include <QStyleFactory>

#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/TPalette.h"

// What the widget benches start from: the offscreen platform unless the environment names
// one, and the look the program starts with.
namespace bench {

inline void EnsureOffscreenApp() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::gui::EnsureApplication();
}

// The Fusion style and the default palette, current as "Theme 1".
inline void UseDefaultTheme() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    olbem::RegisterThemeSlots();
    if (!olbem::FindPalette("Theme 1")) {
        auto palette = olbem::MakeDefaultPalette();
        olbem::RegisterPalette("Theme 1", palette);
    }
    olbem::SetCurrentPalette(olbem::FindPalette("Theme 1"));
}

// Both of the above, the theme set once per program.
inline void EnsureThemedApp() {
    EnsureOffscreenApp();
    static const bool themed = [] {
        UseDefaultTheme();
        return true;
    }();
    static_cast<void>(themed);
}

} // namespace bench
