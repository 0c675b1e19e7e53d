// Start-up against a seed root with recording hooks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include "platform/core/Archive.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/TestSupport.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/toolkit/Mover.h"
#include "workstation/toolkit/ResourceSymbols.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/TDaoDatabase.h"

namespace olbem {
namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        ASSERT_NO_FATAL_FAILURE(test::SeedProgramRoot(m_prog));
    }
    // Every hook records its name; `declined` answers the disclaimer.
    void Record(COlbemApp& app, bool accept = true) {
        auto& h = app.GetServices();
        auto rec = [this](const char* n) {
            return [this, n] {
                m_hooksRun.push_back(n);
                return true;
            };
        };
        h.communityTypes = rec("communityTypes");
        h.templates = rec("templates");
        h.disclaimer = [this, accept] {
            m_hooksRun.push_back("disclaimer");
            return accept;
        };
        h.mainFrame = rec("mainFrame");
        h.mainFrameWindow = rec("mainFrameWindow");
        h.ddeServer = rec("ddeServer");
        h.maximise = rec("maximise");
        h.configurationView = rec("configurationView");
        h.newsReader = rec("newsReader");
        h.message = [this](const std::string& m) { m_messages.push_back(m); };
    }
    test::RootProfiles m_profiles; // those the application saves go with the test
    std::filesystem::path m_prog;
    std::vector<std::string> m_hooksRun;
    std::vector<std::string> m_messages;
};

TEST_F(StartupTest, StepsRunInTheirOrderAndLoadTheSeedRoot) {
    COlbemApp app("/s:Host /Quarnix", m_prog);
    Record(app);
    const std::filesystem::path startedIn = std::filesystem::current_path();
    ASSERT_NE(startedIn, platform::PathMap::Root());
    ASSERT_TRUE(app.InitInstance()) << (m_messages.empty() ? "" : m_messages[0]);
    // Relative names the user gives resolve from where the program was started.
    EXPECT_EQ(std::filesystem::current_path(), startedIn);
    const std::vector<std::string> order = {
        "base",        "themes",        "communityTypes",    "resources",
        "language",    "profile",       "templates",         "driver",
        "disclaimer",  "localDatabase", "referenceTables",   "mainFrame",
        "commandLine", "styles",        "mainFrameWindow",   "ddeServer",
        "dataSource",  "maximise",      "configurationView", "newsReader"};
    EXPECT_EQ(app.StepLog(), order);
    EXPECT_EQ(m_hooksRun,
              (std::vector<std::string>{"communityTypes", "templates", "disclaimer", "mainFrame",
                                        "mainFrameWindow", "ddeServer", "maximise",
                                        "configurationView", "newsReader"}));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(app.Tables().Table("SymbolInfo")->Set().GetCount(), 6);
    EXPECT_TRUE(app.GetCommandLine().quarnix);
    EXPECT_EQ(app.GetCommandLine().server, "host");
    EXPECT_EQ(app.ExitInstance(), 0);
}

// What start-up wires besides its steps: the idle step on the UI thread's loop, the resource
// symbols the form buttons look up, and the themed box for errors that escape a command.
TEST_F(StartupTest, StartedTheProgramRunsItsIdleStepKnowsItsSymbolsAndShowsCommandErrors) {
    COlbemApp app({}, m_prog);
    Record(app);
    int idle = 0;
    QEventLoop loop;
    app.GetServices().idleAdvises = [&] {
        ++idle;
        loop.quit();
    };
    ASSERT_TRUE(app.InitInstance()) << (m_messages.empty() ? "" : m_messages[0]);
    EXPECT_EQ(LookupResourceId("IDR_MAINFRAME"), 128);

    // Idle: the loop runs until it has nothing to do, and then the step runs.
    bool late = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        late = true;
        loop.quit();
    });
    guard.start(10000);
    loop.exec();
    EXPECT_FALSE(late);
    EXPECT_GE(idle, 1);

    // A command whose file does not read says so in the program's own box.
    platform::gui::CmdTarget target;
    target.AddCommand(1, [] { throw platform::ArchiveError("archive: truncated record"); });
    std::string shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<TMessage*>(w); box && box->isVisible()) {
                shown = box->GetDlgItemText(res::IDC_TMESSAGE_TEXT);
                box->OnOK();
            }
    });
    EXPECT_FALSE(platform::gui::RunCommandReporting(target, 1));
    EXPECT_EQ(shown, "archive: truncated record");

    // A shimmer running at exit: its worker thread is joined with the program's end.
    QImage source(8, 8, QImage::Format_RGB32);
    source.fill(Qt::white);
    ASSERT_NE(StartShimmer(1, QRect(0, 0, 8, 8), source, 1), nullptr);
    ASSERT_NE(Mover::Instance(), nullptr);

    // After exit the idle step is gone with the application's windows.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(Mover::Instance(), nullptr);
    const int before = idle;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(idle, before);
    platform::gui::SetCommandErrorReporter(nullptr);
}

