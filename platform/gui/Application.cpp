/*
 * Keeps one process-wide pointer to the application object, cleared only by the object it names.
 */
#include "platform/gui/Application.h"

namespace platform::gui {

namespace {
Application* g_app = nullptr;
}

Application::Application() {
    g_app = this;
}

Application::~Application() {
    if (g_app == this)
        g_app = nullptr;
}

Application* Application::Instance() {
    return g_app;
}

} // namespace platform::gui
