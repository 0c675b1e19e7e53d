// Chart openers: the request text, the caption, the series and the chart template.
#include <gtest/gtest.h>

#include <fstream>

#include <QComboBox>

#include "charting/DBsMan.h"
#include "platform/core/PathMap.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"

namespace olbem {
namespace {

// Records what the opener did to it.
class FakeChart : public ChartView {
public:
    // Gives back the user count taken for each graph in ShowPGraph; one release for each entry
    // keeps the counts balanced.
    ~FakeChart() override {
        for (auto* g : shown)
            g->DecUser();
    }
    // Taking a user count keeps the graph alive while the test reads it, whatever the opener does
    // with its own hold.
    void ShowPGraph(plintar::PGraph* g) override {
        g->AddUser();
        shown.push_back(g);
    }
    // Overlays go to the same list as first graphs, so tests tell them apart by the number shown
    // and by an unchanged caption.
    void AddPGraph(plintar::PGraph* g) override { ShowPGraph(g); }
    void SetRequest(std::unique_ptr<GraphData> r) override { request = std::move(r); }
    void SetChartInfo(const std::string& c, int u, int n, const std::string& s) override {
        caption = c;
        unit = u;
        count = n;
        symbol = s;
    }
    // Stands for a template load by reading one string from the file. If the archive cannot supply
    // it, the error becomes false, as a failed load must be an answer and not an exception.
    bool LoadTemplate(const std::filesystem::path& file) override {
        std::ifstream in(file, std::ios::binary);
        platform::Archive ar(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                                       std::istreambuf_iterator<char>()));
        try {
            templateText = ar.ReadString();
        } catch (const platform::ArchiveError&) {
            return false;
        }
        return true;
    }
    void Reattach() override { layout = "reattached"; }
    void SetDefaultLayout() override { layout = "default"; }

    std::vector<plintar::PGraph*> shown;
    std::unique_ptr<GraphData> request;
    std::string caption, symbol, templateText, layout;
    int unit = 0, count = 0;
};

TEST(ChartRequestText, CountAndPrefixFollowTheUnit) {
    // The text is the symbol, a bar, the unit digit and the count. Units 3 and 4 get the "**"
    // prefix, 5 and 6 do not. For unit 3 a count of 30 is asked for as 10, giving "310", while 5
    // stays 5; unit 4 keeps its 30.
    struct Case {
        int unit, count;
        const char* text;
    } cases[] = {{3, 30, "**EMAAR|310"}, {3, 10, "**EMAAR|310"}, {3, 5, "**EMAAR|35"},
                 {4, 30, "**EMAAR|430"}, {5, 1, "EMAAR|51"},     {6, 2, "EMAAR|62"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChartOpeners::RequestText("EMAAR", c.unit, c.count), c.text)
            << c.unit << " " << c.count;
    // The count comes before the unit here, the reverse of RequestText. The caption names the 30
    // the user chose, not the 10 that is requested. Searching back from position 0 tests only the
    // start of the text.
    EXPECT_EQ(ChartOpeners::Caption(30, 3, "Emaar").rfind("30 Minute", 0), 0u);
}

class ChartOpenersTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        m_docs = std::make_unique<AppDocuments>(m_app);
        m_charts = std::make_unique<ChartOpeners>(m_app, *m_docs);
        // The opener gets the fixture's own view as its new window, and lines for the server are
        // only recorded, with 1 as the answer.
        m_charts->GetServices().openChartWindow = [this] { return &m_view; };
        m_charts->GetServices().sendToServer = [this](const std::string& line) {
            m_sent.push_back(line);
            return 1;
        };
    }
    // The order matters: members are destroyed in reverse, so the openers and the documents go
    // before the application they were given.
    COlbemApp m_app;
    std::unique_ptr<AppDocuments> m_docs;
    std::unique_ptr<ChartOpeners> m_charts;
    FakeChart m_view;
    std::vector<std::string> m_sent;
};

TEST_F(ChartOpenersTest, ASymbolChartSendsItsRequestAndKeepsItsCaption) {
    // A null view makes the opener ask its service for a window.
    ASSERT_EQ(m_charts->OpenSymbolGraph("SYM", 3, 30, nullptr), &m_view);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_NE(m_sent[0].find("**SYM|310"), std::string::npos) << m_sent[0];
    EXPECT_EQ(m_sent[0].rfind("Graph?", 0), 0u) << m_sent[0];
    EXPECT_EQ(m_view.caption.rfind("30 Minute", 0), 0u) << m_view.caption;
    EXPECT_EQ(m_view.unit, 3);
    EXPECT_EQ(m_view.count, 30);
    EXPECT_EQ(m_view.symbol, "SYM");
    ASSERT_EQ(m_view.shown.size(), 1u);
    plintar::PGraph* g = m_view.shown[0];
    EXPECT_EQ(g->GetType(), 7u);
    EXPECT_EQ(g->GetCloseType(), 1);
    EXPECT_EQ(g->GetTimeUnit(), 3);
    // The graph keeps the 30 units that were asked for although the request line says 10.
    EXPECT_EQ(g->GetUnits(), 30);
    ASSERT_NE(m_view.request, nullptr);
    // The request must refer to the very graph on show; with another one the chart would not be
    // tied to its own request.
    EXPECT_EQ(m_view.request->GetGraph(), g);
    EXPECT_EQ(m_view.layout, "default");
}

