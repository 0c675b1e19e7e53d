// The application's documents against the loopback market server: start-up on a seed root,
// the profile after "AllSent", charts filled from the server's replies, File menu commands
// and a workspace saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"
#include "tools/seed/SeedRoot.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/feed/FramePort.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/wire/MarketProtocol.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/shell/tests/AppTestPort.h"
#include "workstation/shell/tests/StartedAppLoopback.h"

namespace olbem {
namespace {

using platform::gui::Document;

class DocumentsLoopback : public StartedAppLoopback<ProfilePort> {
protected:
    void Prepare(const std::filesystem::path& root) override {
        std::string error;
        ASSERT_TRUE(seed::WriteDefaultProfile(root, &error)) << error;
        std::filesystem::remove(root / "trader.sto");
        SetSettingForTest("DefaultProfile", "");
        SetSettingForTest("IgnoreClubProfile", "1");
        SetSettingForTest("Graph_Template", "");
    }
    // The default workspace's own charts ask the server after the initial load; their
    // requests are in before a case counts its own.
    void SetUp() override {
        StartedAppLoopback<ProfilePort>::SetUp();
        if (HasFatalFailure())
            return;
        const auto charts = static_cast<std::size_t>(m_docs->ChartTemplate()->DocumentCount());
        ASSERT_TRUE(Pump([&] { return Received("Graph?").size() >= charts; }));
    }
    void Send(const std::vector<std::string>& lines) {
        BroadcastAndWait(m_loop, *m_server, *m_port, lines);
    }
    // The middle half of the chart's price pane as grabbed: its pixels of colours other than
    // the two commonest (the fill and the grid); -1 when nothing could be grabbed.
    static int CandlePixels(GraphView2& view) {
        const QImage pane = platform::gui::GrabWindow(&view.m_Price);
        if (pane.isNull())
            return -1;
        std::map<platform::gui::COLORREF, int> colours;
        for (int x = pane.width() / 4; x < pane.width() * 3 / 4; ++x)
            for (int y = 0; y < pane.height(); ++y)
                ++colours[platform::gui::PixelAt(pane, x, y)];
        std::vector<int> counts;
        for (const auto& [colour, n] : colours)
            counts.push_back(n);
        std::sort(counts.rbegin(), counts.rend());
        int painted = 0;
        for (std::size_t i = 2; i < counts.size(); ++i)
            painted += counts[i];
        return painted;
    }
    // A chart of the symbol, filled by the server's 20 bars (merged into `bars` of its own).
    GraphView2* Chart(const std::string& symbol, int unit, int count, int bars = 20) {
        auto* view = dynamic_cast<GraphView2*>(
            m_docs->Charts()->OpenSymbolGraph(symbol, unit, count, nullptr));
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_TRUE(Pump([&] {
                return view->GetMainPGraph() && view->GetMainPGraph()->GetSize() == bars;
            })) << symbol
                << " " << unit << " " << count << " "
                << (view->GetMainPGraph() ? view->GetMainPGraph()->GetSize() : -1);
        }
        return view;
    }
    static QWidget* Outer(platform::gui::MDIChildWnd* frame) {
        return frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
    }
    static std::string Shot(const std::string& name) {
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        return std::string(QEB_SHOTS_DIR) + "/" + name;
    }
};

TEST_F(DocumentsLoopback, AfterAllSentAUserWithoutAProfileGetsTheSeedRootsDefault) {
    TMultiDocTemplate* data = m_docs->FindTemplateByDocName("Olbem");
    ASSERT_NE(data, nullptr);
    // The most active symbols under the market watch, which is the active window.
    ASSERT_EQ(data->DocumentCount(), 2);
    for (platform::gui::Document* doc : data->Documents()) {
        platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(doc);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsChildVisible());
    }
    platform::gui::MDIChildWnd* watch = m_frame->MDIGetActive();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->GetWindowPlacement().normalPosition, QRect(0, 0, 940, 270));
    // A later "AllSent" (a new connection's initial load) opens no second copy.
    m_server->DropConnections();
    ASSERT_TRUE(Pump([&] { return m_port->allSent >= 2; }));
    EXPECT_EQ(data->DocumentCount(), 2);
}

