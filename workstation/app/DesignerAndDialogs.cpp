/*
 * Connects the application, the main frame and the selection lists to the designer's objects and
 * to three dialogs by filling their callback slots. The callbacks run later, when a command or a
 * frame asks, and look up documents and designer objects afresh at each call, so none of them
 * keeps a pointer to one. The frame's slots and the name asker are reached without an application
 * object, so the uninstalling function has to empty them and drop the shared column dialog.
 */
#include "workstation/app/DesignerAndDialogs.h"

#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/views/ColumnAttribDlg.h"
#include "workstation/views/Designer.h"
#include "workstation/views/Reports.h"
#include "workstation/views/SelListView.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

// Made at its first use, without a parent; it lives until the views go.
std::unique_ptr<ColumnAttribDlg>& ColumnDialog() {
    static std::unique_ptr<ColumnAttribDlg> dialog;
    return dialog;
}

// The hidden designer document's frame; null when it was not opened.
pg::MDIChildWnd* DesignerFrame() {
    AppDocuments* docs = AppDocuments::Instance();
    TMultiDocTemplate* t = docs ? docs->FindTemplateByDocName("ConView") : nullptr;
    if (!t)
        return nullptr;
    const auto open = t->Documents();
    // The first document is enough: configurationView opens one only while the template has none.
    return open.empty() ? nullptr : AppDocuments::FrameOf(open.front());
}

} // namespace

void InstallDesignerAndDialogs(COlbemApp& app) {
    app.GetServices().configurationView = [] {
        AppDocuments* docs = AppDocuments::Instance();
        TMultiDocTemplate* t = docs ? docs->FindTemplateByDocName("ConView") : nullptr;
        if (t && t->Documents().empty())
            docs->Open(t, designer::kConfigurationFile, false);
        return true;
    };
    app.GetServices().showReports = [] {
        RepMan dlg;
        if (!dlg.Create())
            return;
        dlg.LoadReports();
        dlg.preview = [](const std::string& file) {
            if (AppDocuments* docs = AppDocuments::Instance())
                docs->PrintPreviewDocument(file);
        };
        dlg.DoModal();
    };
    // The selection windows' Change and Rename ask through the query-name dialog.
    SelListView::SetNameAsker([](SelListView::NameRequest& request) {
        QueryNameDlg dlg;
        dlg.caption = request.caption;
        dlg.nameLabel = request.nameLabel;
        dlg.queryLabel = request.queryLabel;
        dlg.name = request.name;
        dlg.query = request.query;
        // The request is written only after OK, so a cancelled dialog leaves the caller's name and
        // query as they were.
        if (dlg.DoModal() != pg::IDOK)
            return false;
        request.name = dlg.name;
        request.query = dlg.query;
        return true;
    });
    auto& f = CMainFrame::GetFrameServices();
    f.findBanner = [](const std::string& name) -> Banner* {
        // The cast rests on the kind passed to the search; a null result stays null through it.
        return static_cast<designer::Banner*>(designer::FindZObj(name, designer::kBanner));
    };
    f.designerButton = [](const std::string& name, CMainFrame::FrameServices::DesignerButton& out) {
        auto* b = static_cast<designer::Button*>(designer::FindZObj(name, designer::kButton));
        if (!b)
            return false;
        out.action = b->targetKind;
        out.target = b->targetName;
        // With an empty prompt and the name "Chart" the caption becomes "Chart"; a prompt, where
        // there is one, wins.
        out.caption = b->prompt.empty() ? b->name : b->prompt;
        return true;
    };
    f.viewFile = [](const std::string& name) {
        auto* v = designer::FindZObj(name, designer::kView);
        return v ? v->file : std::string();
    };
    f.columnDialog = [](CMainFrame&) -> pg::Window* {
        auto& dialog = ColumnDialog();
        if (!dialog) {
            const TablePickerSource* tables = ZorvView::GetServices().tables;
            if (!tables)
                return nullptr;
            dialog = std::make_unique<ColumnAttribDlg>(*tables);
            if (!dialog->Create()) {
                // A dialog whose window failed is dropped, so the next request starts again
                // instead of handing out a dialog without a window.
                dialog.reset();
                return nullptr;
            }
        }
        return dialog.get();
    };
    f.configurationFrame = [&app](CMainFrame&) -> pg::Window* {
        if (!app.HasAdminRights())
            return nullptr;
        pg::MDIChildWnd* frame = DesignerFrame();
        // The cast gives null for a missing frame and for one of another type alike; only a ZChild
        // is revealed, but whatever was found is returned.
        if (auto* designer = dynamic_cast<designer::ZChild*>(frame))
            designer->Reveal();
        return frame;
    };
}

void UninstallDesignerAndDialogs() {
    SelListView::SetNameAsker(nullptr);
    auto& f = CMainFrame::GetFrameServices();
    f.findBanner = nullptr;
    f.designerButton = nullptr;
    f.viewFile = nullptr;
    f.configurationFrame = nullptr;
    f.columnDialog = nullptr;
    // Destroys the dialog now rather than at program exit, and leaves the holder empty for a later
    // install.
    ColumnDialog().reset();
}

} // namespace olbem
