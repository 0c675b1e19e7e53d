// The workstation as a user meets it, against the loopback market server: the disclaimer and
// the logon answered through their windows, the seed root's market watch live, a view made
// with the Display Builder, sorted, filtered, saved and opened again, a daily chart from a
// market row with an indicator from the Graph menu, the layout saved, Exit with a changed
// view, and the next start showing the same windows; in English and in Arabic. Every command
// goes through the menus and context menus the program shows.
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
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/CondHelp.h"
#include "workstation/views/GridView.h"
#include "workstation/views/TablePicker.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
namespace {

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

void Click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void Type(QWidget* w, const std::string& text) {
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
bool Holds(const pg::Menu& menu, std::uint32_t id) {
    for (const auto& item : menu.Items())
        if (item.submenu ? Holds(*item.submenu, id)
                         : (item.id == id && !(item.flags & pg::MF_SEPARATOR)))
            return true;
    return false;
}

// The user's way to the command from an open menu level (a menu bar or a popup): the item
// that holds it opened, level by level, then the item itself chosen with Return.
void ChooseIn(QWidget* level, pg::HMENU handle, std::uint32_t id) {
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
void ChooseFromMenuBar(CMainFrame& frame, std::uint32_t id) {
    auto* bar = dynamic_cast<pg::OwnerDrawMenuBar*>(frame.MenuBar());
    ASSERT_NE(bar, nullptr);
    ChooseIn(bar, bar->Handle(), id);
}

// Window > the open window of that title, as the Window menu lists them.
void ChooseWindow(CMainFrame& frame, const std::string& title) {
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
void ChooseInNextPopup(Answers& answers, std::uint32_t id) {
    answers.When<pg::OwnerDrawMenu>([id](pg::OwnerDrawMenu& popup) {
        ChooseIn(&popup, popup.Handle(), id);
        if (popup.isVisible()) // the choice failed: nothing is left open
            popup.close();
    });
}

// The file dialog's name typed and accepted.
void AnswerFileDialog(Answers& answers, std::filesystem::path file) {
    answers.When<QFileDialog>([file](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
}

struct Language {
    platform::Language language;
    const char* tag;
};

class EndToEnd : public ::testing::Test {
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
        for (auto it = m_settingsBefore.rbegin(); it != m_settingsBefore.rend(); ++it)
            AppSettings().SetSetting(it->first, it->second);
        platform::EventLoop::SetCurrent(nullptr);
    }
    void SetSettingForTest(const std::string& name, const std::string& value) {
        std::string before;
        AppSettings().GetSetting(name, before);
        m_settingsBefore.emplace_back(name, before);
        AppSettings().SetSetting(name, value);
    }

    // Start-up as the program runs it; the disclaimer accepted and the logon filled through
    // their windows. The time of the logon's OK goes to m_loggedOnAt.
    std::unique_ptr<COlbemApp> Start(Answers& answers) {
        Panel::SetRunner(nullptr);
        answers.When<Panel>([](Panel& panel) { Click(panel.GetDlgItem(pg::IDOK)); });
        answers.When<Logon>([this](Logon& logon) {
            Type(logon.GetDlgItem(Logon::IdUserId), "trader");
            Type(logon.GetDlgItem(Logon::IdPassword), "secret1");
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
        if (!app->InitInstance())
            return nullptr;
        return app;
    }

    // The open grid view whose caption begins with the text.
    static GridView* ViewTitled(const std::string& caption) {
        AppDocuments* docs = AppDocuments::Instance();
        TMultiDocTemplate* data = docs ? docs->FindTemplateByDocName("Olbem") : nullptr;
        if (data == nullptr)
            return nullptr;
        for (pg::Document* doc : data->Documents())
            for (pg::View* v : doc->Views())
                if (auto* grid = dynamic_cast<GridView*>(v))
                    if (grid->Core().Definition().title.caption.rfind(caption, 0) == 0)
                        return grid;
        return nullptr;
    }
    static std::string Cell(GridView* view, int row, int column) {
        std::string text;
        view->GetDisplayText(row, column, text);
        return text;
    }
    static std::vector<std::string> Column(GridView* view, int column) {
        std::vector<std::string> texts;
        for (int row = 0; view && row < view->List().GetRowCount(); ++row)
            texts.push_back(Cell(view, row, column));
        return texts;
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
    std::vector<std::pair<std::string, std::string>> m_settingsBefore;
    std::chrono::steady_clock::time_point m_loggedOnAt;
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
}

TEST_F(EndToEnd, ANewUsersDayInBothLanguages) {
    const Language languages[] = {{platform::Language::English, "en"},
                                  {platform::Language::Arabic, "ar"}};
    for (const Language& l : languages) {
        SCOPED_TRACE(l.tag);
        std::string error;
        // A new user's data root, and no profile of their own yet.
        ASSERT_TRUE(seed::WriteSeedRoot(m_root, true, &error)) << error;
        std::filesystem::remove(m_root / "trader.sto");
        std::filesystem::remove(m_root / "trader.STO");
        SetSettingForTest("DefaultProfile", "");
        SetSettingForTest("IgnoreClubProfile", "1");
        SetSettingForTest("ArabicStart", IsArabic(l.language) ? "1" : "0");
        m_errors.clear();

        Answers answers;
        std::unique_ptr<COlbemApp> app = Start(answers);
        ASSERT_NE(app, nullptr) << (m_errors.empty() ? "" : m_errors[0]);
        CMainFrame* frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(answers.AllUsed());

        // The market watch with its prices, live, within 5 s of the logon.
        GridView* watch = nullptr;
        ASSERT_TRUE(pg::PumpUntil(
            [&] {
                watch = ViewTitled("Market Watch|");
                if (!watch || watch->List().GetRowCount() < 6)
                    return false;
                const auto last = Column(watch, 2);
                return std::none_of(last.begin(), last.end(),
                                    [](const std::string& s) { return s.empty(); });
            },
            5000));
        const std::vector<std::string> before = Column(watch, 2);
        m_server->Tick();
        ASSERT_TRUE(pg::PumpUntil([&] { return Column(watch, 2) != before; }, 5000));
        EXPECT_LE(std::chrono::steady_clock::now() - m_loggedOnAt, std::chrono::seconds(5));
        EXPECT_EQ(app->IsArabic(), IsArabic(l.language));
        EXPECT_EQ(frame->layoutDirection() == Qt::RightToLeft, IsArabic(l.language));
        ASSERT_NE(ViewTitled("Most Active|"), nullptr);
        Shot(frame, std::string("workstation-") + l.tag + ".png");
        const std::multiset<std::string> seedWindows = Windows(*frame);
        EXPECT_EQ(seedWindows.size(), 3u) << ::testing::PrintToString(seedWindows);

        // A new data display, given its table and columns by the Display Builder from its
        // context menu.
        const int dataDocs = DataTemplate()->DocumentCount();
        ChooseFromMenuBar(*frame, res::ID_FILE_NEW_DATA);
        ASSERT_TRUE(pg::PumpUntil([&] { return DataTemplate()->DocumentCount() == dataDocs + 1; }));
        ZorvView* mine = ActiveDataView(*frame);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->List().GetColumnCount(), 0);
        const ViewDefinition market = seed::MarketWatchView();
        const std::string symbolField = market.columns[0]->m_field,
                          lastField = market.columns[2]->m_field,
                          changeField = market.columns[3]->m_field;
        bool built = false;
        ChooseInNextPopup(answers, res::ID_DATABASE_OPEN);
        answers.When<DBtables>([&](DBtables& builder) {
            auto doubleClick = [&](int id, const std::string& field) {
                auto* list = qobject_cast<QListWidget*>(builder.GetDlgItem(id));
                ASSERT_NE(list, nullptr);
                for (int i = 0; i < list->count(); ++i)
                    if (platform::EqualsAsciiNoCase(
                            PickedField(list->item(i)->text().toStdString()), field)) {
                        const QPoint at = list->visualItemRect(list->item(i)).center();
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                        return;
                    }
                ADD_FAILURE() << field << " is not offered";
            };
            doubleClick(DBtables::kTables, market.table);
            for (const std::string& f : {symbolField, lastField, changeField})
                doubleClick(DBtables::kFields, f);
            EXPECT_EQ(builder.ChosenItems().size(), 3u);
            Shot(&builder, std::string("display-builder-dialog-") + l.tag + ".png");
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

        // Sorted by a right click on the Last column's header, twice: descending.
        auto lastPrices = [&] {
            std::vector<double> values;
            for (const std::string& t : Column(mine, 1))
                values.push_back(std::atof(t.c_str()));
            return values;
        };
        for (int click = 0; click < 2; ++click) {
            QWidget* strip = nullptr;
            const QPoint at = HeaderPoint(mine, 1, strip);
            RightClickAt(strip, at);
        }
        ASSERT_TRUE(pg::PumpUntil([&] {
            const auto v = lastPrices();
            return v.size() == 6 && std::is_sorted(v.rbegin(), v.rend()) && v.front() != v.back();
        })) << ::testing::PrintToString(lastPrices());
        EXPECT_NE(mine->Core().Definition().orderBy.find(lastField), std::string::npos);

        // Filtered with the condition helper from the Database menu.
        const std::string condition = "[" + symbolField + "] <> 'EGS30901C010'";
        bool applied = false;
        answers.When<CondHelp>([&](CondHelp& helper) {
            Type(helper.GetDlgItem(CondHelp::kFullCondition), condition);
            Click(helper.GetDlgItem(CondHelp::kApply));
            applied = true;
        });
        ChooseFromMenuBar(*frame, res::ID_DATABASE_CONDITION);
        ASSERT_TRUE(pg::PumpUntil([&] { return applied && mine->List().GetRowCount() == 5; }));
        EXPECT_EQ(mine->Core().Definition().filter, condition);
        const std::vector<std::string> mineSymbols = Column(mine, 0);
        EXPECT_EQ(std::count(mineSymbols.begin(), mineSymbols.end(), "EGS30901C010"), 0);
        if (CondHelp* helper = mine->ConditionBuilder())
            Click(helper->GetDlgItem(pg::IDOK));

        // Saved with File > Save, which asks for its name; closed; opened again.
        const std::filesystem::path mineFile = m_root / (std::string("My Watch ") + l.tag + ".sav");
        std::filesystem::remove(mineFile);
        pg::Document* mineDoc = mine->GetDocument();
        ASSERT_NE(mineDoc, nullptr);
        EXPECT_TRUE(mineDoc->IsModified());
        AnswerFileDialog(answers, mineFile);
        ChooseFromMenuBar(*frame, res::ID_FILE_SAVE);
        ASSERT_TRUE(pg::PumpUntil([&] { return std::filesystem::is_regular_file(mineFile); }));
        EXPECT_FALSE(mineDoc->IsModified());
        AppDocuments::FrameOf(mineDoc)->PostMessage(pg::WM_CLOSE);
        ASSERT_TRUE(pg::PumpUntil([&] { return DataTemplate()->DocumentCount() == dataDocs; }));
        AnswerFileDialog(answers, mineFile);
        ChooseFromMenuBar(*frame, res::ID_FILE_OPEN);
        ASSERT_TRUE(pg::PumpUntil([&] {
            mine = ActiveDataView(*frame);
            return DataTemplate()->DocumentCount() == dataDocs + 1 && mine &&
                   mine->List().GetRowCount() == 5;
        }));
        EXPECT_EQ(mine->Core().Definition().filter, condition);
        EXPECT_EQ(mine->List().GetColumnCount(), 3);
        const auto reopened = lastPrices();
        EXPECT_TRUE(std::is_sorted(reopened.rbegin(), reopened.rend()))
            << ::testing::PrintToString(reopened);
        ASSERT_TRUE(answers.AllUsed());

        // A daily chart from the market watch's first row: Graphs > Daily on its menu.
        ChooseWindow(*frame,
                     AppDocuments::FrameOf(watch->GetDocument())->windowTitle().toStdString());
        ASSERT_TRUE(pg::PumpUntil([&] { return ActiveDataView(*frame) == watch; }));
        TMultiDocTemplate* charts = AppDocuments::Instance()->FindTemplateByDocName("TgrView");
        const int chartDocs = charts->DocumentCount();
        const std::string firstSymbol = Cell(watch, 0, 0);
        ChooseInNextPopup(answers, res::ID_MAIN_GRAPHS_DAILY);
        RightClickAt(watch->List().viewport(), RowPoint(watch, 0));
        GraphView2* daily = nullptr;
        ASSERT_TRUE(pg::PumpUntil([&] {
            pg::MDIChildWnd* child = frame->MDIGetActive();
            daily = child ? dynamic_cast<GraphView2*>(child->GetActiveView()) : nullptr;
            return charts->DocumentCount() == chartDocs + 1 && daily && daily->GetMainPGraph() &&
                   daily->GetMainPGraph()->GetSize() > 0;
        })) << charts->DocumentCount() - chartDocs
            << " new charts; active "
            << (frame->MDIGetActive() ? frame->MDIGetActive()->windowTitle().toStdString() : "")
            << "; first " << firstSymbol << ::testing::PrintToString(answers.unexpected);
        {
            std::string symbol, name;
            long number = 0;
            daily->GetMainPGraph()->GetID(symbol, name, number);
            EXPECT_EQ(symbol, firstSymbol);
            EXPECT_EQ(daily->GetMainPGraph()->GetTimeUnit(), plintar::UnitDays);
        }
        // A moving average from the Graph menu's indicators, its period as the dialog offers.
        const int graphs = daily->m_Price.GraphCount();
        const std::optional<int> sma = ResolveResourceSymbol("ID_IND_SMA");
        ASSERT_TRUE(sma) << "the Graph menu offers no moving average";
        answers.When<vantrel::FuncParams>(
            [](vantrel::FuncParams& dialog) { Click(dialog.GetDlgItem(pg::IDOK)); });
        ChooseFromMenuBar(*frame, std::uint32_t(*sma));
        ASSERT_TRUE(pg::PumpUntil([&] { return daily->m_Price.GraphCount() == graphs + 1; }));
        Shot(frame, std::string("workstation-chart-") + l.tag + ".png");
        ASSERT_TRUE(answers.AllUsed());

        // The layout saved as the user's profile, which the next start reads.
        const std::filesystem::path profile = m_root / "trader.STO";
        AnswerFileDialog(answers, profile);
        ChooseFromMenuBar(*frame, res::ID_FILE_SAVEGROUP);
        ASSERT_TRUE(pg::PumpUntil([&] { return std::filesystem::is_regular_file(profile); }));
        const std::multiset<std::string> shown = Windows(*frame);
        EXPECT_EQ(shown.size(), seedWindows.size() + 2) << ::testing::PrintToString(shown);

        // The saved view changed again (sorted the other way), then Exit: asked about it,
        // Yes saves it, and the frame closes.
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
        std::vector<std::string> asked;
        answers.When<QMessageBox>([&](QMessageBox& box) {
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
        EXPECT_EQ(app->ExitInstance(), 0);
        app.reset();
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        EXPECT_EQ(m_errors, std::vector<std::string>{});

        // The next start shows the same windows, the view as the layout holds it.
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
        std::filesystem::remove(mineFile);
        if (IsArabic(l.language))
            SwitchResourceLanguage(platform::Language::English);
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        EXPECT_EQ(m_errors, std::vector<std::string>{});
    }
}

} // namespace
} // namespace olbem