TEST_F(DocumentsLoopback, AChartOfALoopbackSymbolFillsFromTheRepliesAndShowsThem) {
    // Over the counter: the server's intraday bars from 10:00 fall in its session (09:45 on).
    const struct {
        platform::Language language;
        const char* caption;
        const char* shot;
    } cases[] = {{platform::Language::English, "1 Minute Delta Sugar", "chart-loopback-en.png"},
                 {platform::Language::Arabic,
                  "1 \xD8\xAF\xD9\x82\xD9\x8A\xD9\x82\xD8\xA9 "
                  "\xD8\xA7\xD9\x84\xD8\xAF\xD9\x84\xD8\xAA\xD8\xA7 "
                  "\xD9\x84\xD9\x84\xD8\xB3\xD9\x83\xD8\xB1",
                  "chart-loopback-ar.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        if (IsArabic(c.language)) {
            m_app->SwitchLanguage();
            m_frame->setLayoutDirection(Qt::RightToLeft);
        }
        const std::size_t before = Received("Graph?").size();
        GraphView2* view = Chart("EGS48031C016", 3, 1);
        ASSERT_NE(view, nullptr);
        const auto sent = Received("Graph?");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_NE(sent.back().find("|**EGS48031C016|31"), std::string::npos) << sent.back();
        EXPECT_EQ(view->Caption(), c.caption);
        platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(view->GetDocument());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWindowText(), view->Caption());
        EXPECT_EQ(Outer(frame)->size(), QSize(468, 400));
        // Inside the document area, on the side the language starts from.
        const QRect area = frame->GetMDIFrame()->MdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(Outer(frame)->geometry())) << c.shot;
        EXPECT_EQ(Outer(frame)->geometry().right() == area.right(), IsArabic(c.language));
        EXPECT_EQ(view->m_HRez, 5);
        m_frame->MDIActivate(frame);
        platform::gui::PumpPending();
        // The bars are drawn: the candles' colours sit among the price pane's pixels, right
        // of its value axis (where the grid lines and labels are).
        EXPECT_GT(CandlePixels(*view), 100);
        EXPECT_TRUE(platform::gui::GrabToPng(m_frame.get(), Shot(c.shot)));
        frame->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A saved chart keeps its series' description only: opened from its file it asks the server
// again and fills from the reply.
TEST_F(DocumentsLoopback, AChartSavedToAFileOpensAgainAndFillsFromTheServer) {
    const struct {
        platform::Language language;
        const char* tag;
    } cases[] = {{platform::Language::English, "en"}, {platform::Language::Arabic, "ar"}};
    const std::string ext = m_docs->ChartTemplate()->GetDocString(TMultiDocTemplate::filterExt);
    ASSERT_FALSE(ext.empty());
    // The default workspace's own chart stays open throughout.
    const int seeded = m_docs->ChartTemplate()->DocumentCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        if (IsArabic(c.language)) {
            m_app->SwitchLanguage();
            m_frame->setLayoutDirection(Qt::RightToLeft);
        }
        GraphView2* made = Chart("EGS48031C016", 3, 1);
        ASSERT_NE(made, nullptr);
        const std::string path = std::string("c:\\Qeb\\saved-chart-") + c.tag + ext;
        const std::string caption = made->Caption();
        ASSERT_TRUE(made->GetDocument()->OnSaveDocument(path));
        AppDocuments::FrameOf(made->GetDocument())->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(m_docs->ChartTemplate()->DocumentCount(), seeded);

        const std::size_t before = Received("Graph?").size();
        Document* doc = m_docs->OpenDocumentPath(path, nullptr, true);
        ASSERT_NE(doc, nullptr);
        ASSERT_FALSE(doc->Views().empty());
        auto* view = dynamic_cast<GraphView2*>(doc->Views().front());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Pump([&] { return Received("Graph?").size() == before + 1; }));
        EXPECT_NE(Received("Graph?").back().find("|**EGS48031C016|31"), std::string::npos)
            << Received("Graph?").back();
        ASSERT_TRUE(Pump([&] {
            return view->GetMainPGraph() && view->GetMainPGraph()->GetSize() == 20;
        })) << (view->GetMainPGraph() ? view->GetMainPGraph()->GetSize() : -1);
        EXPECT_EQ(view->m_HRez, 5);
        platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(doc);
        ASSERT_NE(frame, nullptr);
        // Captioned as it was saved, not by the file's name.
        EXPECT_EQ(view->Caption(), caption);
        EXPECT_EQ(frame->GetWindowText(), caption);
        EXPECT_EQ(doc->GetTitle(), caption);
        m_frame->MDIActivate(frame);
        platform::gui::PumpPending();
        // Candles among the price pane's pixels.
        EXPECT_GT(CandlePixels(*view), 100);
        EXPECT_TRUE(platform::gui::GrabToPng(
            m_frame.get(), Shot(std::string("chart-reopened-") + c.tag + ".png")));
        frame->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// File > New Chart: the symbol and unit asked for are charted; a cancelled prompt opens
