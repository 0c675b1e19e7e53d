#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/EventLoop.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"
#include "tools/market/MarketServer.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/tests/MainFrameFixture.h"

namespace olbem::test {

// The real program's ground for a main-frame test: the seed root with the driver beside the
// program, the trader's market on a free port and the folder for pictures. The login runner
// a test sets and the resource language it switches to are undone after it.
class TraderMarketTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&m_loop);
        ASSERT_NO_FATAL_FAILURE(SeedProgramRoot(m_prog));
        ASSERT_NO_FATAL_FAILURE(StartTraderMarket(m_server));
        std::filesystem::create_directories(QEB_SHOTS_DIR);
    }
    void TearDown() override {
        CMainFrame::SetLoginRunner(nullptr);
        if (m_server)
            m_server->Stop();
        SwitchResourceLanguage(platform::Language::English);
        platform::EventLoop::SetCurrent(nullptr);
    }

    platform::gui::QtEventLoop m_loop;
    std::filesystem::path m_prog;
    std::unique_ptr<loopback::MarketServer> m_server;
};

} // namespace olbem::test
