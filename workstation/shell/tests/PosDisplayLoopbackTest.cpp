// The position display as the program opens it: File > New > Position, a dropped symbol list
// filled from the loopback server's statistics, saved and opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMimeData>

#include "platform/core/PathMap.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/shell/tests/StartedAppLoopback.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/views/PosView.h"

namespace olbem {
namespace {

class PosDisplayLoopback : public StartedAppLoopback<> {
protected:
    // Sends the menu command and returns the display only when there is exactly one more than
    // before, so a command that opened none, or two, gives null. The last of the list is taken as
    // the new one, which relies on new documents being listed after older ones.
    PosView* OpenNew() {
        const std::size_t before = Displays().size();
        m_app->OnCmdMsg(res::ID_FILE_NEW_POSITION, platform::gui::CmdTarget::Kind::Execute,
                        nullptr);
        const std::vector<PosView*> now = Displays();
        return now.size() == before + 1 ? now.back() : nullptr;
    }
    // Walks templates, documents and views afresh on each call. The pointers are not owned and
    // hold only while their documents are open, so a list taken before a close must not be used
    // after it.
    std::vector<PosView*> Displays() const {
        std::vector<PosView*> out;
        for (const auto& t : m_docs->Templates())
            for (platform::gui::Document* doc : t->Documents())
                for (platform::gui::View* v : doc->Views())
                    if (auto* p = dynamic_cast<PosView*>(v))
                        out.push_back(p);
        return out;
    }
    // A file that cannot be opened gives an empty vector, not an error, so the caller has to check
    // the size.
    static std::vector<char> Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(PosDisplayLoopback, NewDisplayTakesADropAndReopensFromItsFile) {
    PosView* view = OpenNew();
    ASSERT_NE(view, nullptr);
    platform::gui::PumpPending();
    view->InitialUpdate();
    EXPECT_EQ(view->Query(), nullptr);

    // Each symbol in the dropped text ends with '@', the last one too, so this text adds two rows.
    QMimeData* data = platform::gui::MakeDragData(
        {{platform::gui::RegisterClipboardFormat("CnumCucode"), "EGS60121C018@EGS30901C010@"}});
    EXPECT_TRUE(platform::gui::SendDrop(view, data, QPoint(10, 10), 1).performed);
    // The drop leaves the data with its sender, so it is freed here once the drop has returned.
    delete data;
    ASSERT_EQ(view->Count(), 2);
    // Prices arrive through the event loop some time after the drop; the cells are read only once
    // the first has a last price.
    ASSERT_TRUE(Pump([&] { return view->CellOf("EGS60121C018")->last > 0; }));
    const PosCell* first = view->CellOf("EGS60121C018");
    // Positions count from 0 in the order of the dropped text.
    EXPECT_EQ(first->position, 0);
    EXPECT_EQ(view->CellOf("EGS30901C010")->position, 1);
    EXPECT_FALSE(first->name.empty());
    platform::gui::PumpPending();
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    // Climbs from the view through its parents to the nearest MDI child frame; with none on the
    // way the loop ends with null.
    platform::gui::MDIChildWnd* frame = nullptr;
    for (QWidget* w = view; w && !frame; w = w->parentWidget())
        frame = dynamic_cast<platform::gui::MDIChildWnd*>(w);
    ASSERT_NE(frame, nullptr);
    std::string topic;
    ASSERT_NE(dynamic_cast<HelpBase*>(frame), nullptr);
    EXPECT_TRUE(dynamic_cast<HelpBase*>(frame)->GetHelpTopic(topic, nullptr));
    EXPECT_EQ(topic, "PositionDisplay.htm");
    EXPECT_EQ(frame->objectName(), "PositionFrm");
    ASSERT_NE(dynamic_cast<TMDIChildWnd*>(frame), nullptr);
    EXPECT_EQ(dynamic_cast<TMDIChildWnd*>(frame)->CaptionButtonCount(), 3);
    // The sub-window carries the caption, so it is grabbed when there is one; otherwise the frame
    // itself.
    QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
    EXPECT_TRUE(
        platform::gui::GrabToPng(outer, std::string(QEB_SHOTS_DIR) + "/pos-display-loopback.png"));

    const auto path = platform::PathMap::Root() / "two.pos";
    auto* doc = dynamic_cast<COlbemDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->SaveKeepingTitle(path.string()));
    const std::vector<char> saved = Bytes(path);
    // Also keeps begin() + 16 in the comparison below inside the data.
    ASSERT_GT(saved.size(), 28u);