// The chart databases file: none gives no manager; a damaged one is told, naming the file,
// and start-up goes on without it.
TEST_F(StartupTest, ADamagedChartDatabasesFileIsToldAndLeftUnused) {
    const auto file = platform::PathMap::Root() / "ChartDatabases.dbm";
    for (const char* content : {static_cast<const char*>(nullptr), "\x05\x00\x00"}) {
        SCOPED_TRACE(content ? "damaged" : "none");
        std::filesystem::remove(file);
        if (content)
            std::ofstream(file, std::ios::binary) << content;
        m_messages.clear();
        COlbemApp app({}, m_prog);
        Record(app);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.ChartDatabases(), nullptr);
        if (content) {
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_NE(m_messages[0].find(file.string()), std::string::npos) << m_messages[0];
        } else {
            EXPECT_TRUE(m_messages.empty());
        }
        app.ExitInstance();
    }
    std::filesystem::remove(file);
}

TEST_F(StartupTest, ADeclinedDisclaimerEndsBeforeTheDatabaseAndStartsNoInstaller) {
    std::ofstream(m_prog / "ondra") << "#!/bin/sh\ntouch \"" << (m_prog / "ran").string() << "\"\n";
    const qebtest::AtScopeEnd removeAfter([&] {
        std::error_code ec;
        std::filesystem::remove(m_prog / "ondra", ec);
    });
    std::filesystem::permissions(m_prog / "ondra", std::filesystem::perms::owner_all);
    {
        COlbemApp app({}, m_prog);
        Record(app, false);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.StepLog().back(), "disclaimer");
        EXPECT_EQ(app.LocalDatabase(), nullptr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(m_prog / "ran"));
}

TEST_F(StartupTest, APreparedInstallerStartsOnceFromTheDestructor) {
    const auto out = m_prog / "installer-args.txt";
    // The installer appends its arguments, then marks its run: the mark says they are all
    // written.
    const auto ran = m_prog / "installer-runs.txt";
    auto removeFiles = [&] {
        std::error_code ec;
        for (const auto& f : {m_prog / "ondra", out, ran})
            std::filesystem::remove(f, ec);
    };
    removeFiles();
    const qebtest::AtScopeEnd removeAfter(removeFiles);
    std::ofstream(m_prog / "ondra")
        << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> \"" << out.string()
        << "\"\necho ran >> \"" << ran.string() << "\"\n";
    std::filesystem::permissions(m_prog / "ondra", std::filesystem::perms::owner_all);
    {
        COlbemApp app({}, m_prog);
        Record(app);
        ASSERT_TRUE(app.InitInstance());
        app.SetInstallerCommand("/tmp/pkg", 651);
        app.ExitInstance();
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    for (int i = 0; i < 2000 && !std::filesystem::exists(ran); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // The data root first: the installer waits on this root's workstation and restarts it.
    EXPECT_EQ(got.str(), "--root\n" + platform::PathMap::Root().string() + "\n/a:\n/u:" +
                             std::to_string(VersionNumberOf(QEB_VERSION)) + "\n/i:651\n");
}

TEST_F(StartupTest, ADatabaseThatDoesNotOpenEndsWithOneMessageNamingIt) {
    std::filesystem::remove(platform::PathMap::Root() / "qeblocal.udl");
    COlbemApp app({}, m_prog);
    Record(app);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.StepLog().back(), "localDatabase");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("qeblocal.udl"), std::string::npos) << m_messages[0];
}

TEST_F(StartupTest, WithoutADriverTheStartEndsAfterItsMessage) {
    const auto empty = platform::PathMap::Root() / "noprog";
    std::filesystem::create_directories(empty);
    COlbemApp app({}, empty);
    Record(app);
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[0].find((empty / "libsorbix.so").string()), std::string::npos)
        << m_messages[0];
    EXPECT_EQ(app.StepLog().back(), "localDatabase");
}

} // namespace
} // namespace olbem
