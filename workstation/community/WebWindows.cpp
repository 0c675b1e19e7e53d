#include "workstation/community/WebWindows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include "platform/gui/MessageBox.h"
#include "workstation/toolkit/TMessage.h"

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

} // namespace

WebWindows* LoadedWeb() {
    return g_windows;
}

void ProvideWebWindows(WebWindows* windows) {
    g_windows = windows;
}

void SetWebFailureReporter(std::function<void(const std::string&)> reporter) {
    FailureReporter() = std::move(reporter);
}

void SetWebModulePath(std::string path) {
    ModulePath() = std::move(path);
}

std::string WebModulePath() {
    if (!ModulePath().empty())
        return ModulePath();
    // Never the library search path: only the copy beside the program is trusted.
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/libolbem-web.so"))
        .toStdString();
}

WebWindows* Web() {
    if (g_windows)
        return g_windows;
    const QString path = QString::fromStdString(WebModulePath());
    if (!QFileInfo::exists(path)) {
        Report(path.toStdString() + " is missing.");
        return nullptr;
    }
    // Kept loaded for the process: its windows and the web engine outlive any one caller.
    auto* module = new QLibrary(path);
    // Every symbol bound now, so a module that does not fit this program fails here and not
    // in the middle of a window.
    module->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module->load()) {
        Report(module->errorString().toStdString());
        delete module;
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
