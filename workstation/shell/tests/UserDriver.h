#pragma once

// The program as a user drives it against the loopback market server: the windows it opens
// answered as they show, commands chosen through the menus the program shows, and a fixture
// that starts the whole program (disclaimer, logon, main frame) over a seed data root.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "charting/ChartDialogs.h"
#include "charting/GraphView.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Document.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"
#include "series/TradeDate.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/CondHelp.h"
#include "workstation/views/GridView.h"
#include "workstation/views/TablePicker.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"

namespace olbem {

namespace pg = platform::gui;

// Answers the windows the program opens, as a user would once each shows: the first waiting
// answer for a window of that kind. A message box nobody expected is noted and closed, so a
// failure shows instead of waiting for a user.
class Answers : public QObject {
public:
    Answers() { qApp->installEventFilter(this); }
    ~Answers() override { qApp->removeEventFilter(this); }

    template <class T> void When(std::function<void(T&)> act) {
        m_rules.push_back({[](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                           [act](QWidget* w) { act(*dynamic_cast<T*>(w)); }, false});
    }
    bool AllUsed() const {
        return std::all_of(m_rules.begin(), m_rules.end(), [](const Rule& r) { return r.used; });
    }
    std::vector<std::string> unexpected;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow())
            return false;
        for (Rule& r : m_rules)
            if (!r.used && r.match(w)) {
                r.used = true;
                QPointer<QWidget> keep(w);
                auto act = r.act;
                QTimer::singleShot(0, this, [keep, act] {
                    if (keep)
                        act(keep);
                });
                return false;
            }
        if (auto* box = dynamic_cast<QMessageBox*>(w)) {
            unexpected.push_back(box->text().toStdString());
            QPointer<QMessageBox> keep(box);
            QTimer::singleShot(0, this, [keep] {
                if (keep)
                    keep->reject();
            });
        } else if (auto* dialog = dynamic_cast<QFileDialog*>(w)) {
            unexpected.push_back("file dialog " + dialog->windowTitle().toStdString());
            QPointer<QFileDialog> keep(dialog);
            QTimer::singleShot(0, this, [keep] {
                if (keep)
                    keep->reject();
            });
        } else if (auto* box = dynamic_cast<TMessage*>(w)) {
            unexpected.push_back(box->windowTitle().toStdString());
            QPointer<TMessage> keep(box);
            QTimer::singleShot(0, this, [keep] {
                if (keep)
                    keep->SendMessage(pg::WM_COMMAND, pg::IDCANCEL, 0);
            });
        }
        return false;
    }

private:
    struct Rule {
        std::function<bool(QWidget*)> match;
        std::function<void(QWidget*)> act;
        bool used;
    };
    std::vector<Rule> m_rules;
};

inline void Click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

inline void Type(QWidget* w, const std::string& text) {
    ASSERT_NE(w, nullptr);
    w->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->selectAll();
    else
        FAIL() << w->metaObject()->className() << " takes no typing";
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, QString::fromStdString(text));
}

// Whether the menu, or a menu under it, has the command.
inline bool Holds(const pg::Menu& menu, std::uint32_t id) {
    for (const auto& item : menu.Items())
        if (item.submenu ? Holds(*item.submenu, id)
                         : (item.id == id && !(item.flags & pg::MF_SEPARATOR)))
            return true;
    return false;
}

// The user's way to the command from an open menu level (a menu bar or a popup): the item
// that holds it opened, level by level, then the item itself chosen with Return.
inline void ChooseIn(QWidget* level, pg::HMENU handle, std::uint32_t id) {
    const pg::Menu* menu = pg::MenuFromHandle(handle);
    ASSERT_NE(menu, nullptr);
    const bool bar = qobject_cast<QMenuBar*>(level) != nullptr;
    int index = 0;
    QAction* action = nullptr;
    bool submenu = false;
    for (const auto& item : menu->Items()) {
        const bool separator = (item.flags & pg::MF_SEPARATOR) && !item.submenu;
        if (separator && bar)
            continue;
        if (item.submenu ? Holds(*item.submenu, id) : (!separator && item.id == id)) {
            ASSERT_LT(index, level->actions().size());
            action = level->actions()[index];
            submenu = item.submenu != nullptr;
            break;
        }
        ++index;
    }
    ASSERT_NE(action, nullptr) << "command " << id << " is on no item of this menu";
    ASSERT_TRUE(action->isEnabled()) << "command " << id << " is greyed";
    if (bar)
        static_cast<QMenuBar*>(level)->setActiveAction(action);
    else
        static_cast<QMenu*>(level)->setActiveAction(action);
    if (submenu) {
        auto* sub = dynamic_cast<pg::OwnerDrawMenu*>(action->menu());
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(sub->isVisible());
        ChooseIn(sub, sub->Handle(), id);
        return;
    }
    QTest::keyClick(level, Qt::Key_Return);
}

