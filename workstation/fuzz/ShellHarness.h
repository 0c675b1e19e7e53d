#pragma once
// The least of the shell a workspace reader needs: the application, its documents with the
// program's own templates and windows (grids, split and selection windows, the tree, position
// and trades views), and a main frame, in a data root of the process's own. The seeds and the
// fuzzer share it, so the seeds are what the program's writer writes of those windows.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>

#include "platform/core/PathMap.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/View.h"
#include "workstation/fuzz/FuzzApp.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/shell/tests/ShownMainFrame.h"
#include "workstation/toolkit/TPalette.h"

namespace olbem::fuzz {

class Shell {
public:
    Shell() {
        StartApplication();
        root = StartDataRoot();
        RegisterThemeSlots();
        if (!InstallProgramResources())
            std::abort();
        app = std::make_unique<COlbemApp>();
        frame = test::ShownMainFrame(*app, 900, 700);
        docs = AppDocuments::Install(*app);
        for (const auto& t : docs->Templates())
            templates.push_back(t.get());
        workspace = docs->Workspaces();
        auto& h = workspace->GetServices();
        h.message = [](const std::string&, const std::string&, std::uint32_t) {};
        h.selectTheme = [](int) {};
        h.chooseFile = [](bool) { return std::string(); };
    }
    ~Shell() {
        CloseAll();
        AppDocuments::Uninstall();
    }

    // A new window of the kind, placed as a user left it.
    platform::gui::Document* Open(const std::string& docName) {
        platform::gui::Document* doc = docs->OpenByDocName(docName, true);
        if (!doc)
            return nullptr;
        if (platform::gui::MDIChildWnd* f = AppDocuments::FrameOf(doc)) {
            platform::gui::WindowPlacement wp;
            wp.normalPosition = QRect(10 + 20 * int(Documents().size()), 20, 300, 200);
            wp.showCmd = platform::gui::SW_SHOWNORMAL;
            f->SetWindowPlacement(wp);
        }
        return doc;
    }
    std::vector<platform::gui::Document*> Documents() const {
        std::vector<platform::gui::Document*> out;
        for (TMultiDocTemplate* t : templates)
            for (platform::gui::Document* d : t->Documents())
                out.push_back(d);
        return out;
    }
    void CloseAll() {
        for (platform::gui::Document* d : Documents())
            if (platform::gui::MDIChildWnd* f = AppDocuments::FrameOf(d))
                delete (f->SubWindow() ? static_cast<QWidget*>(f->SubWindow())
                                       : static_cast<QWidget*>(f));
        for (TMultiDocTemplate* t : templates)
            for (platform::gui::Document* d : std::vector(t->Documents()))
                t->CloseDocument(d);
        // What the reads posted and the windows left to delete, before the next input.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::uint8_t> Save() {
        platform::Archive ar;
        workspace->SaveWorkspaceArchive(ar, -2, true);
        return ar.Buffer();
    }

    std::filesystem::path root;
    std::unique_ptr<platform::gui::MDIFrameWnd> frame;
    std::unique_ptr<COlbemApp> app;
    AppDocuments* docs = nullptr; // the application's, until the end
    std::vector<TMultiDocTemplate*> templates;
    WorkspaceFile* workspace = nullptr; // the documents'
};

} // namespace olbem::fuzz
