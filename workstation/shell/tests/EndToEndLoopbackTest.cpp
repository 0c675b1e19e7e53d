// The workstation as a user meets it, against the loopback market server: the disclaimer and
// the logon answered through their windows, the seed root's market watch live, a view made
// with the Display Builder, sorted, filtered, saved and opened again, a daily chart from a
// market row with an indicator from the Graph menu, the layout saved, Exit with a changed
// view, and the next start showing the same windows; in English and in Arabic. Every command
// goes through the menus and context menus the program shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "workstation/shell/tests/UserDriver.h"

namespace olbem {
namespace {

namespace pg = platform::gui;

class EndToEnd : public ProgramLoopback {
protected:
    // What one language's run hands from step to step, in the order the steps make it: the
    // program goes before the answers it was started with.
    struct Run {
        Language l;
        Answers answers;
        std::unique_ptr<COlbemApp> app;
        CMainFrame* frame = nullptr;
        GridView* watch = nullptr;
        std::multiset<std::string> seedWindows;
        int dataDocs = 0;
        ZorvView* mine = nullptr;
        ViewDefinition market;
        std::string symbolField, lastField, changeField, condition;
        std::filesystem::path mineFile;
        std::multiset<std::string> shown;
        bool built = false;
        bool applied = false;
        std::vector<std::string> asked;
    };

    // The Last column of the user's own view, as numbers.
    static std::vector<double> LastPrices(ZorvView* mine) {
        std::vector<double> values;
        for (const std::string& t : Column(mine, 1))
            values.push_back(std::atof(t.c_str()));
        return values;
    }

    // A new user's data root, and no profile of their own yet; the logon, and the market
    // watch with its prices, live, within 5 s of it.
    void LogOnToALiveWatch(Run& r) {
        const Language& l = r.l;
        Answers& answers = r.answers;
        ASSERT_NO_FATAL_FAILURE(PrepareNewUser(IsArabic(l.language)));
        m_errors.clear();

        ASSERT_NO_FATAL_FAILURE(StartToTheFrame(answers, r.app, r.frame));
        CMainFrame* frame = r.frame;
        ASSERT_NO_FATAL_FAILURE(WaitForLiveWatch(r.watch));
        EXPECT_LE(std::chrono::steady_clock::now() - m_loggedOnAt, std::chrono::seconds(5));
        EXPECT_EQ(r.app->IsArabic(), IsArabic(l.language));
        EXPECT_EQ(frame->layoutDirection() == Qt::RightToLeft, IsArabic(l.language));
        ASSERT_NE(ViewTitled("Most Active|"), nullptr);
        Shot(frame, std::string("workstation-") + l.tag + ".png");
        r.seedWindows = Windows(*frame);
        EXPECT_EQ(r.seedWindows.size(), 3u) << ::testing::PrintToString(r.seedWindows);
    }

    // A new data display, given its table and columns by the Display Builder from its
    // context menu.
    void BuildAView(Run& r) {
        const Language& l = r.l;
        Answers& answers = r.answers;
        CMainFrame* frame = r.frame;
        r.dataDocs = DataTemplate()->DocumentCount();
        const int dataDocs = r.dataDocs;
        ChooseFromMenuBar(*frame, res::ID_FILE_NEW_DATA);
        ASSERT_TRUE(pg::PumpUntil([&] { return DataTemplate()->DocumentCount() == dataDocs + 1; }));
        ZorvView*& mine = r.mine;
        mine = ActiveDataView(*frame);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->List().GetColumnCount(), 0);
        r.market = seed::MarketWatchView();
        const ViewDefinition& market = r.market;
        r.symbolField = market.columns[0]->m_field;
        r.lastField = market.columns[2]->m_field;
        r.changeField = market.columns[3]->m_field;
        const std::string &symbolField = r.symbolField, &lastField = r.lastField,
                          &changeField = r.changeField;
        bool& built = r.built;
        built = false;
        ChooseInNextPopup(answers, res::ID_DATABASE_OPEN);
        answers.When<DBtables>([this, &market, &symbolField, &lastField, &changeField, &built,
                                tag = std::string(l.tag)](DBtables& builder) {
            auto doubleClick = [&](int id, const std::string& field) {
                DoubleClickField(builder, id, field);
            };
            doubleClick(res::IDC_DISPLAY_BUILDER_TABLES, market.table);
            for (const std::string& f : {symbolField, lastField, changeField})
                doubleClick(res::IDC_DISPLAY_BUILDER_FIELDS, f);
            EXPECT_EQ(builder.ChosenItems().size(), 3u);
            Shot(&builder, std::string("display-builder-dialog-") + tag + ".png");
            built = true;
            Click(builder.GetDlgItem(pg::IDOK));
        });
        RightClickAt(mine->List().viewport(), QPoint(30, 30));
        ASSERT_TRUE(pg::PumpUntil([&] { return built && mine->Core().IsOpen(); }))
            << mine->Core().Definition().table << ": " << mine->Core().QueryText() << " "
            << ::testing::PrintToString(answers.unexpected) << ::testing::PrintToString(m_errors);
        ASSERT_TRUE(pg::PumpUntil([&] { return mine->List().GetRowCount() == 6; }));
        EXPECT_TRUE(platform::EqualsAsciiNoCase(mine->Core().Definition().table, market.table));
        EXPECT_EQ(mine->List().GetColumnCount(), 3);
    }

