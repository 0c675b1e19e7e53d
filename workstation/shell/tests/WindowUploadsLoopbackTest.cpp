// The uploads of the position display, the chart window and the navigator as the program wires
// them: the upload dialog's answer names the object, and the loopback server receives the
// window's own archive in the main link's 500-byte chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/Document.h"
#include "platform/gui/TestSupport.h"
#include "workstation/app/Clubs.h"
#include "workstation/community/UploadDlgs.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/tests/ClubHooks.h"
#include "workstation/shell/tests/StartedAppLoopback.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PosView.h"
#include "workstation/views/TView.h"

namespace olbem {
namespace {

// Runs each window's upload command end to end and compares what the loopback server recorded with
// an archive the test stores itself just before. SetUp installs the grid services and club hooks,
// plus a modal runner that plays the user: it logs in `asked` what the dialog was opened with,
// then fills in an object name and accepts. The test walks a table of windows, and for each one
// opens it, stores it, sends the command and pumps until the upload is complete.
class WindowUploads : public StartedAppLoopback<> {
protected:
    void SetUp() override {
        StartedAppLoopback::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would go on to use the application and port.
        if (HasFatalFailure())
            return;
        m_app->SetParam("4=1"); // uploads are an administrator's
        // The main frame's part of the grid services: the session and the application's rights.
        m_services.session = &m_port->Session();
        m_services.app = m_app.get();
        SetGridActionServices(&m_services);
        InstallClubs(*m_app);
        CMainFrame::SetModalRunner([this](platform::gui::Dialog& d) {
            auto* upload = dynamic_cast<UploadDlg*>(&d);
            // Any other dialog is cancelled and leaves no entry, so the size of `asked` counts
            // upload dialogs alone.
            if (upload == nullptr)
                return int(platform::gui::IDCANCEL);
            // Logged before the folder and name are overwritten, so the entry holds what the
            // program proposed. The type is left as the program set it.
            asked.push_back(upload->folder + "|" + upload->name + "|" + upload->type);
            upload->folder = "Desk";
            upload->name = "Mine";
            return int(platform::gui::IDOK);
        });
    }
    void TearDown() override {
        // The runner captures this fixture and the grid services point at its member, so both are
        // unset before the fixture is destroyed.
        CMainFrame::SetModalRunner(nullptr);
        test::RemoveClubHooks();
        SetGridActionServices(nullptr);
        StartedAppLoopback::TearDown();
    }
    // The first view of the documents opened by the command, of the kind asked.
    template <class V> V* OpenByCommand(std::uint32_t command) {
        m_app->OnCmdMsg(command, platform::gui::CmdTarget::Kind::Execute, nullptr);
        platform::gui::PumpPending();
        // Each match replaces the one before, so with several the last one visited is returned;
        // null means no view of that kind is open.
        V* found = nullptr;
        for (const auto& t : m_docs->Templates())
            for (platform::gui::Document* doc : t->Documents())
                for (platform::gui::View* v : doc->Views())
                    if (auto* view = dynamic_cast<V*>(v))
                        found = view;
        return found;
    }

    // Both methods dereference their pointers unchecked, so SetUp fills them before installing the
    // object.
    struct Services : GridActionServices {
        MarketSession* session = nullptr;
        COlbemApp* app = nullptr;
        int SendToServer(const std::string& text) override { return session->SendToServer(text); }
        bool HasAdminRights() override { return app->HasAdminRights(); }
    } m_services;
    std::vector<std::string> asked;
};

TEST_F(WindowUploads, EachWindowSendsItsArchiveUnderTheNameGiven) {
    struct Case {
        const char* window;
        std::function<platform::gui::View*()> open;
        std::uint32_t command;
        // What the window stores.
        std::function<void(platform::gui::View&, platform::Archive&)> store;
        std::string object;
    };
    const std::vector<Case> cases = {
        {"position display", [&] { return OpenByCommand<PosView>(res::ID_FILE_NEW_POSITION); },
         res::ID_POSCOPTEXT_UPLOAD,
         [](platform::gui::View& v, platform::Archive& ar) {
             static_cast<PosView&>(v).SerializePositions(ar);
         },
         "Desk.Mine.pos"},
        {"chart window",
         [&]() -> platform::gui::View* {
             return dynamic_cast<GraphView2*>(
                 m_docs->Charts()->OpenSymbolGraph("EGS48031C016", 3, 1, nullptr));
         },
         res::ID_GRAPHS_UPLOAD,
         [](platform::gui::View& v, platform::Archive& ar) {
             static_cast<GraphView2&>(v).Serialize(ar);
         },
         "Desk.Mine.tgr"},
        {"navigator", [&] { return OpenByCommand<TView>(res::ID_FILE_NEW_TREE); },
         res::ID_MAIN_UPLOAD,
         [](platform::gui::View& v, platform::Archive& ar) { v.GetDocument()->Serialize(ar); },
         "Desk.Mine.trv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The server's list still holds the uploads of earlier cases; with one listed, `before` is
        // 1 and this case's upload starts at index 1.
        const std::size_t before = m_server->Desk().Uploads().size();
        asked.clear();
        platform::gui::View* view = c.open();
        ASSERT_NE(view, nullptr);
        platform::gui::PumpPending();
        // Stored before the command runs, so the window must not change between the two or the
        // byte comparison fails.
        platform::Archive stored;
        c.store(*view, stored);
        const std::string expected(stored.Buffer().begin(), stored.Buffer().end());
        // An empty archive would let the size and chunk checks pass on zero chunks.
        ASSERT_FALSE(expected.empty());
        ASSERT_TRUE(view->ExecuteCommand(c.command));
        ASSERT_EQ(asked.size(), 1u); // the upload dialog ran once
        // The dialog is asked with the window's own type; the answer names the object.
        const std::string type = c.object.substr(c.object.rfind('.') + 1);
        // For "Desk.Mine.pos" both sides are "pos": the text after the last dot and after the last
        // bar.
        EXPECT_EQ(asked[0].substr(asked[0].rfind('|') + 1), type) << asked[0];
        // The server's own loop takes completed uploads; its list keeps them all.
        std::vector<loopback::RequestDesk::Upload> done;
        // The list is read afresh on each try, and the min keeps the start within it.
        ASSERT_TRUE(Pump([&] {
            const auto all = m_server->Desk().Uploads();
            done.assign(all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end());
            return !done.empty() && done.back().complete;
        }));
        // The wait looked only at the last entry; this rules out a second upload from the same
        // command.
        ASSERT_EQ(done.size(), 1u);
        const loopback::RequestDesk::Upload& u = done[0];
        EXPECT_EQ(u.key, "ObjectSend?");
        EXPECT_EQ(u.object, c.object);
        EXPECT_EQ(u.length, long(expected.size()));
        EXPECT_EQ(u.total, expected.size());
        // Rounds up: 1200 bytes make 1699 / 500 = 3 chunks, 1000 bytes make 2.
        EXPECT_EQ(u.count, (expected.size() + 499) / 500);
        // Full chunks come first and the last takes the rest: for 1200 bytes, 500, 500 and 200.
        for (std::size_t i = 0; i < u.chunks.size(); ++i)
            EXPECT_EQ(u.chunks[i], std::min<std::size_t>(500, expected.size() - i * 500)) << i;
        EXPECT_TRUE(u.data == expected) << "the bytes on the wire are not the window's archive";
    }
}

} // namespace
} // namespace olbem
