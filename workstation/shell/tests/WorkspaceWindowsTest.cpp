// Workspaces over the program's own windows, as Save Layout writes them and loading reads them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/shell/tests/AppDocumentsTest.h"
#include "workstation/views/SplitChildFrm.h"

namespace olbem {
namespace {

namespace pg = platform::gui;

// Holds a fresh set of application documents for each test and gathers in `messages` the texts the
// workspace code reports.
class WorkspaceWindows : public test::AppDocumentsTest {
protected:
    void SetUp() override {
        // A fatal failure inside OpenDocuments returns only from that call; the wrapper stops
        // SetUp as well, before m_docs is used.
        ASSERT_NO_FATAL_FAILURE(OpenDocuments(900, 700));
        auto& sv = m_docs->Workspaces()->GetServices();
        sv.message = [this](const std::string& text, const std::string&, std::uint32_t) {
            messages.push_back(text);
        };
        sv.selectTheme = [](int) {};
    }
    void TearDown() override {
        // CloseAll walks the templates of m_docs, so it has to run before the base class tears
        // down.
        CloseAll();
        AppDocumentsTest::TearDown();
    }
    pg::Document* OpenNew(const std::string& docName, const QRect& place) {
        pg::Document* doc = m_docs->OpenByDocName(docName, true);
        if (pg::MDIChildWnd* f = doc ? AppDocuments::FrameOf(doc) : nullptr) {
            pg::WindowPlacement wp;
            wp.normalPosition = place;
            wp.showCmd = pg::SW_SHOWNORMAL;
            f->SetWindowPlacement(wp);
        }
        return doc;
    }
    std::vector<pg::Document*> Documents(const std::string& docName) const {
        TMultiDocTemplate* t = m_docs->FindTemplateByDocName(docName);
        return t ? t->Documents() : std::vector<pg::Document*>();
    }
    // Deletes the frames first, through the MDI subwindow where one wraps the frame, then closes
    // the documents still listed. Both passes walk a copy of each list, since closing can change
    // the original under the loop.
    void CloseAll() {
        for (const auto& t : m_docs->Templates())
            for (pg::Document* d : std::vector(t->Documents()))
                if (pg::MDIChildWnd* f = AppDocuments::FrameOf(d))
                    delete (f->SubWindow() ? static_cast<QWidget*>(f->SubWindow())
                                           : static_cast<QWidget*>(f));
        for (const auto& t : m_docs->Templates())
            for (pg::Document* d : std::vector(t->Documents()))
                t->CloseDocument(d);
        QCoreApplication::sendPostedEvents();
        // With no event loop running, a plain sendPostedEvents leaves deferred deletes waiting, so
        // they are asked for by type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<std::string> messages;
};

// Saves once and loads the same bytes twice. The two rectangles differ, so a swapped placement
// would show.
TEST_F(WorkspaceWindows, ASplitWindowBesideAGridComesBackInItsPlace) {
    const QRect gridPlace(10, 20, 300, 200), splitPlace(40, 60, 420, 260);
    ASSERT_NE(OpenNew("Olbem", gridPlace), nullptr);
    ASSERT_NE(OpenNew("Sel", splitPlace), nullptr);
    platform::Archive saved;
    ASSERT_EQ(m_docs->Workspaces()->SaveWorkspaceArchive(saved, -2, true), 1);

    // From a file of the user's, and as a workspace a club object or the server sends.
    for (const bool fromOutside : {false, true}) {
        SCOPED_TRACE(fromOutside ? "from outside" : "from a file");
        // The first pass must drop the windows that were saved and the second those of the first,
        // or the counts below would include old documents.
        CloseAll();
        platform::Archive ar(saved.Buffer());
        // ReadLong takes the leading number off the archive before the loader runs, so the loader
        // goes on from the bytes after it.
        ASSERT_EQ(m_docs->Workspaces()->LoadWorkspaceArchive(ar, ar.ReadLong(), fromOutside), 1);
        EXPECT_EQ(m_docs->Workspaces()->LastLoadError(), "");
        const std::vector<pg::Document*> splits = Documents("Sel");
        ASSERT_EQ(splits.size(), 1u);
        ASSERT_FALSE(splits[0]->Views().empty());
        auto* frame = dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(splits[0]));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWindowPlacement().normalPosition, splitPlace);
        EXPECT_TRUE(frame->isVisible());
        // The grid beside it is whole too, and every pane of the split window is its own.
        ASSERT_EQ(Documents("Olbem").size(), 1u);
        EXPECT_EQ(AppDocuments::FrameOf(Documents("Olbem")[0])->GetWindowPlacement().normalPosition,
                  gridPlace);
        // A pane built under another parent, such as the grid's frame, fails here.
        for (pg::View* v : splits[0]->Views())
            EXPECT_TRUE(frame->isAncestorOf(v));
    }
}

} // namespace
} // namespace olbem
