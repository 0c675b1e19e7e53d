#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QUrl>
#include <QWebEnginePage>

#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/community/HelpPane.h"
#include "workstation/community/tests/WebTestSupport.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/HelpCapture.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;
namespace pg = platform::gui;
using namespace olbem::test;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "helppaneXXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct MainStub : pg::Window {
    std::vector<std::pair<pg::WPARAM, pg::LPARAM>> training;
    MainStub() {
        OnMessage(res::WmTrainingAction, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
            training.emplace_back(w, l);
            return 0;
        });
    }
};

class HelpPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpThemedWindows();
        ASSERT_FALSE(m_temp.path.empty());
        m_folder = m_temp.path / "help";
        Write(m_folder / "Cards.htm",
              "<html><head><title>Cards</title></head><body>"
              "<a id='ignored' href='#' data-tcard='10' data-name='FullQuote'>ten</a>"
              "<a id='quote' href='#' data-tcard='2' data-name='FullQuote'><b id='inner'>quote</b></a>"
              "<a id='other' href='Other.htm'>other</a></body></html>");
        Write(m_folder / "Other.htm", "<html><head><title>Other</title></head><body></body></html>");
        Write(m_temp.path / "outside.htm", "<p>outside</p>");
        fs::create_symlink(m_temp.path / "outside.htm", m_folder / "link.htm");
    }
    TempFolder m_temp;
    fs::path m_folder;
};

QVariant EvalApp(QWebEnginePage* page, const char* js) {
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(QString::fromLatin1(js), QWebEngineScript::ApplicationWorld,
                        [state](const QVariant& v) { *state = {true, v}; });
    EXPECT_TRUE(pg::PumpUntil([state] { return state->first; }, kWebWaitMs)) << js;
    return state->second;
}

QUrl File(const fs::path& p) {
    return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

TEST_F(HelpPaneTest, ShowsOnlyPagesInsideItsFolder) {
    HelpPane pane(m_folder);
    QUrl withFragment = File(m_folder / "Cards.htm");
    withFragment.setFragment("part");
    struct Case {
        const char* what;
        QUrl url;
        bool allowed;
    } const cases[] = {
        {"page", File(m_folder / "Cards.htm"), true},
        {"page and part", withFragment, true},
        {"dot-dot out", File(m_folder / ".." / "outside.htm"), false},
        {"link out", File(m_folder / "link.htm"), false},
        {"missing", File(m_folder / "Missing.htm"), false},
        {"the folder", File(m_folder), false},
        {"web", QUrl("http://127.0.0.1/Cards.htm"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pane.Allows(c.url), c.allowed);
    }
    EXPECT_FALSE(pane.ShowPage(m_temp.path / "outside.htm", ""));
}

// A training-card link of a page reaches the monitor, which posts its action to the frame;
// an action above 9 is ignored. Plain links move within the folder.
TEST_F(HelpPaneTest, TrainingCardLinksReachTheMonitor) {
    MainStub main;
    Capture capture(&main);
    ASSERT_TRUE(capture.Create());
    HelpPane pane(m_folder);
    pane.SetCard([&](int action, const std::string& name) { capture.OnTrainingCard(action, name); });
    ASSERT_TRUE(pane.ShowPage(m_folder / "Cards.htm", ""));
    ASSERT_TRUE(pg::PumpUntil([&] { return !pane.IsLoading() && pane.GetWindowText() == "Cards"; },
                              kWebWaitMs));
    // The bridge is there once the page's channel is up.
    ASSERT_TRUE(pg::PumpUntil(
        [&] { return EvalApp(pane.Page(), "!!(window.bridge && window.bridge.help)").toBool(); },
        kWebWaitMs));
    pane.RunScript(QStringLiteral("document.getElementById('ignored').click();"
                                  "document.getElementById('inner').click();"));
    ASSERT_TRUE(pg::PumpUntil([&] { return !main.training.empty(); }, kWebWaitMs));
    pg::PumpPending();
    EXPECT_EQ(main.training, (std::vector<std::pair<pg::WPARAM, pg::LPARAM>>{{1, 2}}));
    EXPECT_EQ(pane.Page()->url().fileName(), "Cards.htm");

    pane.RunScript(QStringLiteral("document.getElementById('other').click();"));
    EXPECT_TRUE(pg::PumpUntil([&] { return pane.GetWindowText() == "Other"; }, kWebWaitMs));
}

} // namespace
} // namespace olbem