// The command from the frame's menu bar.
inline void ChooseFromMenuBar(CMainFrame& frame, std::uint32_t id) {
    auto* bar = dynamic_cast<pg::OwnerDrawMenuBar*>(frame.MenuBar());
    ASSERT_NE(bar, nullptr);
    ChooseIn(bar, bar->Handle(), id);
}

// Window > the open window of that title, as the Window menu lists them.
inline void ChooseWindow(CMainFrame& frame, const std::string& title) {
    auto* bar = dynamic_cast<pg::OwnerDrawMenuBar*>(frame.MenuBar());
    ASSERT_NE(bar, nullptr);
    const pg::Menu* menu = pg::MenuFromHandle(bar->Handle());
    ASSERT_NE(menu, nullptr);
    int index = 0;
    for (const auto& item : menu->Items()) {
        if (item.submenu && Holds(*item.submenu, res::ID_WINDOW_CASCADE))
            break;
        index += !(item.flags & pg::MF_SEPARATOR) || item.submenu;
    }
    ASSERT_LT(index, bar->actions().size());
    QAction* windowMenu = bar->actions()[index];
    bar->setActiveAction(windowMenu);
    auto* popup = dynamic_cast<pg::OwnerDrawMenu*>(windowMenu->menu());
    ASSERT_TRUE(popup && popup->isVisible());
    std::uint32_t id = 0;
    for (const auto& item : pg::MenuFromHandle(popup->Handle())->Items())
        if (!item.submenu && item.text.find(title) != std::string::npos)
            id = item.id;
    ASSERT_NE(id, 0u) << title << " is not on the Window menu";
    ChooseIn(popup, popup->Handle(), id);
}

// A popup about to open (a context menu): the command chosen in it once it shows.
inline void ChooseInNextPopup(Answers& answers, std::uint32_t id) {
    answers.When<pg::OwnerDrawMenu>([id](pg::OwnerDrawMenu& popup) {
        ChooseIn(&popup, popup.Handle(), id);
        if (popup.isVisible()) // the choice failed: nothing is left open
            popup.close();
    });
}

