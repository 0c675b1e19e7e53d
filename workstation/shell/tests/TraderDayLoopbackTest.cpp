// A trader's whole day on the real program against the loopback market and broker servers,
// in English and in Arabic: log on, the watch, an own view, a chart with an indicator and a
// trend line, depth, full quote and trades, the language switched and back, a theme and the
// Defaults as administrator, the layout saved and loaded, export, the spreadsheet link and the
// chart to MetaStock, messages, a broker order placed, modified and cancelled, then clubs, chat and
// news. Each task is checked; with QEB_TOUR_SHOTS set each also leaves a picture in that folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "charting/XWnd.h"
#include "platform/core/Text.h"
#include "tools/broker/BrokerServer.h"
#include "workstation/app/DesignerAndDialogs.h"
#include "workstation/app/ProgramServices.h"
#include "workstation/feed/gui/Elink.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/feed/links/MetaStockWriter.h"
#include "workstation/feed/links/Msfl.h"
#include "workstation/shell/DefDialogs.h"
#include "workstation/shell/tests/UserDriver.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/trading/BrokerConnections.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/trading/SecurityDialogs.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridSheetDialog.h"

namespace olbem {
namespace {

namespace pg = platform::gui;
namespace fs = std::filesystem;

using test::Shown;
template <class V> V* AnyView() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = dynamic_cast<V*>(w))
            return v;
    return nullptr;
}