    // Sorted by a right click on the Last column's header, twice: descending; then filtered
    // with the condition helper from the Database menu.
    void SortAndFilter(Run& r) {
        Answers& answers = r.answers;
        CMainFrame* frame = r.frame;
        ZorvView*& mine = r.mine;
        auto lastPrices = [&] { return LastPrices(mine); };
        for (int click = 0; click < 2; ++click) {
            QWidget* strip = nullptr;
            const QPoint at = HeaderPoint(mine, 1, strip);
            RightClickAt(strip, at);
        }
        ASSERT_TRUE(pg::PumpUntil([&] {
            const auto v = lastPrices();
            return v.size() == 6 && std::is_sorted(v.rbegin(), v.rend()) && v.front() != v.back();
        })) << ::testing::PrintToString(lastPrices());
        EXPECT_NE(mine->Core().Definition().orderBy.find(r.lastField), std::string::npos);

        r.condition = "[" + r.symbolField + "] <> 'EGS30901C010'";
        const std::string& condition = r.condition;
        bool& applied = r.applied;
        applied = false;
        answers.When<CondHelp>([&condition, &applied](CondHelp& helper) {
            Type(helper.GetDlgItem(res::IDC_CONDITION_FULL_CONDITION), condition);
            Click(helper.GetDlgItem(res::IDC_CONDITION_APPLY));
            applied = true;
        });
        ChooseFromMenuBar(*frame, res::ID_DATABASE_CONDITION);
        ASSERT_TRUE(pg::PumpUntil([&] { return applied && mine->List().GetRowCount() == 5; }));
        EXPECT_EQ(mine->Core().Definition().filter, condition);
        const std::vector<std::string> mineSymbols = Column(mine, 0);
        EXPECT_EQ(std::count(mineSymbols.begin(), mineSymbols.end(), "EGS30901C010"), 0);
        if (CondHelp* helper = mine->ConditionBuilder())
            Click(helper->GetDlgItem(pg::IDOK));
    }

    // Saved with File > Save, which asks for its name; closed; opened again.
    void SaveAndReopen(Run& r) {
        const Language& l = r.l;
        Answers& answers = r.answers;
        CMainFrame* frame = r.frame;
        ZorvView*& mine = r.mine;
        const std::string& condition = r.condition;
        auto lastPrices = [&] { return LastPrices(mine); };
        const int dataDocs = r.dataDocs;
        r.mineFile = m_root / (std::string("My Watch ") + l.tag + ".sav");
        const std::filesystem::path& mineFile = r.mineFile;
        std::filesystem::remove(mineFile);
        ASSERT_NE(mine->GetDocument(), nullptr);
        EXPECT_TRUE(mine->GetDocument()->IsModified());
        ASSERT_NO_FATAL_FAILURE(SaveCloseAndReopen(answers, *frame, mine, mineFile, dataDocs, 5));
        EXPECT_EQ(mine->Core().Definition().filter, condition);
        EXPECT_EQ(mine->List().GetColumnCount(), 3);
        const auto reopened = lastPrices();
        EXPECT_TRUE(std::is_sorted(reopened.rbegin(), reopened.rend()))
            << ::testing::PrintToString(reopened);
        ASSERT_TRUE(answers.AllUsed());
    }

