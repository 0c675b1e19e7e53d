#include "workstation/community/WebWindows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramModule.h"
#include "workstation/toolkit/TMessage.h"

// Exported by Qt's GUI library, with no public header; the web engine sets it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace olbem {

namespace {

WebWindows* g_windows = nullptr;

std::string& ModulePath() {
    static std::string path;
    return path;
}

std::function<void(const std::string&)>& FailureReporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

void Report(const std::string& why) {
    const std::string text = "The web windows cannot be opened: " + why;
    if (FailureReporter())
        FailureReporter()(text);
    else
        ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONEXCLAMATION);
}

QOpenGLContext* g_shareContext = nullptr;

void DropShareContext() {
    if (QOpenGLContext::globalShareContext() == g_shareContext)
        qt_gl_set_global_share_context(nullptr);
    delete g_shareContext;
    g_shareContext = nullptr;
}

} // namespace

void ShareGraphicsContexts() {
    if (QOpenGLContext::globalShareContext())
        return;
    // As the application object makes it at start when asked to (Qt::AA_ShareOpenGLContexts,
    // which now would only draw a warning): a context that fails to be made is still set, and
    // the web engine then draws without the graphics card.
    g_shareContext = new QOpenGLContext;
    g_shareContext->create();
    qt_gl_set_global_share_context(g_shareContext);
    qAddPostRoutine(DropShareContext);
}

WebWindows* LoadedWeb() {
    return g_windows;
}

void ProvideWebWindows(WebWindows* windows) {
    g_windows = windows;
}

void SetWebFailureReporter(std::function<void(const std::string&)> reporter) {
    FailureReporter() = std::move(reporter);
}

bool HasWebFailureReporter() {
    return bool(FailureReporter());
}

void SetWebModulePath(std::string path) {
    ModulePath() = std::move(path);
}

bool HasWebModulePath() {
    return !ModulePath().empty();
}

std::string WebModulePath() {
    return platform::gui::ModuleFile(ModulePath(), "libolbem-web.so");
}

WebWindows* Web() {
    if (g_windows)
        return g_windows;
    const QString path = QString::fromStdString(WebModulePath());
    if (!QFileInfo::exists(path)) {
        Report(path.toStdString() + " is missing.");
        return nullptr;
    }
    // The web engine checks for the shared context as its library loads.
    ShareGraphicsContexts();
    std::string error;
    // Kept loaded for the process: its windows and the web engine outlive any one caller.
    QLibrary* module = platform::gui::LoadModule(path, error).release();
    if (!module) {
        Report(error);
        return nullptr;
    }
    using Entry = WebWindows* (*)();
    auto entry = reinterpret_cast<Entry>(module->resolve("olbem_web_windows"));
    WebWindows* windows = entry ? entry() : nullptr;
    if (!windows) {
        Report(path.toStdString() + " is not the web module of this program.");
        module->unload();
        delete module;
        return nullptr;
    }
    g_windows = windows;
    return g_windows;
}

} // namespace olbem