// A field (or table) of the query builder's list chosen as a user does: clicked, then
// double-clicked; a failure when the list does not offer it.
inline void DoubleClickField(pg::Dialog& builder, int id, const std::string& field) {
    auto* list = qobject_cast<QListWidget*>(builder.GetDlgItem(id));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i)
        if (platform::EqualsAsciiNoCase(PickedField(list->item(i)->text().toStdString()), field)) {
            const QPoint at = list->visualItemRect(list->item(i)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    ADD_FAILURE() << field << " is not offered";
}

// The file dialog's name typed and accepted.
inline void AnswerFileDialog(Answers& answers, std::filesystem::path file) {
    answers.When<QFileDialog>([file](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
}

struct Language {
    platform::Language language;
    const char* tag;
};
// By its tag: the bytes of the struct would show its padding.
inline void PrintTo(const Language& l, std::ostream* os) {
    *os << l.tag;
}

class ProgramLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        pg::EnsureApplication();
        platform::EventLoop::SetCurrent(&m_loop);
        m_root = platform::PathMap::Root();
        ::setenv("ODBCINI", (m_root / "odbc.ini").c_str(), 1);
        m_prog = m_root / "prog";
        std::filesystem::create_directories(m_prog);
        if (!std::filesystem::exists(m_prog / "libsorbix.so"))
            std::filesystem::copy_file(QEB_DRIVER_FILE, m_prog / "libsorbix.so");
        loopback::MarketSettings settings;
        settings.port = 0;
        settings.tickMs = 0; // the test ticks
        settings.users["trader"] = "secret1";
        m_server =
            std::make_unique<loopback::MarketServer>(settings, loopback::MarketData::BuiltIn());
        std::string error;
        ASSERT_TRUE(m_server->Start(&error)) << error;
        std::filesystem::create_directories(QEB_SHOTS_DIR);
    }
    void TearDown() override {
        CMainFrame::SetLoginRunner(nullptr);
        Panel::SetRunner(nullptr);
        if (m_server)
            m_server->Stop();
        SwitchResourceLanguage(platform::Language::English);
        m_settings.PutBack();
        platform::EventLoop::SetCurrent(nullptr);
    }
    void SetSettingForTest(const std::string& name, const std::string& value) {
        m_settings.Set(name, value);
    }

    // Start-up as the program runs it; the disclaimer accepted and the logon filled through
    // their windows. The time of the logon's OK goes to m_loggedOnAt.
    std::unique_ptr<COlbemApp> Start(Answers& answers) {
        Panel::SetRunner(nullptr);
        answers.When<Panel>([](Panel& panel) { Click(panel.GetDlgItem(pg::IDOK)); });
        answers.When<Logon>([this](Logon& logon) {
            Type(logon.GetDlgItem(res::IDC_LOGON_USER_ID), "trader");
            Type(logon.GetDlgItem(res::IDC_LOGON_PASSWORD), "secret1");
            m_loggedOnAt = std::chrono::steady_clock::now();
            Click(logon.GetDlgItem(pg::IDOK));
        });
        CMainFrame::SetLoginRunner([this](Logon& logon, CMainFrame& frame) {
            frame.Session().SetServerPort(m_server->Port());
            frame.Session().SetRetryPause(50);
            return logon.DoModal();
        });
        auto app = std::make_unique<COlbemApp>(std::string(), m_prog);
        auto& h = app->GetServices();
        // One DDE name per machine: the tests run side by side.
        h.ddeServer = [] { return true; };
        h.configurationView = [] { return true; };
        h.newsReader = [] { return true; };
        h.message = [this](const std::string& m) { m_errors.push_back(m); };
        if (m_beforeStart)
            m_beforeStart(*app);
        if (!app->InitInstance())
            return nullptr;
        return app;
    }

    // A new user's data root: the seed, no profile of the trader's yet, none from a club,
    // and the start in the language asked.
    void PrepareNewUser(bool arabic) {
        std::string error;
        ASSERT_TRUE(seed::WriteSeedRoot(m_root, true, &error)) << error;
        std::filesystem::remove(m_root / "trader.sto");
        std::filesystem::remove(m_root / "trader.STO");
        SetSettingForTest("DefaultProfile", "");
        SetSettingForTest("IgnoreClubProfile", "1");
        SetSettingForTest("ArabicStart", arabic ? "1" : "0");
    }
    // Start: the application and its main frame, every start-up window answered.
    void StartToTheFrame(Answers& answers, std::unique_ptr<COlbemApp>& app, CMainFrame*& frame) {
        app = Start(answers);
        ASSERT_NE(app, nullptr) << (m_errors.empty() ? "" : m_errors[0]);
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(answers.AllUsed());
    }
    // The market watch with every row's price, then live: a tick changes its prices.
    void WaitForLiveWatch(GridView*& watch) {
        ASSERT_TRUE(pg::PumpUntil([&] {
            watch = ViewTitled("Market Watch|");
            if (!watch || watch->List().GetRowCount() < 6)
                return false;
            const auto last = Column(watch, 2);
            return std::none_of(last.begin(), last.end(),
                                [](const std::string& s) { return s.empty(); });
        }));
        const std::vector<std::string> before = Column(watch, 2);
        m_server->Tick();
        ASSERT_TRUE(pg::PumpUntil([&] { return Column(watch, 2) != before; }));
    }

    // The command from the menu bar once the active window's menu, which follows an
    // activation, holds it.
    static void Choose(CMainFrame& frame, std::uint32_t id) {
        auto* bar = dynamic_cast<pg::OwnerDrawMenuBar*>(frame.MenuBar());
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(pg::PumpUntil([&] {
            const pg::Menu* menu = pg::MenuFromHandle(bar->Handle());
            return menu && Holds(*menu, id);
        })) << "command "
            << id << " is not on the menu bar";
        ChooseFromMenuBar(frame, id);
    }
    // The data display saved as the file, closed, and opened again from it: the view it
    // opens in, once it shows that many rows. `dataDocs` counts the other data displays.
    void SaveCloseAndReopen(Answers& answers, CMainFrame& frame, ZorvView*& view,
                            const std::filesystem::path& file, int dataDocs, int rows) {
        pg::Document* doc = view->GetDocument();
        ASSERT_NE(doc, nullptr);
        AnswerFileDialog(answers, file);
        Choose(frame, res::ID_FILE_SAVE);
        ASSERT_TRUE(pg::PumpUntil([&] { return std::filesystem::is_regular_file(file); }));
        EXPECT_FALSE(doc->IsModified());
        AppDocuments::FrameOf(doc)->PostMessage(pg::WM_CLOSE);
        ASSERT_TRUE(pg::PumpUntil([&] { return DataTemplate()->DocumentCount() == dataDocs; }));
        AnswerFileDialog(answers, file);
        Choose(frame, res::ID_FILE_OPEN);
        ASSERT_TRUE(pg::PumpUntil([&] {
            view = ActiveDataView(frame);
            return DataTemplate()->DocumentCount() == dataDocs + 1 && view &&
                   view->List().GetRowCount() == rows;
        }));
    }
    // The grid's window brought to the front by the Window menu.
    static void BringToFront(CMainFrame& frame, GridView* grid) {
        ChooseWindow(frame,
                     AppDocuments::FrameOf(grid->GetDocument())->windowTitle().toStdString());
        ASSERT_TRUE(pg::PumpUntil([&] { return ActiveDataView(frame) == grid; }));
    }
    static TMultiDocTemplate* ChartTemplate() {
        return AppDocuments::Instance()->FindTemplateByDocName("TgrView");
    }
    // The active window's chart once the chart template holds one document more than
    // `before` and the chart shows bars.
    static bool NewChartWithBars(CMainFrame& frame, int before, GraphView2*& chart) {
        pg::MDIChildWnd* child = frame.MDIGetActive();
        chart = child ? dynamic_cast<GraphView2*>(child->GetActiveView()) : nullptr;
        return ChartTemplate()->DocumentCount() == before + 1 && chart && chart->GetMainPGraph() &&
               chart->GetMainPGraph()->GetSize() > 0;
    }
    // A daily chart of the grid's first row from its menu (Graphs > Daily), the grid brought to
    // the front first: the new chart once it shows bars.
    static void DailyChartOfFirstRow(Answers& answers, CMainFrame& frame, GridView* grid,
                                     GraphView2*& chart) {
        ASSERT_NO_FATAL_FAILURE(BringToFront(frame, grid));
        const int chartDocs = ChartTemplate()->DocumentCount();
        ChooseInNextPopup(answers, res::ID_MAIN_GRAPHS_DAILY);
        RightClickAt(grid->List().viewport(), RowPoint(grid, 0));
        ASSERT_TRUE(pg::PumpUntil([&] { return NewChartWithBars(frame, chartDocs, chart); }))
            << ChartTemplate()->DocumentCount() - chartDocs << " new charts; active "
            << (frame.MDIGetActive() ? frame.MDIGetActive()->windowTitle().toStdString() : "")
            << "; first " << Cell(grid, 0, 0) << ::testing::PrintToString(answers.unexpected);
    }
    // A moving average from the Graph menu's indicators, its period as the dialog offers.
    static void AddMovingAverage(Answers& answers, CMainFrame& frame, GraphView2& chart) {
        const int graphs = chart.m_Price.GraphCount();
        const std::optional<int> sma = ResolveResourceSymbol("ID_IND_SMA");
        ASSERT_TRUE(sma) << "the Graph menu offers no moving average";
        answers.When<vantrel::FuncParams>(
            [](vantrel::FuncParams& dialog) { Click(dialog.GetDlgItem(pg::IDOK)); });
        Choose(frame, std::uint32_t(*sma));
        ASSERT_TRUE(pg::PumpUntil([&] { return chart.m_Price.GraphCount() == graphs + 1; }));
    }

    // The open grid view whose caption begins with the text; its cells' texts.
    static GridView* ViewTitled(const std::string& caption) {
        return test::GridViewTitled(caption);
    }
    static std::string Cell(GridView* view, int row, int column) {
        return test::GridCell(view, row, column);
    }
    static std::vector<std::string> Column(GridView* view, int column) {
        return test::GridColumn(view, column);
    }
    // The open windows by template and title, which a workspace brings back.
    static std::multiset<std::string> Windows(CMainFrame& frame) {
        std::multiset<std::string> out;
        for (pg::MDIChildWnd* child : frame.MDIChildren()) {
            if (!child->IsChildVisible())
                continue;
            pg::View* view = child->GetActiveView();
            if (auto* chart = dynamic_cast<GraphView2*>(view)) {
                // Its symbol: a chart read back from a layout has no caption yet.
                std::string symbol, name;
                long number = 0;
                if (plintar::PGraph* series = chart->GetMainPGraph())
                    series->GetID(symbol, name, number);
                out.insert("chart " + symbol);
                continue;
            }
            // A layout's copy of a saved document has no file, so no file name for a caption.
            std::string caption = child->windowTitle().toStdString();
            if (caption.size() > 4 && caption.compare(caption.size() - 4, 4, ".sav") == 0)
                caption.clear();
            out.insert((dynamic_cast<ZorvView*>(view) ? "data display " : "window ") + caption);
        }
        return out;
    }
    void Shot(QWidget* w, const std::string& name) {
        pg::PumpPending();
        EXPECT_TRUE(pg::GrabToPng(w, std::string(QEB_SHOTS_DIR) + "/" + name));
    }
    // A right click as the window system gives it (the context menu follows from it).
    static void RightClickAt(QWidget* w, QPoint at) {
        QWidget* top = w->window();
        ASSERT_NE(top->windowHandle(), nullptr);
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, w->mapTo(top, at));
    }
    static QPoint RowPoint(GridView* view, int row) {
        QRect r;
        EXPECT_TRUE(view->List().GetItemRect(row, r));
        const QRect inside = r.intersected(view->List().viewport()->rect());
        // Near where the row begins for its reader: the symbol's cell.
        const int in = std::min(40, inside.width() / 2);
        return QPoint(view->layoutDirection() == Qt::RightToLeft ? inside.right() - in
                                                                 : inside.left() + in,
                      inside.center().y());
    }
    // The middle of the column's header, on the side the list's direction puts it.
    static QPoint HeaderPoint(GridView* view, int column, QWidget*& strip) {
        strip = view->List().GetHeaderCtrl();
        int left = -view->List().horizontalScrollBar()->value(), x = 0;
        for (int c : view->List().GetColumnOrderArray()) {
            const int w = view->List().GetColumnWidth(c);
            if (c == column) {
                x = left + w / 2;
                break;
            }
            left += w;
        }
        if (view->layoutDirection() == Qt::RightToLeft)
            x = strip->width() - 1 - x;
        return QPoint(x, strip->height() / 2);
    }
    static ZorvView* ActiveDataView(CMainFrame& frame) {
        pg::MDIChildWnd* child = frame.MDIGetActive();
        return child ? dynamic_cast<ZorvView*>(child->GetActiveView()) : nullptr;
    }
    static TMultiDocTemplate* DataTemplate() {
        return AppDocuments::Instance()->FindTemplateByDocName("Olbem");
    }

    pg::QtEventLoop m_loop;
    test::RootProfiles m_profiles;
    std::filesystem::path m_root, m_prog;
    std::unique_ptr<loopback::MarketServer> m_server;
    std::vector<std::string> m_errors;
    test::TestSettings m_settings;
    std::chrono::steady_clock::time_point m_loggedOnAt;
    // What a fixture installs in each application Start makes, before its start-up.
    std::function<void(COlbemApp&)> m_beforeStart;
};

} // namespace olbem