    // A daily chart from the market watch's first row: Graphs > Daily on its menu, and a
    // moving average from the Graph menu's indicators.
    void DailyChart(Run& r) {
        const Language& l = r.l;
        Answers& answers = r.answers;
        CMainFrame* frame = r.frame;
        GridView* watch = r.watch;
        const std::string firstSymbol = Cell(watch, 0, 0);
        GraphView2* daily = nullptr;
        ASSERT_NO_FATAL_FAILURE(DailyChartOfFirstRow(answers, *frame, watch, daily));
        {
            std::string symbol, name;
            long number = 0;
            daily->GetMainPGraph()->GetID(symbol, name, number);
            EXPECT_EQ(symbol, firstSymbol);
            EXPECT_EQ(daily->GetMainPGraph()->GetTimeUnit(), plintar::UnitDays);
        }
        ASSERT_NO_FATAL_FAILURE(AddMovingAverage(answers, *frame, *daily));
        Shot(frame, std::string("workstation-chart-") + l.tag + ".png");
        ASSERT_TRUE(answers.AllUsed());
    }

    // The layout saved as the user's profile, which the next start reads; the saved view
    // changed again (sorted the other way), then Exit: asked about it, Yes saves it, and the
    // frame closes.
    void SaveLayoutAndExit(Run& r) {
        Answers& answers = r.answers;
        CMainFrame* frame = r.frame;
        ZorvView* mine = r.mine;
        const std::filesystem::path& mineFile = r.mineFile;
        auto lastPrices = [&] { return LastPrices(mine); };
        const std::filesystem::path profile = m_root / "trader.STO";
        AnswerFileDialog(answers, profile);
        ChooseFromMenuBar(*frame, res::ID_FILE_SAVEGROUP);
        ASSERT_TRUE(pg::PumpUntil([&] { return std::filesystem::is_regular_file(profile); }));
        r.shown = Windows(*frame);
        const std::multiset<std::string>& shown = r.shown;
        EXPECT_EQ(shown.size(), r.seedWindows.size() + 2) << ::testing::PrintToString(shown);

        ChooseWindow(*frame,
                     AppDocuments::FrameOf(mine->GetDocument())->windowTitle().toStdString());
        {
            QWidget* strip = nullptr;
            const QPoint at = HeaderPoint(mine, 1, strip);
            RightClickAt(strip, at);
        }
        ASSERT_TRUE(pg::PumpUntil([&] {
            const auto v = lastPrices();
            return v.size() == 5 && std::is_sorted(v.begin(), v.end());
        }));
        ASSERT_TRUE(mine->GetDocument()->IsModified());
        const std::string mineTitle = mine->GetDocument()->GetTitle();
        std::vector<std::string>& asked = r.asked;
        answers.When<QMessageBox>([&asked](QMessageBox& box) {
            asked.push_back(box.text().toStdString());
            Click(box.button(QMessageBox::Yes));
        });
        const auto savedBefore = std::filesystem::last_write_time(mineFile);
        ChooseFromMenuBar(*frame, res::ID_APP_EXIT);
        ASSERT_TRUE(pg::PumpUntil([&] { return frame->IsClosed(); }, 5000))
            << ::testing::PrintToString(answers.unexpected);
        ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(answers.unexpected);
        EXPECT_NE(asked[0].find(mineTitle), std::string::npos) << asked[0];
        EXPECT_NE(std::filesystem::last_write_time(mineFile), savedBefore);
        EXPECT_EQ(r.app->ExitInstance(), 0);
        r.app.reset();
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        EXPECT_EQ(m_errors, std::vector<std::string>{});
    }

