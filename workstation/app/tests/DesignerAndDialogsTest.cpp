// The designer's objects as the started program finds them: the hidden layout document opened
// at start-up, its banners, buttons and views reached by the main frame's factories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/app/DesignerAndDialogs.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/views/Designer.h"

namespace olbem {
namespace {

namespace pg = platform::gui;
using namespace designer;

// Fixture that lets a whole application start and log on with no user present: a seeded program
// folder, a market server of the test's own, and a login runner that fills in the logon dialog
// itself.
class DesignerAndDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pg::EnsureApplication();
        platform::EventLoop::SetCurrent(&m_loop);
        ASSERT_NO_FATAL_FAILURE(test::SeedProgramRoot(m_prog));
        ASSERT_NO_FATAL_FAILURE(test::StartTraderMarket(m_server, "4=1|")); // an administrator
        // The runner is stored outside the fixture and captures this, so it must be cleared before
        // the fixture goes. It points the session at the server's port before pressing OK, since
        // the logon needs that address.
        CMainFrame::SetLoginRunner([this](Logon& logon, CMainFrame& frame) {
            frame.Session().SetServerPort(m_server->Port());
            frame.Session().SetRetryPause(50);
            int result = 0;
            // Filled by the end callback, which holds it by reference; it stays 0 if the dialog
            // has not ended by the time SendMessage returns.
            logon.SetOnEnd([&](int r) { result = r; });
            if (!logon.Create())
                return -1;
            logon.SetDlgItemText(res::IDC_LOGON_USER_ID, "trader");
            logon.SetDlgItemText(res::IDC_LOGON_PASSWORD, "secret1");
            logon.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
            return result;
        });
    }
    // Runs also when SetUp or the test stopped at a failed assertion, so it repeats the uninstall
    // a finished test has already done and checks the server pointer before using it. Config.con
    // is removed so that no later test starts with this layout.
    void TearDown() override {
        UninstallDesignerAndDialogs();
        CMainFrame::SetLoginRunner(nullptr);
        if (m_server)
            m_server->Stop();
        platform::EventLoop::SetCurrent(nullptr);
        std::filesystem::remove(platform::PathMap::Root() / "Config.con");
    }
    // Replaces start-up services with stubs that report success and drops message texts. It has to
    // run before InitInstance to have effect there.
    static void Quiet(COlbemApp& app) {
        auto& h = app.GetServices();
        auto none = [] { return true; };
        h.communityTypes = none;
        h.disclaimer = none;
        h.ddeServer = none;
        h.newsReader = none;
        h.message = [](const std::string&) {};
    }

    // Declared first, so it is destroyed last, after the server.
    pg::QtEventLoop m_loop;
    std::filesystem::path m_prog;
    std::unique_ptr<loopback::MarketServer> m_server;
};

TEST_F(DesignerAndDialogsTest, TheLayoutFileIsLoadedHiddenAtStartAndItsObjectsServeTheFrame) {
    designer::View view;
    view.name = "Daily";
    view.file = "daily.sav";
    designer::Button button;
    button.name = "Go";
    button.prompt = "Open daily|افتح";
    button.targetKind = kView;
    button.targetName = "Daily";
    designer::Banner banner;
    banner.name = "Mine";
    banner.buttonNames = {"Go"};
    const auto bytes = WriteConfiguration({&view, &banner, &button});
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the application looks for it.
    std::ofstream(platform::PathMap::Root() / "Config.con", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    {
        COlbemApp app({}, m_prog);
        Quiet(app);
        InstallDesignerAndDialogs(app);
        ASSERT_TRUE(app.InitInstance());
        // The server's rights arrive after the logon.
        ASSERT_TRUE(pg::PumpUntil([&] { return app.HasAdminRights(); }));
        auto& f = CMainFrame::GetFrameServices();
        // Names are matched without regard to case: "daily" finds "Daily", as "GO" and "mine" do
        // below.
        EXPECT_EQ(f.viewFile("daily"), "daily.sav");
        CMainFrame::FrameServices::DesignerButton out;
        ASSERT_TRUE(f.designerButton("GO", out));
        // A button aimed at a view comes out as action 2, with the view's name as its target.
        EXPECT_EQ(out.action, 2);
        EXPECT_EQ(out.target, "Daily");
        EXPECT_EQ(out.caption, "Open daily|افتح");
        EXPECT_FALSE(f.designerButton("Missing", out));
        // Qualified because designer::Banner, the stored description, is visible here too; the
        // frame gets the window-side type.
        olbem::Banner* mine = f.findBanner("mine");
        ASSERT_NE(mine, nullptr);
        ASSERT_EQ(mine->Buttons().size(), 1u);
        EXPECT_EQ(mine->Buttons()[0]->Name(), "Go");
        // Hidden, also through a switch to its workspace, until the Layout Tree command.
        AppDocuments* docs = AppDocuments::Instance();
        ASSERT_NE(docs, nullptr);
        TMultiDocTemplate* t = docs->FindTemplateByDocName("ConView");
        ASSERT_TRUE(t && t->Documents().size() == 1u);
        pg::MDIChildWnd* hidden = AppDocuments::FrameOf(t->Documents().front());
        ASSERT_NE(hidden, nullptr);
        hidden->SendMessage(res::WmWorkspace, 0, 0);
        EXPECT_FALSE(hidden->IsChildVisible());
        pg::Window* frame = f.configurationFrame(*app.GetMainFrame());
        // The command shows the document's existing frame instead of opening a second one.
        ASSERT_EQ(frame, hidden);
        EXPECT_TRUE(hidden->IsChildVisible());
        // The column definitions dialog, made once over the program's tables.
        pg::Window* columns = f.columnDialog(*app.GetMainFrame());
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(f.columnDialog(*app.GetMainFrame()), columns);
        app.ExitInstance();
        UninstallDesignerAndDialogs();
    }
    // Written back when the program went, in tree order.
    std::ifstream in(platform::PathMap::Root() / "Config.con", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> back((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    const auto objects = ReadConfiguration(back);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->kind, kView);
    EXPECT_EQ(objects[1]->kind, kBanner);
    EXPECT_EQ(objects[2]->kind, kButton);
    // Checked while the objects read back are still held: reading a configuration leaves nothing
    // in this map, and neither does the finished program.
    EXPECT_TRUE(ZMap().empty());
}

} // namespace
} // namespace olbem