// A symbol from a file or a drop never reshapes the request line.
TEST_F(ChartOpenersTest, ASymbolThatWouldChangeTheRequestLineIsNotAskedFor) {
    // The bar separates fields in the request and a line break would end it, so these symbols are
    // refused along with the empty one and one with a control character. Both openers must refuse
    // before anything is sent or shown.
    for (const char* bad : {"", "AB|C", "AB\nC", "AB\x01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ChartOpeners::IsRequestableSymbol(bad));
        EXPECT_EQ(m_charts->OpenSymbolGraph(bad, 5, 1, nullptr), nullptr);
        EXPECT_EQ(m_charts->OverlaySymbolGraph(bad, 5, 1, &m_view), nullptr);
    }
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_view.shown.empty());
    EXPECT_TRUE(ChartOpeners::IsRequestableSymbol("EGS30901C010"));
}

TEST_F(ChartOpenersTest, TheChartTemplateNameIsTrimmed) {
    platform::Archive ar;
    ar.WriteString("from template");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // opener reads it.
    std::ofstream(platform::PathMap::Root() / "chart.tgr", std::ios::binary)
        .write(reinterpret_cast<const char*>(ar.Buffer().data()), ar.Buffer().size());
    // The stored path has spaces and a tab around it and a drive prefix that the path map turns
    // into its root, where the file was written.
    m_app.SetSetting("Graph_Template", "  c:\\Qeb\\chart.tgr \t");
    m_charts->OpenSymbolGraph("SYM", 5, 1, nullptr);
    EXPECT_EQ(m_view.templateText, "from template");
    // A loaded template is followed by Reattach; the default layout is for a chart without one.
    EXPECT_EQ(m_view.layout, "reattached");
    EXPECT_EQ(m_sent.back().find("**"), std::string::npos);
    // This fixture does not empty the store, and a template name left there would change the
    // layout other tests expect.
    m_app.SetSetting("Graph_Template", "");
}

TEST_F(ChartOpenersTest, AnOverlayKeepsTheViewsCaption) {
    m_charts->OpenSymbolGraph("SYM", 5, 1, &m_view);
    const std::string caption = m_view.caption;
    // The overlay sends its own request and adds a second graph, but the caption still belongs to
    // the first symbol.
    m_charts->OverlaySymbolGraph("OTHER", 5, 1, &m_view);
    EXPECT_EQ(m_view.caption, caption);
    EXPECT_EQ(m_view.shown.size(), 2u);
    EXPECT_EQ(m_sent.size(), 2u);
    // No chart window: nothing is sent.
    m_charts->GetServices().openChartWindow = [] { return nullptr; };
    EXPECT_EQ(m_charts->OpenSymbolGraph("SYM", 5, 1, nullptr), nullptr);
    EXPECT_EQ(m_sent.size(), 2u);
}

TEST_F(ChartOpenersTest, ChartWindowsTakeTheApplicationsChartDatabases) {
    // Reads the database names from the window's combo box. If the box is not found the list is
    // empty, not a crash.
    auto listed = [](GraphView2& view) {
        auto* combo = qobject_cast<QComboBox*>(
            view.GetChartParams().GetDlgItem(vantrel::res::IDC_CHART_PARAMS_DATABASE));
        std::vector<std::string> names;
        for (int i = 0; combo && i < combo->count(); ++i)
            names.push_back(combo->itemText(i).toStdString());
        return names;
    };
    // None in the program: the window has no manager and its Chart Params list nothing.
    {
        GraphView2 view;
        EXPECT_EQ(view.Databases().Manager(), nullptr);
        EXPECT_TRUE(listed(view).empty());
    }
    vantrel::DBsMan man;
    for (const char* name : {"Quotes", "Archive"})
        man.AddDb(std::make_unique<vantrel::DBs>())->m_Name = name;
    // The manager is set before the next window is made, which is then expected to have it without
    // further calls.
    m_app.SetChartDatabases(&man);
    {
        GraphView2 view;
        EXPECT_EQ(view.Databases().Manager(), &man);
        EXPECT_EQ(view.GetChartParams().m_DBsMan, &man);
        EXPECT_EQ(listed(view), (std::vector<std::string>{"Quotes", "Archive"}));
    }
    // The manager is local to this test while the application belongs to the fixture and lives
    // longer, so the pointer is cleared here.
    m_app.SetChartDatabases(nullptr);
}

} // namespace
} // namespace olbem
