// Start-up against a seed root with recording hooks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/TestSupport.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/views/TDaoDatabase.h"

namespace olbem {
namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        // The data-source step writes the user's ODBC file: keep it inside the test's root.
        ::setenv("ODBCINI", (platform::PathMap::Root() / "odbc.ini").c_str(), 1);
        std::string error;
        ASSERT_TRUE(seed::WriteSeedDatabase(platform::PathMap::Root(), &error)) << error;
        m_prog = platform::PathMap::Root() / "prog";
        std::filesystem::create_directories(m_prog);
        // The driver as the build placed it, in a program folder of the test's own; copied once,
        // since a library may stay mapped after its last user lets go.
        if (!std::filesystem::exists(m_prog / "libsorbix.so"))
            std::filesystem::copy_file(QEB_DRIVER_FILE, m_prog / "libsorbix.so");
    }
    // Every hook records its name; `declined` answers the disclaimer.
    void Record(COlbemApp& app, bool accept = true) {
        auto& h = app.GetHooks();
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
    ASSERT_TRUE(app.InitInstance()) << (m_messages.empty() ? "" : m_messages[0]);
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
    EXPECT_EQ(got.str(), "/a:\n/u:" + std::to_string(VersionNumberOf(QEB_VERSION)) + "\n/i:651\n");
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
