#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <QString>
#include <QVariant>

class QObject;
class QWidget;

namespace platform::gui {
class View;
class Window;
} // namespace platform::gui

// The windows that show web pages. They live in a module of their own, loaded when the first
// of them opens, so that the program starts without the web engine.
namespace olbem {

class HView;
class TMDIChildWnd;

class WebWindows {
public:
    virtual ~WebWindows() = default;
    // The browser's view and frame.
    virtual platform::gui::View* NewBrowser(bool offTheRecord) = 0;
    virtual TMDIChildWnd* NewBrowserFrame() = 0;
    // An HTML dialog's pane, hidden, with the bridge on its channel as "func", showing
    // about:blank.
    virtual HView* NewHtmlPane(QWidget* parent, QObject* bridge) = 0;
    virtual void RunScript(HView& pane, const QString& script,
                           std::function<void(const QVariant&)> done) = 0;
    using Card = std::function<void(int action, const std::string& name)>;
    virtual platform::gui::Window* NewHelpPane(const std::filesystem::path& folder, QWidget* parent,
                                               Card card) = 0;
    virtual bool ShowHelpPage(platform::gui::Window& pane, const std::filesystem::path& page,
                              const std::string& fragment) = 0;
};

// The module's windows, loaded on the first call from the program's own folder; null when the
// module cannot be loaded (the user is told in a message box).
WebWindows* Web();
// Null unless loaded already; never tries.
WebWindows* LoadedWeb();
// The windows of a module loaded or linked in; the module gives its own at load.
void ProvideWebWindows(WebWindows* windows);
// Where the module is looked for: beside the program unless set (empty sets it back).
std::string WebModulePath();
void SetWebModulePath(std::string path);
bool HasWebModulePath();
// The graphics context the web engine shares with the windows, made before the module loads and
// not at start: making it takes longer than showing the first window.
void ShareGraphicsContexts();
// Where a failure to load is told; the themed message box unless set.
void SetWebFailureReporter(std::function<void(const std::string& why)> reporter);
bool HasWebFailureReporter();

} // namespace olbem
