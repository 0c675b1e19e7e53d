#pragma once
// The started application the File > Open fuzzer and its seeds share: a seed data root of
// the process's own with the driver beside the program, a plain MDI frame for the main
// frame's window and a session that never connects. Documents open through the
// application's own templates, so the readers are the real windows'.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/fuzz/FuzzApp.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/AppTestPort.h"
#include "workstation/shell/tests/ShownMainFrame.h"

namespace olbem::fuzz {

// The document kinds File > Open reads, by their extensions.
inline const std::vector<std::string>& DocumentKinds() {
    static const std::vector<std::string> kinds = {".sel", ".alv", ".his", ".tal", ".ops",
                                                   ".pls", ".pos", ".trv", ".sll"};
    return kinds;
}

struct Workstation {
    platform::ManualLoop loop;
    std::unique_ptr<COlbemApp> app;
    std::unique_ptr<platform::gui::MDIFrameWnd> frame;
    std::unique_ptr<AppTestPort> port;
    AppDocuments* docs = nullptr;
    std::filesystem::path root;

    Workstation() {
        StartApplication();
        root = StartDataRoot();
        ::setenv("ODBCINI", (root / "odbc.ini").c_str(), 1);
        std::string error;
        if (!seed::WriteSeedDatabase(root, &error))
            Fail("seed database: " + error);
        const auto prog = root / "prog";
        std::filesystem::create_directories(prog);
        std::filesystem::copy_file(QEB_DRIVER_FILE, prog / "libsorbix.so",
                                   std::filesystem::copy_options::overwrite_existing);
        app = std::make_unique<COlbemApp>(std::string(), prog);
        app->GetServices().message = [](const std::string&) {};
        // The start-up panels (the disclaimer) are accepted.
        ServeFromTestPort(*app, loop, port, [this] {
            frame = test::ShownMainFrame(*app, 1000, 700);
            return true;
        });
        if (!app->InitInstance())
            Fail("the application did not start");
        docs = AppDocuments::Instance();
        if (!docs)
            Fail("no documents");
        docs->SetOpenFailureReporter([](const std::string&) {});
    }

    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
    }

    TMultiDocTemplate* TemplateOf(const std::string& extension) const {
        return TMultiDocTemplate::FindTemplateByExtension(extension);
    }

    std::size_t OpenCount() const {
        std::size_t n = 0;
        for (const auto& t : docs->Templates())
            n += t->Documents().size();
        return n;
    }

    // As the shell's fuzzers close theirs: the windows first, then the documents, then what
    // the reads posted and the windows left to delete.
    void CloseAll() {
        for (const auto& t : docs->Templates())
            for (platform::gui::Document* d : std::vector(t->Documents()))
                if (platform::gui::MDIChildWnd* f = AppDocuments::FrameOf(d))
                    delete (f->SubWindow() ? static_cast<QWidget*>(f->SubWindow())
                                           : static_cast<QWidget*>(f));
        for (const auto& t : docs->Templates())
            for (platform::gui::Document* d : std::vector(t->Documents()))
                t->CloseDocument(d);
        loop.RunPending();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace olbem::fuzz
