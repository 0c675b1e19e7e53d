/*
 * Implements the web windows' interface with the concrete browser, HTML pane and help pane
 * classes. A single static instance serves every caller, and it becomes known in two ways: it
 * registers itself during static initialization, and the exported function returns it to the
 * loader.
 */
#include <QWebChannel>

#include "workstation/community/HView.h"
#include "workstation/community/HelpPane.h"
#include "workstation/community/Surfer.h"
#include "workstation/community/WebWindows.h"

namespace olbem {

namespace {

class ModuleWindows final : public WebWindows {
public:
    platform::gui::View* NewBrowser(bool offTheRecord) override { return new Surfer(offTheRecord); }
    TMDIChildWnd* NewBrowserFrame() override { return new SurferFrm; }
    HView* NewHtmlPane(QWidget* parent, QObject* bridge) override {
        auto* pane = new HView(parent);
        pane->hide();
        // The bridge is registered before the initial update, so page scripts can find it as
        // "func" from the start.
        pane->Channel()->registerObject(QStringLiteral("func"), bridge);
        pane->OnInitialUpdate();
        return pane;
    }
    void RunScript(HView& pane, const QString& script,
                   std::function<void(const QVariant&)> done) override {
        pane.RunScript(script, std::move(done));
    }
    platform::gui::Window* NewHelpPane(const std::filesystem::path& folder, QWidget* parent,
                                       Card card) override {
        auto* pane = new HelpPane(folder, parent);
        pane->SetCard(std::move(card));
        return pane;
    }
    bool ShowHelpPage(platform::gui::Window& pane, const std::filesystem::path& page,
                      const std::string& fragment) override {
        // A window of another class casts to null and gives false instead of being used as a help
        // pane.
        auto* help = qobject_cast<HelpPane*>(&pane);
        return help && help->ShowPage(page, fragment);
    }
};

ModuleWindows g_windows;

// Linked straight into a program (the tests), the windows are there without a load.
[[maybe_unused]] const bool g_provided = (ProvideWebWindows(&g_windows), true);

} // namespace

} // namespace olbem

// C linkage keeps the name unmangled, because Web() resolves "olbem_web_windows" as a string; the
// visibility attribute exports it even from a build that hides symbols by default.
extern "C" __attribute__((visibility("default"))) olbem::WebWindows* olbem_web_windows() {
    return &olbem::g_windows;
}