    // The program's own path for the file saved above: PathMap puts c:\Qeb at the data root.
    platform::gui::Document* again = m_docs->OpenDocumentPath("c:\\Qeb\\two.pos", nullptr, true);
    ASSERT_NE(again, nullptr);
    auto* reopened = dynamic_cast<PosView*>(again->Views().front());
    ASSERT_NE(reopened, nullptr);
    // Compared before InitialUpdate, so the symbols and their order must come from the file.
    EXPECT_EQ(reopened->KeysInOrder(), view->KeysInOrder());
    reopened->InitialUpdate();
    ASSERT_TRUE(Pump([&] { return reopened->CellOf("EGS60121C018")->last > 0; }));
    const auto copy = platform::PathMap::Root() / "copy.pos";
    ASSERT_TRUE(dynamic_cast<COlbemDoc*>(again)->SaveKeepingTitle(copy.string()));
    // The frame may sit elsewhere; the rest is the same.
    const std::vector<char> resaved = Bytes(copy);
    // std::equal is given no end for the second range, so the sizes must match first or it would
    // read past a shorter copy.
    ASSERT_EQ(resaved.size(), saved.size());
    EXPECT_TRUE(std::equal(saved.begin() + 16, saved.end(), resaved.begin() + 16));
    std::filesystem::remove(path);
    std::filesystem::remove(copy);
}

// A workspace brings the display back with its symbols, where its frame stood.
TEST_F(PosDisplayLoopback, AWorkspaceBringsTheDisplayBackInPlace) {
    PosView* view = OpenNew();
    ASSERT_NE(view, nullptr);
    platform::gui::PumpPending();
    view->InitialUpdate();
    view->AddSymbols("EGS60121C018@EGS30901C010@EGS65571C019@");
    view->SetNameKind(1);
    platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(view->GetDocument());
    ASSERT_NE(frame, nullptr);
    platform::gui::WindowPlacement place = frame->GetWindowPlacement();
    // QRect takes both corners as inside the rectangle: 30 to 529 and 40 to 339 make it 500 by
    // 300.
    place.normalPosition = QRect(QPoint(30, 40), QPoint(529, 339));
    frame->SetWindowPlacement(place);
    ASSERT_TRUE(m_docs->Workspaces()->SaveWorkspaceFile("c:\\Qeb\\pos.sto", true));
    frame->SendMessage(platform::gui::WM_CLOSE);
    // Runs the deletions that closing put off. Without it the old display could still be listed
    // and be counted with the restored one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Displays().empty());

    std::string error;
    // Loaded by its bare name, which has to lead to the same file as the full path it was saved
    // under.
    ASSERT_TRUE(m_docs->Workspaces()->LoadWorkspaceFile("pos.sto", &error)) << error;
    const std::vector<PosView*> back = Displays();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->KeysInOrder(),
              (std::vector<std::string>{"EGS60121C018", "EGS30901C010", "EGS65571C019"}));
    EXPECT_EQ(back[0]->NameKind(), 1);
    // The rectangle is checked twice: as the view reports it, and below as the live frame's
    // placement.
    EXPECT_EQ(back[0]->FrameRect(), QRect(QPoint(30, 40), QPoint(529, 339)));
    platform::gui::MDIChildWnd* again = AppDocuments::FrameOf(back[0]->GetDocument());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetWindowPlacement().normalPosition, QRect(QPoint(30, 40), QPoint(529, 339)));
    ASSERT_TRUE(Pump([&] { return back[0]->CellOf("EGS65571C019")->last > 0; }));
    EXPECT_EQ(back[0]->CellOf("EGS65571C019")->name, "Eastern Company");
    // The data root is shared by the tests of the process, and a later start-up could load this
    // profile.
    std::filesystem::remove(platform::PathMap::Root() / "pos.sto");
}

} // namespace
} // namespace olbem