// nothing.
TEST_F(DocumentsLoopback, FileNewChartChartsTheSymbolAndUnitAskedFor) {
    const int before = m_docs->ChartTemplate()->DocumentCount();
    const std::size_t asked = Received("Graph?").size();
    struct Case {
        bool chosen;
        int charts;
    } cases[] = {{false, before}, {true, before + 1}};
    for (const Case& c : cases) {
        m_docs->SetNewChartPrompt([&](std::string& symbol, int& unit, int& count) {
            symbol = "EGS48031C016";
            unit = 3;
            count = 5;
            return c.chosen;
        });
        ASSERT_TRUE(m_app->ExecuteCommand(res::ID_FILE_NEW_GRAPH));
        EXPECT_EQ(m_docs->ChartTemplate()->DocumentCount(), c.charts);
    }
    m_docs->SetNewChartPrompt(nullptr);
    ASSERT_TRUE(Pump([&] { return Received("Graph?").size() == asked + 1; }));
    EXPECT_NE(Received("Graph?").back().find("|**EGS48031C016|35"), std::string::npos);
    Document* doc = m_docs->ChartTemplate()->Documents().back();
    EXPECT_NE(dynamic_cast<GraphFrm*>(AppDocuments::FrameOf(doc)), nullptr);
    EXPECT_EQ(doc->GetTitle().rfind("5 Minute ", 0), 0u) << doc->GetTitle();
}

// File > Open: the chosen file opens in the template of its extension; a file no template
// takes is reported and opens nothing; a cancelled dialog opens nothing.
TEST_F(DocumentsLoopback, FileOpenOpensTheChosenFileOrSaysItCouldNot) {
    const std::string ext = m_docs->ChartTemplate()->GetDocString(TMultiDocTemplate::filterExt);
    const std::string filter = m_docs->OpenFileFilter();
    EXPECT_NE(filter.find("|*" + ext + "|"), std::string::npos) << filter;
    EXPECT_TRUE(filter.ends_with("|All Files (*.*)|*.*||")) << filter;

    const int seeded = m_docs->ChartTemplate()->DocumentCount(); // the default workspace's
    GraphView2* made = Chart("EGS48031C016", 3, 1);
    ASSERT_NE(made, nullptr);
    const std::filesystem::path saved = platform::PathMap::Root() / ("opened" + ext);
    ASSERT_TRUE(made->GetDocument()->OnSaveDocument("c:\\Qeb\\opened" + ext));
    AppDocuments::FrameOf(made->GetDocument())->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_docs->ChartTemplate()->DocumentCount(), seeded);
    const std::filesystem::path other = platform::PathMap::Root() / "notes.xyz";
    { std::ofstream(other) << "nothing a template reads"; }

    std::vector<std::string> told;
    m_docs->SetOpenFailureReporter([&](const std::string& text) { told.push_back(text); });
    // A name that tells no kind is opened as the kind the user picks: a chart, which cannot
    // read it.
    std::vector<std::string> askedKind;
    m_docs->SetKindChooser([&](const std::string& path, const std::vector<TMultiDocTemplate*>&) {
        askedKind.push_back(path);
        return m_docs->ChartTemplate();
    });
    const qebtest::AtScopeEnd restoreKinds([&] { m_docs->SetKindChooser(nullptr); });
    // Each case counts from where it starts: one that fails does not put the next ones off.
    const struct {
        const char* what;
        std::optional<std::string> chosen;
        int charts;
        std::size_t reports;
    } cases[] = {{"cancelled", std::nullopt, 0, 0},
                 {"no template takes it", other.string(), 0, 1},
                 {"a saved chart", saved.string(), 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string askedFilter;
        auto previous = platform::gui::SetFileChooser(
            [&](const platform::gui::FileDialogRequest& r) -> std::optional<std::string> {
                askedFilter = r.filter;
                return c.chosen;
            });
        const qebtest::AtScopeEnd restoreChooser(
            [&] { platform::gui::SetFileChooser(std::move(previous)); });
        const std::size_t children = m_frame->MDIChildren().size();
        const int charts = m_docs->ChartTemplate()->DocumentCount();
        const std::size_t reports = told.size();
        m_app->ExecuteCommand(res::ID_FILE_OPEN);
        EXPECT_EQ(askedFilter, filter);
        EXPECT_EQ(m_docs->ChartTemplate()->DocumentCount(), charts + c.charts);
        EXPECT_EQ(m_frame->MDIChildren().size(), children + std::size_t(c.charts));
        EXPECT_EQ(told.size(), reports + c.reports);
        if (c.reports && told.size() > reports) {
            EXPECT_EQ(told.back(), "Failed to open document.");
        }
    }
    EXPECT_EQ(askedKind, std::vector<std::string>{other.string()});
}