class TraderDay : public ProgramLoopback, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        ProgramLoopback::SetUp();
        if (HasFatalFailure())
            return;
        // The trader is an administrator: the server's privileges say so at the logon.
        m_server->Stop();
        loopback::MarketSettings market;
        market.port = 0;
        market.tickMs = 0; // the test ticks
        market.users["trader"] = "secret1";
        market.privileges += "4=1|";
        m_server =
            std::make_unique<loopback::MarketServer>(market, loopback::MarketData::BuiltIn());
        std::string error;
        ASSERT_TRUE(m_server->Start(&error)) << error;
        loopback::BrokerSettings s;
        s.port = 0;
        m_broker = std::make_unique<loopback::BrokerServer>(s, loopback::BrokerData::BuiltIn());
        ASSERT_TRUE(m_broker->Start(&error)) << error;
        // The program's own services, as its start installs them, the broker at the test's.
        m_beforeStart = [this](COlbemApp& app) {
            InstallProgramServices(app, m_loop);
            InstallBrokerWindows(app, m_broker->Port());
        };
        if (const char* dir = std::getenv("QEB_TOUR_SHOTS"))
            m_shots = dir;
    }
    void TearDown() override {
        SetBrokerBoxFunction(nullptr);
        UninstallDesignerAndDialogs();
        if (m_broker)
            m_broker->Stop();
        ProgramLoopback::TearDown();
    }
    // The task's picture, in the picture mode only.
    void TaskShot(QWidget* w, int task, const std::string& name) {
        if (m_shots.empty() || !w)
            return;
        pg::PumpPending();
        char number[8];
        std::snprintf(number, sizeof number, "%02d", task);
        fs::create_directories(m_shots);
        EXPECT_TRUE(pg::GrabToPng(w, (fs::path(m_shots) / (std::string("day-") + number + "-" +
                                                           name + "-" + GetParam().tag + ".png"))
                                         .string()));
    }
    static pg::View* ActiveView(CMainFrame& frame) {
        pg::MDIChildWnd* child = frame.MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    }
    // The command from the context menu of the view's row.
    void FromRow(Answers& answers, GridView* view, int row, std::uint32_t id) {
        view->SelectRecord(row);
        ChooseInNextPopup(answers, id);
        RightClickAt(view->List().viewport(), RowPoint(view, row));
    }
    static std::string Trimmed(const std::string& s) {
        return std::string(platform::TrimBlanks(s));
    }
    // How many of the series' daily bars the MetaStock folder holds under the symbol.
    static int StoredBars(const fs::path& folder, const std::string& symbol,
                          const plintar::PGraph& series) {
        std::int8_t dir = 0;
        if (msfl::MSFL1_OpenDirectory(folder.c_str(), &dir, msfl::MSFL_DIR_READ_ONLY) != 0)
            return 0;
        int found = 0;
        std::int32_t handle = 0;
        const auto key = MetaStockWriter::MakeKey(symbol, dir, 0);
        if (msfl::MSFL1_GetSecurityHandle(&key, &handle) == 0)
            for (const MetaStockBar& bar : LoadSeriesPoints(series)) {
                const auto rec = MetaStockWriter::MakePrice(bar, 0);
                const msfl::MSFL_DATE_TIME when{rec.lDate, rec.lTime};
                std::int32_t position = 0;
                found += msfl::MSFL1_FindDataDate(handle, &when, &position, 2) == 0;
            }
        msfl::MSFL1_CloseDirectory(dir);
        return found;
    }

    // What the day's tasks hand on to each other, in the order the tasks make it: the program
    // goes before the answers it was started with.
    struct Day {
        bool arabic = false;
        fs::path work, metaStock;
        Answers answers;
        std::unique_ptr<COlbemApp> app;
        CMainFrame* frame = nullptr;
        GridView* watch = nullptr;
        std::string firstSymbol;
        bool defaultsShown = false;
        std::vector<fs::path> opened;
        std::vector<std::string> boxes;
        bool systemMessage = false;
    };

    // A new user's root with the built-in themes, and the day's own folder.
    void Prepare(Day& d) {
        const Language l = GetParam();
        d.arabic = IsArabic(l.language);
        ASSERT_NO_FATAL_FAILURE(PrepareNewUser(d.arabic));
        // The built-in themes as set-up writes them, so that there is a next theme.
        std::filesystem::remove(m_root / "_Main.thm");
        RegisterThemeSlots();
        auto palettes = MakeBuiltInPalettes();
        for (std::size_t i = 0; i < palettes.size(); ++i)
            RegisterPalette("Theme " + std::to_string(i + 1), palettes[i]);
        ASSERT_TRUE(SaveThemeFile("c:\\Qeb\\_Main.thm"));
        DeleteThemePalettes();
        d.work = m_root / (std::string("day-") + l.tag);
        fs::remove_all(d.work);
        fs::create_directories(d.work);
        // Task 9's MetaStock folder: the program reads its settings once, at the start.
        d.metaStock = d.work / "ms";
        fs::create_directories(d.metaStock);
        SetSettingForTest("MS_Path", d.metaStock.string());
        SetSettingForTest("MS_Daily", "Daily");
    }

    // 1. Log on: the disclaimer and the logon answered through their windows.
    void LogOn(Day& d) {
        Answers& answers = d.answers;
        ASSERT_NO_FATAL_FAILURE(StartToTheFrame(answers, d.app, d.frame));
        CMainFrame* frame = d.frame;
        ASSERT_TRUE(pg::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }));
        EXPECT_EQ(frame->layoutDirection() == Qt::RightToLeft, d.arabic);
        TaskShot(frame, 1, "logon");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 1";
    }

    // 2. The market watch, live: a tick changes its prices.
    void LiveWatch(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        d.watch = nullptr;
        ASSERT_NO_FATAL_FAILURE(WaitForLiveWatch(d.watch));
        TaskShot(frame, 2, "watch");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 2";
    }

    // 3. An own view: File > New > Data Display, its columns from the Display Builder, saved,
    // closed and opened again.
    void OwnView(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        const ViewDefinition market = seed::MarketWatchView();
        const int dataDocs = DataTemplate()->DocumentCount();
        Choose(*frame, res::ID_FILE_NEW_DATA);
        ASSERT_TRUE(pg::PumpUntil([&] { return DataTemplate()->DocumentCount() == dataDocs + 1; }));
        ZorvView* mine = ActiveDataView(*frame);
        ASSERT_NE(mine, nullptr);
        ChooseInNextPopup(answers, res::ID_DATABASE_OPEN);
        answers.When<DBtables>([&](DBtables& builder) {
            auto pick = [&](int id, const std::string& field) {
                DoubleClickField(builder, id, field);
            };
            pick(res::IDC_DISPLAY_BUILDER_TABLES, market.table);
            pick(res::IDC_DISPLAY_BUILDER_FIELDS, market.columns[0]->m_field);
            pick(res::IDC_DISPLAY_BUILDER_FIELDS, market.columns[2]->m_field);
            Click(builder.GetDlgItem(pg::IDOK));
        });
        RightClickAt(mine->List().viewport(), QPoint(30, 30));
        ASSERT_TRUE(pg::PumpUntil([&] {
            return mine->Core().IsOpen() && mine->List().GetRowCount() == 6;
        })) << ::testing::PrintToString(answers.unexpected);
        ASSERT_NO_FATAL_FAILURE(
            SaveCloseAndReopen(answers, *frame, mine, d.work / "Mine.sav", dataDocs, 6));
        EXPECT_EQ(mine->List().GetColumnCount(), 2);
        TaskShot(frame, 3, "own-view");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 3";
    }

    // 4. A daily chart from the watch's first row, a moving average from the Graph menu and a
    // trend line drawn with its tool; saved, closed and opened again with both.
    void Chart(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        GridView* watch = d.watch;
        TMultiDocTemplate* charts = ChartTemplate();
        const int chartDocs = charts->DocumentCount();
        d.firstSymbol = Cell(watch, 0, 0);
        GraphView2* daily = nullptr;
        ASSERT_NO_FATAL_FAILURE(DailyChartOfFirstRow(answers, *frame, watch, daily));
        const int graphs = daily->m_Price.GraphCount();
        ASSERT_NO_FATAL_FAILURE(AddMovingAverage(answers, *frame, *daily));
        {
            auto* chartFrame = dynamic_cast<GraphFrm*>(AppDocuments::FrameOf(daily->GetDocument()));
            ASSERT_NE(chartFrame, nullptr);
            NToolBar* tools = chartFrame->DrawingBar();
            ASSERT_NE(tools, nullptr);
            QRect trend;
            ASSERT_TRUE(tools->GetRect(res::ID_TREND_LINE, trend));
            QTest::mouseClick(tools, Qt::LeftButton, {}, trend.center());
            vantrel::XWnd& price = daily->m_Price;
            const QPoint from =
                             price.ClientOrigin() + QPoint(price.width() / 4, price.height() / 3),
                         to = price.ClientOrigin() + QPoint(price.width() / 2, price.height() / 2);
            QTest::mousePress(&price, Qt::LeftButton, {}, from);
            QTest::mouseMove(&price, (from + to) / 2);
            QTest::mouseMove(&price, to);
            QTest::mouseRelease(&price, Qt::LeftButton, {}, to);
            ASSERT_EQ(price.Shapes().size(), 1u);
        }
        TaskShot(frame, 4, "chart");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 4";
        const fs::path chartFile = d.work / "Daily.tgr";
        AnswerFileDialog(answers, chartFile);
        Choose(*frame, res::ID_FILE_SAVE_AS);
        ASSERT_TRUE(pg::PumpUntil([&] { return fs::is_regular_file(chartFile); }))
            << ::testing::PrintToString(answers.unexpected);
        AppDocuments::FrameOf(daily->GetDocument())->PostMessage(pg::WM_CLOSE);
        ASSERT_TRUE(pg::PumpUntil([&] { return charts->DocumentCount() == chartDocs; }));
        AnswerFileDialog(answers, chartFile);
        Choose(*frame, res::ID_FILE_OPEN);
        ASSERT_TRUE(pg::PumpUntil([&] {
            return NewChartWithBars(*frame, chartDocs, daily) &&
                   daily->m_Price.GraphCount() == graphs + 1;
        }));
        EXPECT_EQ(daily->m_Price.Shapes().size(), 1u);
        ASSERT_TRUE(answers.AllUsed());
    }

    // 5. Depth, full quote and trades of the watch's first row, from its context menu.
    void SymbolWindows(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        GridView* watch = d.watch;
        const std::string& firstSymbol = d.firstSymbol;
        const bool arabic = d.arabic;
        const struct {
            std::uint32_t command;
            const char* name;
        } symbolWindows[] = {{res::ID_MAIN_ORDERS_BEST10, "depth"},
                             {res::ID_MAIN_ALLVIEW, "full-quote"},
                             {res::ID_MAIN_TRADES, "trades"}};
        for (const auto& w : symbolWindows) {
            SCOPED_TRACE(w.name);
            ChooseWindow(*frame,
                         AppDocuments::FrameOf(watch->GetDocument())->windowTitle().toStdString());
            ASSERT_TRUE(pg::PumpUntil([&] { return ActiveDataView(*frame) == watch; }));
            const std::size_t children = frame->MDIChildren().size();
            FromRow(answers, watch, 0, w.command);
            GridView* opened = nullptr;
            ASSERT_TRUE(pg::PumpUntil([&] {
                opened = dynamic_cast<GridView*>(ActiveView(*frame));
                return frame->MDIChildren().size() == children + 1 && opened && opened != watch &&
                       opened->List().GetRowCount() > 0;
            })) << ::testing::PrintToString(answers.unexpected);
            // The row's symbol, by its code or its name in either language.
            const std::string title =
                AppDocuments::FrameOf(opened->GetDocument())->windowTitle().toStdString();
            std::string english, arabicName;
            if (GridActionServices* names = GetGridActionServices()) {
                english = names->SymbolName(Trimmed(firstSymbol), platform::Language::English);
                arabicName = names->SymbolName(Trimmed(firstSymbol), platform::Language::Arabic);
            }
            EXPECT_TRUE(title.find(Trimmed(firstSymbol)) != std::string::npos ||
                        (!english.empty() && title.find(english) != std::string::npos) ||
                        (!arabicName.empty() && title.find(arabicName) != std::string::npos))
                << title << " for " << firstSymbol;
            // In the interface's language: no English name in an Arabic caption.
            if (arabic && !english.empty() && english != arabicName) {
                EXPECT_EQ(title.find(english), std::string::npos) << title;
            }
        }
        TaskShot(frame, 5, "depth-quote-trades");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 5";
    }

    // 6. The other language from View and back: the frame's direction follows each way.
    void LanguageAndBack(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        COlbemApp* app = d.app.get();
        const bool arabic = d.arabic;
        Choose(*frame, res::ID_LANGUAGE);
        ASSERT_TRUE(pg::PumpUntil([&] { return app->IsArabic() != arabic; }));
        EXPECT_EQ(frame->layoutDirection() == Qt::RightToLeft, !arabic);
        TaskShot(frame, 6, "language");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 6";
        Choose(*frame, res::ID_LANGUAGE);
        ASSERT_TRUE(pg::PumpUntil([&] { return app->IsArabic() == arabic; }));
        EXPECT_EQ(frame->layoutDirection() == Qt::RightToLeft, arabic);
    }

    // 7. As administrator: the next theme from View, and the Defaults sheet, OK on it.
    void ThemeAndDefaults(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        ASSERT_TRUE(d.app->HasAdminRights());
        const int theme = GetCurrentThemeIndex();
        Choose(*frame, res::ID_MAIN_CHANGE_THEME);
        ASSERT_TRUE(pg::PumpUntil([&] { return GetCurrentThemeIndex() != theme; }));
        bool& defaultsShown = d.defaultsShown;
        defaultsShown = false;
        answers.When<DefDialogs>([this, &defaultsShown](DefDialogs& sheet) {
            defaultsShown = true;
            TaskShot(&sheet, 7, "defaults");
            sheet.PressButton(pg::IDOK);
        });
        Choose(*frame, res::ID_DEFAULTS);
        ASSERT_TRUE(pg::PumpUntil([&] { return defaultsShown && !Shown<DefDialogs>(); }));
        TaskShot(frame, 7, "theme");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 7";
    }

    // 8. The layout saved, every window closed, and the layout loaded again.
    void Workspace(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        const Language l = GetParam();
        const std::multiset<std::string> before = Windows(*frame);
        // Layouts are read from the data folder itself.
        const fs::path layout = m_root / (std::string("Day-") + l.tag + ".STO");
        fs::remove(layout);
        AnswerFileDialog(answers, layout);
        Choose(*frame, res::ID_FILE_SAVEGROUP);
        ASSERT_TRUE(pg::PumpUntil([&] { return fs::is_regular_file(layout); }));
        for (pg::MDIChildWnd* child : frame->MDIChildren())
            child->PostMessage(pg::WM_CLOSE);
        // The news reader stays: it hides instead of closing.
        ASSERT_TRUE(pg::PumpUntil([&] {
            const std::multiset<std::string> left = Windows(*frame);
            return std::none_of(left.begin(), left.end(), [](const std::string& w) {
                return w.rfind("data display ", 0) == 0 || w.rfind("chart ", 0) == 0;
            });
        })) << ::testing::PrintToString(Windows(*frame));
        AnswerFileDialog(answers, layout);
        Choose(*frame, res::ID_FILE_LOAD);
        // The same windows; a caption may have been remade in the interface's language.
        auto kinds = [](const std::multiset<std::string>& windows) {
            std::multiset<std::string> out;
            for (const std::string& w : windows)
                out.insert(w.rfind("chart ", 0) == 0 ? w : w.substr(0, w.find(' ')));
            return out;
        };
        ASSERT_TRUE(pg::PumpUntil([&] { return kinds(Windows(*frame)) == kinds(before); }))
            << ::testing::PrintToString(Windows(*frame)) << " after "
            << ::testing::PrintToString(before);
        TaskShot(frame, 8, "workspace");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 8";
    }

    // 9. The watch printed to a file, linked to a spreadsheet, and the chart to MetaStock.
    void Export(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        GridView*& watch = d.watch;
        const std::string& firstSymbol = d.firstSymbol;
        const fs::path& metaStock = d.metaStock;
        watch = nullptr;
        ASSERT_TRUE(pg::PumpUntil([&] {
            watch = ViewTitled("Market Watch|");
            return watch && watch->List().GetRowCount() >= 6;
        }));
        ChooseWindow(*frame,
                     AppDocuments::FrameOf(watch->GetDocument())->windowTitle().toStdString());
        ASSERT_TRUE(pg::PumpUntil([&] { return ActiveDataView(*frame) == watch; }));
        const fs::path exported = d.work / "watch.txt";
        AnswerFileDialog(answers, exported);
        answers.When<ExportDlg>([](ExportDlg& dialog) { Click(dialog.GetDlgItem(pg::IDOK)); });
        Choose(*frame, res::ID_FILE_PRINTTOFILE);
        ASSERT_TRUE(pg::PumpUntil(
            [&] { return fs::is_regular_file(exported) && fs::file_size(exported) > 0; }));
        {
            std::ifstream in(exported);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(text.find(Trimmed(Cell(watch, 0, 0))), std::string::npos) << text;
        }
        // The spreadsheet link: its dialog from the view's menu, OK writes the workbook.
        std::vector<fs::path>& opened = d.opened;
        Elink::SetOpener([&opened](const fs::path& file) {
            opened.push_back(file);
            return true;
        });
        Choose(*frame, res::ID_COND_EXCELLINK);
        ASSERT_TRUE(pg::PumpUntil([&] { return watch->SheetLink().Dialog() != nullptr; }))
            << ::testing::PrintToString(answers.unexpected);
        TaskShot(watch->SheetLink().Dialog(), 9, "spreadsheet");
        Click(watch->SheetLink().Dialog()->GetDlgItem(pg::IDOK));
        ASSERT_TRUE(pg::PumpUntil([&] { return !opened.empty(); }));
        Elink::SetOpener(nullptr);
        EXPECT_TRUE(fs::is_regular_file(opened.front()));
        // The chart to MetaStock from its menu: the daily folder then holds the chart's symbol
        // with every bar of its series.
        {
            // Two charts of the symbol may share the caption: the one the Window menu brings up.
            GraphView2* chart = AnyView<GraphView2>();
            ASSERT_NE(chart, nullptr);
            ChooseWindow(*frame,
                         AppDocuments::FrameOf(chart->GetDocument())->windowTitle().toStdString());
            ASSERT_TRUE(pg::PumpUntil([&] {
                return (chart = dynamic_cast<GraphView2*>(ActiveView(*frame))) != nullptr;
            }));
            const plintar::PGraph* series = chart->GetMainPGraph();
            ASSERT_NE(series, nullptr);
            const auto bars = LoadSeriesPoints(*series);
            const int valid =
                int(std::count_if(bars.begin(), bars.end(), MetaStockWriter::IsValidBar));
            ASSERT_GT(valid, 0);
            EXPECT_EQ(StoredBars(metaStock / "Daily", Trimmed(firstSymbol), *series), 0);
            Choose(*frame, res::ID_GRAPHS_TOMETASTOCK);
            ASSERT_TRUE(pg::PumpUntil([&] {
                return StoredBars(metaStock / "Daily", Trimmed(firstSymbol), *series) == valid;
            })) << ::testing::PrintToString(m_errors);
        }
        EXPECT_EQ(m_errors, std::vector<std::string>{}) << "task 9";
        TaskShot(frame, 9, "export");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 9";
    }

    // 10. Messages: a message sent to oneself from the dialog comes back as its row.
    void MessageToSelf(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        Choose(*frame, res::ID_MESSAGES);
        Messages* messages = nullptr;
        ASSERT_TRUE(pg::PumpUntil([&] {
            messages = frame->GetMessagesDialog();
            return messages && messages->isVisible();
        }));
        Type(messages->GetDlgItem(res::IDC_MESSAGES_USER_ID), "trader");
        Type(messages->GetDlgItem(res::IDC_MESSAGES_TITLE), "Lunch");
        Type(messages->GetDlgItem(res::IDC_MESSAGES_TEXT), "Back at one");
        Click(messages->GetDlgItem(res::IDC_MESSAGES_SEND));
        ASSERT_TRUE(pg::PumpUntil([&] { return messages->RowCount() >= 1; }));
        TaskShot(messages, 10, "messages");
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 10";
        messages->hide();
    }

    // 11. A broker order: the broker logon from Trading, a buy placed through the order
    // form, its quantity changed, then cancelled.
    void BrokerOrder(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        std::vector<std::string>& boxes = d.boxes;
        SetBrokerBoxFunction([&boxes](BackgroundProvider*, const std::string& text,
                                      const std::string&, std::uint32_t) {
            boxes.push_back(text);
            return pg::IDYES;
        });
        // The broker's system message after its logon, read and closed.
        bool& systemMessage = d.systemMessage;
        systemMessage = false;
        answers.When<TMessage>([this, &systemMessage](TMessage& box) {
            systemMessage = true;
            TaskShot(&box, 11, "broker-message");
            box.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
        });
        Choose(*frame, res::ID_FILE_VESK);
        VeskConnections* manager = nullptr;
        ASSERT_TRUE(pg::PumpUntil([&] { return (manager = Shown<VeskConnections>()) != nullptr; }));
        Type(manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_USER_ID), "u1");
        Type(manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT), "secret1");
        Click(manager->GetDlgItem(res::IDC_VESK_CONNECTIONS_CONNECT));
        VeskOrders* orders = nullptr;
        auto orderRow = [&](const std::string& id) {
            for (int r = 0; orders && r < orders->Core().RecordCount(); ++r)
                if (Trimmed(orders->Cell(r, "OrderID")) == id)
                    return r;
            return -1;
        };
        ASSERT_TRUE(pg::PumpUntil([&] {
            orders = AnyView<VeskOrders>();
            return orders && orders->Core().RecordCount() == 2;
        })) << ::testing::PrintToString(boxes);
        orders->OnNewOrder();
        ASSERT_EQ(orders->OpenForms().size(), 1u);
        VeskOrder* form = *orders->OpenForms().begin();
        Click(form->GetDlgItem(res::IDC_VESK_ORDER_BUY));
        Type(form->GetDlgItem(res::IDC_VESK_ORDER_QUANTITY), "100");
        Type(form->GetDlgItem(res::IDC_VESK_ORDER_PRICE), "12.5");
        qobject_cast<QComboBox*>(form->GetDlgItem(res::IDC_VESK_ORDER_SYMBOL))->setCurrentIndex(0);
        TaskShot(form, 11, "order-form");
        Click(form->GetDlgItem(pg::IDOK));
        ASSERT_TRUE(pg::PumpUntil([&] {
            return orderRow("5551") >= 0 && orders->OpenForms().empty();
        })) << ::testing::PrintToString(boxes);
        orders->SelectRecord(orderRow("5551"));
        orders->OnModifyOrder();
        ASSERT_EQ(orders->OpenForms().size(), 1u);
        form = *orders->OpenForms().begin();
        Type(form->GetDlgItem(res::IDC_VESK_ORDER_QUANTITY), "150");
        Click(form->GetDlgItem(pg::IDOK));
        ASSERT_TRUE(pg::PumpUntil([&] {
            const int r = orderRow("5551");
            return r >= 0 && Trimmed(orders->Cell(r, "Quantity")) == "150";
        })) << ::testing::PrintToString(boxes);
        orders->SelectRecord(orderRow("5551"));
        orders->OnCancelOrder();
        ASSERT_TRUE(pg::PumpUntil([&] {
            const int r = orderRow("5551");
            return r >= 0 && Trimmed(orders->Cell(r, "OrderStatus")) == "3";
        })) << ::testing::PrintToString(boxes);
        TaskShot(frame, 11, "orders");
        EXPECT_TRUE(systemMessage);
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "task 11";
        EXPECT_EQ(d.app->DisconnectBroker(), 1);
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "broker";
        if (d.app->GetServices().closeBrokerDialog)
            d.app->GetServices().closeBrokerDialog();
    }

    // 12. Clubs, chat, the news reader and the help's contents, each from the menu bar.
    void Community(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        const struct {
            std::uint32_t command;
            const char* name;
        } community[] = {
            {res::ID_COMMUNITY, "clubs"}, {res::ID_CHAT, "chat"}, {res::ID_NEWS_READER, "news"}};
        for (const auto& c : community) {
            SCOPED_TRACE(c.name);
            std::set<QWidget*> windows;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    windows.insert(w);
            const std::size_t children = frame->MDIChildren().size();
            Choose(*frame, c.command);
            QWidget* shown = nullptr;
            ASSERT_TRUE(pg::PumpUntil([&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && !windows.count(w) && !dynamic_cast<QMenu*>(w))
                        shown = w;
                // The news reader is a window of the frame, made at the start and brought up.
                pg::Document* news = AppDocuments::Instance()->NewsReader();
                if (!shown && (frame->MDIChildren().size() > children ||
                               (c.command == res::ID_NEWS_READER && news &&
                                AppDocuments::FrameOf(news) == frame->MDIGetActive())))
                    shown = frame;
                return shown != nullptr;
            })) << ::testing::PrintToString(answers.unexpected);
            TaskShot(shown, 12, c.name);
            EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        }
    }

    // The day's end: Exit from the menu bar, and nothing unexpected on the way.
    void Exit(Day& d) {
        Answers& answers = d.answers;
        CMainFrame* frame = d.frame;
        Choose(*frame, res::ID_APP_EXIT);
        ASSERT_TRUE(pg::PumpUntil([&] { return frame->IsClosed(); }))
            << ::testing::PrintToString(answers.unexpected);
        EXPECT_EQ(d.app->ExitInstance(), 0);
        d.app.reset();
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        EXPECT_EQ(m_errors, std::vector<std::string>{});
    }

    std::unique_ptr<loopback::BrokerServer> m_broker;
    std::string m_shots;
};

