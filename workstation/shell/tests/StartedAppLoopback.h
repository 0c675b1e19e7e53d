#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "tools/seed/SeedRoot.h"
#include "tools/tests/LoopbackSupport.h"
#include "tools/tests/ReceivedLines.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/tests/AppTestPort.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/shell/tests/ShownMainFrame.h"

// A started application over a seed data root, the driver beside the program and a plain
// MDI frame standing in for the main frame's window, its session connected to the loopback
// market server until the first "AllSent". The data root and its settings serve every test of
// the process: what a test sets or the application saves there (profiles) is undone after it.
namespace olbem {

template <class Port = AppTestPort> class StartedAppLoopback : public ::testing::Test {
protected:
    // The fixture's own files and settings, before the application is made.
    virtual void Prepare(const std::filesystem::path&) {}

    void SetUp() override {
        platform::gui::EnsureApplication();
        const auto root = platform::PathMap::Root();
        m_profiles.emplace();
        std::filesystem::path prog;
        ASSERT_NO_FATAL_FAILURE(test::SeedProgramRoot(prog));
        SetSettingForTest("TimeZone", "2");
        Prepare(root);
        if (HasFatalFailure())
            return;
        m_app = std::make_unique<COlbemApp>(std::string(), prog);
        m_app->GetServices().message = [](const std::string&) {};
        ServeFromTestPort(*m_app, m_loop, m_port, [this] {
            m_frame = test::ShownMainFrame(*m_app, 1000, 700);
            return true;
        });
        ASSERT_TRUE(m_app->InitInstance());
        m_docs = AppDocuments::Instance();
        ASSERT_NE(m_docs, nullptr);
        ASSERT_NO_FATAL_FAILURE(ConnectToQuietMarket(m_loop, *m_port, m_server));
    }

    void TearDown() override {
        StopTestApp(m_app, m_port, m_server, [this] { m_frame.reset(); });
        // The profile the exit saved is no later test's start.
        std::filesystem::remove(platform::PathMap::Root() / "DEFAULT.STO");
        m_settings.PutBack();
        m_profiles.reset();
    }

    // A setting for this test only: TearDown puts back the value it had.
    void SetSettingForTest(const std::string& name, const std::string& value) {
        m_settings.Set(name, value);
    }

    template <class F> bool Pump(F done) { return loopbacktest::PumpUntil(m_loop, done); }

    // The request lines the server got that start with the key.
    std::vector<std::string> Received(const std::string& key) const {
        return loopbacktest::ReceivedStartingWith(*m_server, key);
    }

    platform::ManualLoop m_loop;
    std::unique_ptr<COlbemApp> m_app;
    std::unique_ptr<platform::gui::MDIFrameWnd> m_frame;
    std::unique_ptr<Port> m_port;
    std::unique_ptr<loopback::MarketServer> m_server;
    AppDocuments* m_docs = nullptr;
    test::TestSettings m_settings;
    std::optional<test::RootProfiles> m_profiles;
};

} // namespace olbem