TEST_F(DocumentsLoopback, RequestTextsCaptionsAndTheChartTemplate) {
    struct Case {
        int unit, count;
        const char* sent;
        const char* caption;
        int bars;
    } cases[] = {// 20 bars 10 minutes apart from 10:00 make 7 of 30 minutes
                 {3, 30, "|**EGS30901C010|310", "30 Minute Oriental Weavers", 7},
                 {5, 1, "|EGS30901C010|51", "1 Day Oriental Weavers", 20}};
    for (const Case& c : cases) {
        GraphView2* view = Chart("EGS30901C010", c.unit, c.count, c.bars);
        ASSERT_NE(view, nullptr);
        const auto sent = Received("Graph?");
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(sent.back().find(c.sent), std::string::npos) << sent.back();
        EXPECT_EQ(sent.back().find("|**EGS30901C010|5"), std::string::npos);
        EXPECT_EQ(view->Caption(), c.caption);
        EXPECT_EQ(view->Unit(), c.unit);
        EXPECT_EQ(view->Count(), c.count);
    }
    // A chart template named with blanks around it: its resolution, the frame left alone.
    {
        GraphView2 model;
        model.Zoom().SetHRez(9);
        ASSERT_TRUE(model.SaveTemplate(platform::PathMap::Root() / "wide.tgr"));
    }
    m_app->SetSetting("Graph_Template", "  c:\\Qeb\\wide.tgr \t");
    GraphView2* view = Chart("EGS30901C010", 3, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_HRez, 9);
    EXPECT_NE(Outer(AppDocuments::FrameOf(view->GetDocument()))->size(), QSize(468, 400));
    m_app->SetSetting("Graph_Template", "");
}

TEST_F(DocumentsLoopback, TwoChartsOfDifferentMarketsLeaveTheSecondMarketsSessions) {
    // The over-the-counter market trades 10:15 to 13:00 (regular) from now on.
    Send({"D:" + std::to_string(kTableMarket) + ";2|5=10:15:00|13:00:00|10:45:00|13:30:00;"});
    GraphView2* main = Chart("EGS60121C018", 3, 1); // market 1
    GraphView2* otc = Chart("EGS48031C016", 3, 1);  // market 2
    ASSERT_NE(main, nullptr);
    ASSERT_NE(otc, nullptr);
    const auto& s = m_app->Tables().Sessions();
    EXPECT_EQ(s[0].open.hour * 100 + s[0].open.minute, 1015);
    EXPECT_EQ(s[0].close.hour * 100 + s[0].close.minute, 1300);
    EXPECT_EQ(s[1].open.hour * 100 + s[1].open.minute, 1045);
    // Each series keeps its own market's session: the second of the main market for a
    // listed symbol, the first of its market for one over the counter (the time zone is
    // the exchange's here).
    const auto& first = main->GetMainPGraph()->GetFirstDate();
    const auto& second = otc->GetMainPGraph()->GetFirstDate();
    EXPECT_EQ(first.GetOpenTime().Format("%H:%M"), "10:30");
    EXPECT_EQ(first.GetCloseTime().Format("%H:%M"), "15:29");
    EXPECT_EQ(second.GetOpenTime().Format("%H:%M"), "10:15");
    EXPECT_EQ(second.GetCloseTime().Format("%H:%M"), "13:00");
}