    // The next start shows the same windows, the view as the layout holds it.
    void StartAgain(Run& r) {
        const Language& l = r.l;
        Answers& answers = r.answers;
        const std::multiset<std::string>& shown = r.shown;
        const std::string& condition = r.condition;
        ZorvView*& mine = r.mine;
        auto lastPrices = [&] { return LastPrices(mine); };
        std::unique_ptr<COlbemApp> again = Start(answers);
        ASSERT_NE(again, nullptr) << (m_errors.empty() ? "" : m_errors[0]);
        CMainFrame* second = again->GetMainFrame();
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(pg::PumpUntil([&] { return Windows(*second) == shown; }))
            << ::testing::PrintToString(Windows(*second)) << " after "
            << ::testing::PrintToString(shown);
        EXPECT_EQ(second->layoutDirection() == Qt::RightToLeft, IsArabic(l.language));
        mine = nullptr; // the first run's window is gone
        ASSERT_TRUE(pg::PumpUntil([&] {
            for (pg::MDIChildWnd* child : second->MDIChildren())
                if (auto* v = dynamic_cast<ZorvView*>(child->GetActiveView());
                    v && v->Core().Definition().filter == condition)
                    mine = v;
            const auto v = mine ? lastPrices() : std::vector<double>{};
            return v.size() == 5 && std::is_sorted(v.rbegin(), v.rend());
        }));
        EXPECT_EQ(mine->Core().Definition().filter, condition);
        Shot(second, std::string("workstation-again-") + l.tag + ".png");
        ASSERT_TRUE(answers.AllUsed());

        ChooseFromMenuBar(*second, res::ID_APP_EXIT);
        ASSERT_TRUE(pg::PumpUntil([&] { return second->IsClosed(); }, 5000))
            << ::testing::PrintToString(answers.unexpected);
        EXPECT_EQ(again->ExitInstance(), 0);
        again.reset();
        std::filesystem::remove(r.mineFile);
        if (IsArabic(l.language))
            SwitchResourceLanguage(platform::Language::English);
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        EXPECT_EQ(m_errors, std::vector<std::string>{});
    }
};

// An application that ends without its exit (a start-up that stopped half-way, a failed
// step): its windows go with it, a chart among them, and none of them reaches a frame that
// is half gone.
TEST_F(EndToEnd, AnApplicationEndedWithoutItsExitTakesItsWindowsWithIt) {
    std::string error;
    ASSERT_TRUE(seed::WriteSeedRoot(m_root, true, &error)) << error;
    Answers answers;
    std::unique_ptr<COlbemApp> app = Start(answers);
    ASSERT_NE(app, nullptr) << (m_errors.empty() ? "" : m_errors[0]);
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(pg::PumpUntil([&] {
        const std::multiset<std::string> shown = Windows(*frame);
        return std::any_of(shown.begin(), shown.end(),
                           [](const std::string& w) { return w.rfind("chart ", 0) == 0; });
    })) << ::testing::PrintToString(Windows(*frame));
    app.reset();
    EXPECT_EQ(vantrel::MainWindow(), nullptr);
    EXPECT_EQ(pg::GetMainWnd(), nullptr);
    // Nor do the views' services, which reach into the application.
    EXPECT_EQ(ZorvView::GetServices().tables, nullptr);
    EXPECT_FALSE(ZorvView::GetServices().interfaceLanguage);
}

TEST_F(EndToEnd, ANewUsersDayInBothLanguages) {
    const Language languages[] = {{platform::Language::English, "en"},
                                  {platform::Language::Arabic, "ar"}};
    for (const Language& l : languages) {
        SCOPED_TRACE(l.tag);
        Run run;
        run.l = l;
        ASSERT_NO_FATAL_FAILURE(LogOnToALiveWatch(run));
        ASSERT_NO_FATAL_FAILURE(BuildAView(run));
        ASSERT_NO_FATAL_FAILURE(SortAndFilter(run));
        ASSERT_NO_FATAL_FAILURE(SaveAndReopen(run));
        ASSERT_NO_FATAL_FAILURE(DailyChart(run));
        ASSERT_NO_FATAL_FAILURE(SaveLayoutAndExit(run));
        ASSERT_NO_FATAL_FAILURE(StartAgain(run));
    }
}

} // namespace
} // namespace olbem
