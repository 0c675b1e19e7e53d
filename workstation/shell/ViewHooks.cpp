/*
 * Fills the callback slots through which the application object and the main frame reach the
 * designer and the reports. InstallViewHooks stores the callbacks and they run later, when a
 * caller needs a banner, a button, a view's file, the configuration window or the report dialog.
 * Most look up the current AppDocuments or designer object at each call, so they hold for whatever
 * is open at that time.
 */
#include "workstation/shell/ViewHooks.h"

#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/views/Designer.h"
#include "workstation/views/Reports.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

// The hidden designer document's frame; null when it was not opened.
pg::MDIChildWnd* DesignerFrame() {
    AppDocuments* docs = AppDocuments::Instance();
    TMultiDocTemplate* t = docs ? docs->FindTemplateByDocName("ConView") : nullptr;
    if (!t)
        return nullptr;
    const auto open = t->Documents();
    return open.empty() ? nullptr : AppDocuments::FrameOf(open.front());
}

} // namespace

void InstallViewHooks(COlbemApp& app) {
    app.GetHooks().configurationView = [] {
        AppDocuments* docs = AppDocuments::Instance();
        TMultiDocTemplate* t = docs ? docs->FindTemplateByDocName("ConView") : nullptr;
        // Opened just when the template has no document yet, so repeated calls do not make a
        // second one.
        if (t && t->Documents().empty())
            docs->Open(t, designer::kConfigurationFile, false);
        return true;
    };
    app.GetHooks().showReports = [] {
        RepMan dlg;
        if (!dlg.Create())
            return;
        dlg.LoadReports();
        // Set before DoModal, since the dialog can ask for a preview only while it runs.
        dlg.preview = [](const std::string& file) {
            if (AppDocuments* docs = AppDocuments::Instance())
                docs->PrintPreviewDocument(file);
        };
        dlg.DoModal();
    };
    auto& f = CMainFrame::GetFactories();
    f.findBanner = [](const std::string& name) -> Banner* {
        // The cast is unchecked: the kind passed to the search must match the type cast to. A null
        // result passes through.
        return static_cast<designer::Banner*>(designer::FindZObj(name, designer::kBanner));
    };
    f.designerButton = [](const std::string& name, CMainFrame::Factories::DesignerButton& out) {
        auto* b = static_cast<designer::Button*>(designer::FindZObj(name, designer::kButton));
        // When the name is unknown, out is left untouched.
        if (!b)
            return false;
        out.action = b->targetKind;
        out.target = b->targetName;
        out.caption = b->prompt.empty() ? b->name : b->prompt;
        return true;
    };
    f.viewFile = [](const std::string& name) {
        auto* v = designer::FindZObj(name, designer::kView);
        return v ? v->file : std::string();
    };
    // The result is null without administrator rights or while the designer document is not open;
    // this callback does not open it.
    f.configurationFrame = [&app](CMainFrame&) -> pg::Window* {
        if (!app.HasAdminRights())
            return nullptr;
        pg::MDIChildWnd* frame = DesignerFrame();
        if (frame) {
            frame->ShowChild(true);
            frame->MDIActivate();
        }
        return frame;
    };
}

// The main frame's slots are emptied because configurationFrame refers to the application object
// and must not be called after it is gone. The hooks kept in the application object itself stay
// set.
void UninstallViewHooks() {
    auto& f = CMainFrame::GetFactories();
    f.findBanner = nullptr;
    f.designerButton = nullptr;
    f.viewFile = nullptr;
    f.configurationFrame = nullptr;
}

} // namespace olbem