TEST_F(DocumentsLoopback, FileMenuCommandsOpenDocumentsAndAWorkspaceComesBack) {
    // File > New > Data, File > New, Position, Tree; Chart opens an empty chart, Mask nothing.
    struct Case {
        std::uint32_t command;
        const char* docName;
    } cases[] = {{res::ID_FILE_NEW_DATA, "Olbem"},
                 {res::ID_FILE_NEW, "Olbem"},
                 {res::ID_FILE_NEW_POSITION, "PosView"},
                 {res::ID_FILE_NEW_TREE, "TView"}};
    for (const Case& c : cases) {
        const int before = m_docs->FindTemplateByDocName(c.docName)->DocumentCount();
        EXPECT_TRUE(m_app->ExecuteCommand(c.command)) << c.command;
        EXPECT_EQ(m_docs->FindTemplateByDocName(c.docName)->DocumentCount(), before + 1)
            << c.command;
    }
    const std::size_t children = m_frame->MDIChildren().size();
    const int chartsBefore = m_docs->ChartTemplate()->DocumentCount();
    m_docs->SetNewChartPrompt([](std::string& symbol, int& unit, int& count) {
        symbol = "EGS65571C019";
        unit = 5;
        count = 1;
        return true;
    });
    EXPECT_TRUE(m_app->ExecuteCommand(res::ID_FILE_NEW_GRAPH));
    m_docs->SetNewChartPrompt(nullptr);
    ASSERT_EQ(m_docs->ChartTemplate()->DocumentCount(), chartsBefore + 1);
    ASSERT_EQ(m_frame->MDIChildren().size(), children + 1);
    // That chart goes again: the workspace below holds one chart of a symbol.
    platform::gui::MDIChildWnd* empty =
        AppDocuments::FrameOf(m_docs->ChartTemplate()->Documents().back());
    ASSERT_NE(empty, nullptr);
    empty->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app->ExecuteCommand(res::ID_FILE_LOADTEMPLATE);
    EXPECT_EQ(m_frame->MDIChildren().size(), children);

    // A chart among them; Save Layout, everything closed, Load.
    ASSERT_NE(Chart("EGS65571C019", 3, 1), nullptr);
    WorkspaceFile* ws = m_docs->Workspaces();
    ws->GetServices().chooseFile = [](bool) { return std::string("c:\\Qeb\\session.sto"); };
    EXPECT_TRUE(m_app->ExecuteCommand(res::ID_FILE_SAVEGROUP));
    ASSERT_TRUE(std::filesystem::exists(platform::PathMap::Root() / "session.sto"));
    std::map<std::string, int> counts;
    for (const auto& t : m_docs->Templates())
        counts[t->GetDocString(TMultiDocTemplate::docName)] = t->DocumentCount();
    for (platform::gui::MDIChildWnd* c : m_frame->MDIChildren())
        c->SubWindow()->close(); // its document goes with its last view
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_frame->MDIChildren().empty());
    for (const auto& t : m_docs->Templates())
        EXPECT_EQ(t->DocumentCount(), 0);
    EXPECT_TRUE(m_app->ExecuteCommand(res::ID_FILE_LOAD));
    for (const auto& [docName, count] : counts) {
        if (!WorkspaceFile::IsExcludedFromWorkspace(docName)) {
            EXPECT_EQ(m_docs->FindTemplateByDocName(docName)->DocumentCount(), count) << docName;
        }
    }
    // The chart came back with its record: its series' graph ids and resolution.
    // (Beside the default workspace's daily chart.)
    GraphView2* chart = nullptr;
    for (Document* doc : m_docs->ChartTemplate()->Documents())
        if (auto* v = dynamic_cast<GraphView2*>(doc->Views().front());
            v && v->m_StockId == "EGS65571C019")
            chart = v;
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_HRez, 5);
    EXPECT_TRUE(platform::gui::GrabToPng(m_frame.get(), Shot("workspace-reloaded-en.png")));
}

} // namespace
} // namespace olbem
