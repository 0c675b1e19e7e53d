// Split windows as the program opens them: a seeded depth window, split from its pane menu.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/PathMap.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PView.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/SplitFrm.h"

namespace olbem {
namespace {

class SplitWindowsApp : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        m_frame = std::make_unique<platform::gui::MDIFrameWnd>();
        m_frame->resize(900, 700);
        m_frame->show();
        m_app.SetMainWindow(m_frame.get());
        m_docs = AppDocuments::Install(m_app);
        m_docs->Charts()->GetServices().sendToServer = [this](const std::string& line) {
            sent.push_back(line);
            return 1;
        };
    }
    void TearDown() override {
        m_frame.reset();
        AppDocuments::Uninstall();
    }
    SplitChildFrm* OpenSeeded(const std::string& name, const std::vector<int>& modes) {
        const std::vector<std::uint8_t> bytes = seed::DepthSelectionBytes(modes);
        std::ofstream(platform::PathMap::Root() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        platform::gui::Document* doc = m_docs->OpenDocumentPath("c:\\Qeb\\" + name, nullptr, true);
        return doc ? dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(doc)) : nullptr;
    }
    static QPoint Centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    COlbemApp m_app;
    std::unique_ptr<platform::gui::MDIFrameWnd> m_frame;
    AppDocuments* m_docs = nullptr;
    std::vector<std::string> sent;
};

TEST_F(SplitWindowsApp, TenMinutesToTheRightChartsTheWindowsSymbolAndNestsOnTheSecondSplit) {
    SplitChildFrm* frame = OpenSeeded("orders5-sum.sel", {32});
    ASSERT_NE(frame, nullptr);
    frame->resize(600, 400);
    QCoreApplication::processEvents();
    TSplitter& outer = frame->Splitter();
    auto* depth = dynamic_cast<PView*>(outer.GetPane(0, 0));
    ASSERT_NE(depth, nullptr);
    std::string symbol = "SYM";
    frame->SendMessage(kMsgSymbolSelected, kOpenerCode,
                       reinterpret_cast<platform::gui::LPARAM>(&symbol));
    ASSERT_EQ(depth->Symbol(), "SYM");

    // "New Right > Graphs > 10 Min" on the only pane.
    ASSERT_TRUE(frame->FindTarget(Centre(depth)));
    platform::gui::Window* chart = frame->SplitTarget(32998);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->objectName(), "GraphView2");
    EXPECT_EQ(outer.GetColumnCount(), 2);
    EXPECT_EQ(outer.GetPane(0, 1), chart);
    EXPECT_EQ(outer.ColumnInfo()[1].nCurSize, 100);
    bool asked = false;
    for (const std::string& line : sent)
        asked = asked || line.find("**SYM|310") != std::string::npos;
    EXPECT_TRUE(asked) << (sent.empty() ? std::string("nothing sent") : sent.back());

    // The same on one pane of the two: a nested frame in that pane's place.
    ASSERT_TRUE(frame->FindTarget(Centre(depth)));
    platform::gui::Window* below = frame->SplitTarget(32993); // New Down > Price List
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(outer.GetColumnCount(), 2);
    auto* nested = dynamic_cast<SplitFrm*>(outer.GetPane(0, 0));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetPane(0, 0), depth);
    auto* second = dynamic_cast<PView*>(below);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->ByPrice());
    EXPECT_EQ(second->Symbol(), "SYM"); // told the window's symbol, found in the nested frame
}

} // namespace
} // namespace olbem