TEST_P(TraderDay, TwelveTasks) {
    Day day;
    ASSERT_NO_FATAL_FAILURE(Prepare(day));
    ASSERT_NO_FATAL_FAILURE(LogOn(day));
    ASSERT_NO_FATAL_FAILURE(LiveWatch(day));
    ASSERT_NO_FATAL_FAILURE(OwnView(day));
    ASSERT_NO_FATAL_FAILURE(Chart(day));
    ASSERT_NO_FATAL_FAILURE(SymbolWindows(day));
    ASSERT_NO_FATAL_FAILURE(LanguageAndBack(day));
    ASSERT_NO_FATAL_FAILURE(ThemeAndDefaults(day));
    ASSERT_NO_FATAL_FAILURE(Workspace(day));
    ASSERT_NO_FATAL_FAILURE(Export(day));
    ASSERT_NO_FATAL_FAILURE(MessageToSelf(day));
    ASSERT_NO_FATAL_FAILURE(BrokerOrder(day));
    ASSERT_NO_FATAL_FAILURE(Community(day));
    ASSERT_NO_FATAL_FAILURE(Exit(day));
}

INSTANTIATE_TEST_SUITE_P(Languages, TraderDay,
                         ::testing::Values(Language{platform::Language::English, "en"},
                                           Language{platform::Language::Arabic, "ar"}),
                         [](const auto& info) { return std::string(info.param.tag); });

} // namespace
} // namespace olbem
