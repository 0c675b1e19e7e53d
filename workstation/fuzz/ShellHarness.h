#pragma once
// The least of the shell a workspace reader needs: the application, its documents with a few
// templates whose views archive one text and link as the grid views do, and a main frame, in
// a data root of the process's own. The seeds and the fuzzer share it, so the seeds are what
// this writer writes.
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
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/toolkit/TPalette.h"

namespace olbem::fuzz {

class TextView : public platform::gui::View, public DocArchiver, public SavedFrameTaker {
public:
    void SetSavedFrameRect(const QRect&) override {}
    void SerializeForDocument(platform::Archive& ar) override {
        if (ar.IsStoring())
            ar.WriteString(text);
        else
            text = ar.ReadString();
    }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == std::uint32_t(res::MsgLinkMaster) && w == 2) {
            if (master)
                *reinterpret_cast<std::string*>(l) =
                    WorkspaceFile::GetDocumentAlias(GetDocument()) + ">" +
                    WorkspaceFile::GetDocumentAlias(master->GetDocument()) + ">";
            return 1;
        }
        if (msg == std::uint32_t(res::MsgLinkMaster) && w == 0) {
            master = reinterpret_cast<TextView*>(l);
            return 1;
        }
        if (msg == std::uint32_t(res::MsgLinkFollower))
            return 1;
        return View::WindowProc(msg, w, l);
    }
    std::string text;
    TextView* master = nullptr;
};

class Shell {
public:
    Shell() {
        StartApplication();
        root = StartDataRoot();
        RegisterThemeSlots();
        if (!InstallProgramResources())
            std::abort();
        frame = std::make_unique<platform::gui::MDIFrameWnd>();
        frame->resize(900, 700);
        frame->show();
        app = std::make_unique<COlbemApp>();
        app->SetMainWindow(frame.get());
        docs = std::make_unique<AppDocuments>(*app);
        // "Olbem" takes the saved rectangle and is activated, "TView" is only placed,
        // "Trades" is activated without the rectangle.
        for (int id : {129, 141, 164})
            templates.push_back(docs->AddTemplate(std::make_unique<TMultiDocTemplate>(
                id, nullptr, nullptr, [] { return new TextView; })));
        workspace = std::make_unique<WorkspaceFile>(*app, *docs);
        auto& h = workspace->GetServices();
        h.message = [](const std::string&, const std::string&, std::uint32_t) {};
        h.selectTheme = [](int) {};
        h.chooseFile = [](bool) { return std::string(); };
    }
    ~Shell() { CloseAll(); }

    std::vector<TextView*> Views() const {
        std::vector<TextView*> out;
        for (TMultiDocTemplate* t : templates)
            for (platform::gui::Document* d : t->Documents())
                for (platform::gui::View* v : d->Views())
                    out.push_back(static_cast<TextView*>(v));
        return out;
    }
    TextView* Open(TMultiDocTemplate* t, const std::string& text) {
        platform::gui::Document* doc = t->OpenDocumentFile({}, frame.get());
        auto* view = static_cast<TextView*>(doc->Views().front());
        view->text = text;
        if (platform::gui::MDIChildWnd* f = AppDocuments::FrameOf(doc)) {
            platform::gui::WindowPlacement wp;
            wp.normalPosition = QRect(10, 20, 200, 100);
            wp.showCmd = platform::gui::SW_SHOWNORMAL;
            f->SetWindowPlacement(wp);
        }
        return view;
    }
    void CloseAll() {
        for (TMultiDocTemplate* t : templates)
            for (platform::gui::Document* d : std::vector(t->Documents()))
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
    std::unique_ptr<AppDocuments> docs;
    std::vector<TMultiDocTemplate*> templates;
    std::unique_ptr<WorkspaceFile> workspace;
};

} // namespace olbem::fuzz
