#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/CmdTarget.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/ToolBar.h"
#include "platform/gui/tests/ScopedResources.h"

using namespace platform::gui;
using platform::gui::testing::ScopedResources;
using platform::gui::testing::SymbolsOf;

namespace {

// The owner of a bar: records every custom-draw notification and answers with `answer`.
class Owner : public Window {
public:
    struct Seen {
        std::uint32_t stage;
        std::uint32_t id;
        std::uint32_t state;
    };
    std::vector<Seen> seen;
    std::vector<std::uint32_t> commands;
    int answer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;

    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == NM_CUSTOMDRAW) {
            auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(l);
            seen.push_back({cd->dwDrawStage, cd->dwItemSpec, cd->uItemState});
            return cd->dwDrawStage == CDDS_PREPAINT ? answer : CDRF_DODEFAULT;
        }
        if (msg == WM_COMMAND) {
            commands.push_back(std::uint32_t(w));
            return 1;
        }
        return Window::WindowProc(msg, w, l);
    }
};

std::vector<TBBUTTON> Buttons(std::initializer_list<std::pair<int, std::uint32_t>> list) {
    std::vector<TBBUTTON> out;
    for (auto [image, id] : list) {
        TBBUTTON b;
        b.iBitmap = image;
        b.idCommand = id;
        b.fsStyle = id == 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
        out.push_back(b);
    }
    return out;
}

TEST(ToolBarCtrl, TemplateButtonsTakeImagesWithoutSeparators) {
    EnsureApplication();
    ToolBarCtrl bar;
    ToolBarTemplate t;
    t.commands = {101, 0, 102, 103};
    bar.LoadToolBar(t);
    ASSERT_EQ(bar.GetButtonCount(), 4);
    EXPECT_EQ(bar.GetButton(0)->iBitmap, 0);
    EXPECT_TRUE(bar.GetButton(1)->fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(bar.GetButton(2)->iBitmap, 1); // button, separator, button: image 1
    EXPECT_EQ(bar.GetButton(3)->iBitmap, 2);
    EXPECT_EQ(bar.CommandToIndex(103), 3);
    EXPECT_EQ(bar.CommandToIndex(0), -1); // separators have no command
}

TEST(ToolBarCtrl, HiddenButtonsTakeNoPlaceAndHaveNoRect) {
    EnsureApplication();
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        ToolBarCtrl bar;
        bar.setLayoutDirection(dir);
        bar.SetSizes(QSize(24, 24), QSize(16, 15));
        bar.AddButtons(Buttons({{0, 11}, {1, 12}, {-1, 0}, {2, 13}}));
        bar.resize(200, 24);
        QRect r13;
        ASSERT_TRUE(bar.GetRect(13, r13));
        const int before = r13.left();
        EXPECT_EQ(r13.size(), QSize(24, 24));
        EXPECT_TRUE(bar.HideButton(12));
        QRect r12;
        EXPECT_FALSE(bar.GetRect(12, r12)); // hidden: no rectangle
        ASSERT_TRUE(bar.GetRect(13, r13));
        // The later button moves up by the hidden one's width (towards the start edge).
        EXPECT_EQ(std::abs(r13.left() - before), 24);
        EXPECT_EQ(bar.sizeHint().width(), 24 + 8 + 24);
        EXPECT_FALSE(bar.GetRect(99, r13));
        EXPECT_FALSE(bar.HideButton(99));
        if (dir == Qt::RightToLeft) {
            QRect r11;
            ASSERT_TRUE(bar.GetRect(11, r11));
            EXPECT_EQ(r11.right(), 199); // the first button at the right edge
        }
    }
}

TEST(ToolBarCtrl, CustomDrawAnnouncesStagesAndItemStates) {
    EnsureApplication();
    Owner owner;
    auto* bar = new ToolBarCtrl(&owner);
    bar->AddButtons(Buttons({{0, 21}, {-1, 0}, {1, 22}, {2, 23}}));
    bar->EnableButton(23, false);
    bar->SetHotItem(0);
    bar->SetPressedItem(0);
    bar->resize(bar->sizeHint());
    owner.resize(200, 40);
    owner.show();
    GrabWindow(bar);
    ASSERT_GE(owner.seen.size(), 5u);
    // The whole bar, each visible button (not the separator), then the postpaint.
    std::vector<Owner::Seen> last(owner.seen.end() - 5, owner.seen.end());
    EXPECT_EQ(last[0].stage, CDDS_PREPAINT);
    EXPECT_EQ(last[1].stage, CDDS_ITEMPREPAINT);
    EXPECT_EQ(last[1].id, 21u);
    EXPECT_EQ(last[1].state, CDIS_HOT | CDIS_SELECTED);
    EXPECT_EQ(last[2].id, 22u);
    EXPECT_EQ(last[2].state, 0u);
    EXPECT_EQ(last[3].id, 23u);
    EXPECT_EQ(last[3].state, CDIS_DISABLED);
    EXPECT_EQ(last[4].stage, CDDS_POSTPAINT);

    // Without item notifications asked for, only the whole-bar prepaint comes.
    owner.seen.clear();
    owner.answer = CDRF_DODEFAULT;
    GrabWindow(bar);
    ASSERT_FALSE(owner.seen.empty());
    for (const Owner::Seen& s : owner.seen)
        EXPECT_EQ(s.stage, CDDS_PREPAINT);
}

TEST(ToolBarCtrl, ClickSendsTheCommandOnlyWhenEnabled) {
    EnsureApplication();
    Owner owner;
    auto* bar = new ToolBarCtrl(&owner);
    bar->AddButtons(Buttons({{0, 31}, {1, 32}}));
    bar->resize(bar->sizeHint());
    owner.show();
    auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), bar->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), bar->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
    };
    QRect r;
    ASSERT_TRUE(bar->GetRect(32, r));
    click(r.center());
    bar->EnableButton(32, false);
    click(r.center());
    EXPECT_EQ(owner.commands, std::vector<std::uint32_t>{32});
}

TEST(ToolBarCtrl, ToolTipsAskForTheirTextFromTheParents) {
    EnsureApplication();
    const ScopedResources resources(
        "STRINGTABLE\n41 \"Copy the view\\nCopy\"\n44 \"Paste into the view\\nPaste\"\nEND\n");
    ASSERT_TRUE(resources) << resources.error;

    // A parent that answers with a resource number of its own module.
    struct Rebar : Window {
        std::shared_ptr<ResourceModule> strings;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            auto* h = reinterpret_cast<NMHDR*>(l);
            if (msg == WM_NOTIFY && h->code == TTN_NEEDTEXTA && h->idFrom == 42) {
                auto* info = reinterpret_cast<NMTTDISPINFO*>(l);
                info->resourceId = 41;
                info->module = strings.get();
                return 1;
            }
            if (msg == WM_NOTIFY && h->code == TTN_NEEDTEXTA && h->idFrom == 44)
                return 1; // answered, with no text
            return Window::WindowProc(msg, w, l);
        }
    } parent;
    parent.strings = resources.Module();
    auto* bar = new ToolBarCtrl(&parent);
    bar->AddButtons(Buttons({{0, 41}, {1, 42}, {2, 43}, {3, 44}}));
    QRect r41, r42, r43, r44;
    ASSERT_TRUE(bar->GetRect(41, r41) && bar->GetRect(42, r42) && bar->GetRect(43, r43) &&
                bar->GetRect(44, r44));
    EXPECT_EQ(bar->ToolTipAt(r41.center()), "Copy");                // the command's own tip
    EXPECT_EQ(bar->ToolTipAt(r42.center()), "Copy the view\nCopy"); // the parent's string
    EXPECT_EQ(bar->ToolTipAt(r43.center()), "");                    // nothing known
    EXPECT_EQ(bar->ToolTipAt(r44.center()), "Paste"); // an empty answer: the command's tip
    EXPECT_EQ(bar->ToolTipAt(QPoint(-5, -5)), "");
}

TEST(ToolBarCtrl, ATipFromTheParentShowsItsCharactersEvenWhenTheyLookLikeMarkup) {
    EnsureApplication();
    // A parent whose tips are a server's button captions.
    struct Rebar : Window {
        std::string caption;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            auto* h = reinterpret_cast<NMHDR*>(l);
            if (msg == WM_NOTIFY && h->code == TTN_NEEDTEXTA) {
                reinterpret_cast<NMTTDISPINFO*>(l)->text = caption;
                return 1;
            }
            return Window::WindowProc(msg, w, l);
        }
    } parent;
    auto* bar = new ToolBarCtrl(&parent);
    bar->AddButtons(Buttons({{0, 51}}));
    parent.resize(200, 60);
    parent.show();
    QRect r;
    ASSERT_TRUE(bar->GetRect(51, r));
    for (const char* caption :
         {"<b>Board</b>", "<img src=\"board.png\"> Board", "Buy < Sell & more", "Board"}) {
        SCOPED_TRACE(caption);
        parent.caption = caption;
        QHelpEvent help(QEvent::ToolTip, r.center(), bar->mapToGlobal(r.center()));
        QCoreApplication::sendEvent(bar, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        // Read as Qt reads a tip: markup when it looks like markup.
        const QString tip = QToolTip::text();
        QTextDocument read;
        read.setHtml(tip);
        EXPECT_EQ((Qt::mightBeRichText(tip) ? read.toPlainText() : tip).toStdString(), caption);
        QToolTip::hideText();
    }
}

TEST(ToolBarCtrl, StatesFollowTheUpdateHandlersWhenIdle) {
    EnsureApplication();
    CmdTarget router;
    bool enabled = false;
    router.AddCommand(51, [] {});
    router.AddUpdate(51, [&](CmdUI& ui) {
        ui.Enable(enabled);
        ui.SetCheck(enabled ? 1 : 0);
    });
    ToolBarCtrl bar;
    bar.AddButtons(Buttons({{0, 51}, {1, 52}}));
    bar.EnableIdleUpdate(&router);
    bar.show();
    PumpPending();
    EXPECT_FALSE(bar.GetState(51) & TBSTATE_ENABLED);
    EXPECT_FALSE(bar.GetState(52) & TBSTATE_ENABLED); // no handler anywhere
    enabled = true;
    PumpUntil([&] { return (bar.GetState(51) & TBSTATE_ENABLED) != 0; }, 1000);
    EXPECT_TRUE(bar.GetState(51) & TBSTATE_CHECKED);
    bar.EnableIdleUpdate(nullptr);
    enabled = false;
    PumpPending();
    EXPECT_TRUE(bar.GetState(51) & TBSTATE_ENABLED); // no longer followed
}

namespace {
// Runs the loop for `ms`, woken every `wakeMs` by a clock when that is above 0.
void RunLoop(int ms, int wakeMs = 0) {
    QEventLoop loop;
    QTimer waker;
    if (wakeMs > 0) {
        QObject::connect(&waker, &QTimer::timeout, [] {});
        waker.start(wakeMs);
    }
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A shown bar of one button, command 51, whose state follows `enabled` through the idle
// update; `asked` counts the handler's runs.
struct FollowedButton {
    FollowedButton() {
        router.AddCommand(51, [] {});
        router.AddUpdate(51, [this](CmdUI& ui) {
            ++asked;
            ui.Enable(enabled);
        });
        bar.AddButtons(Buttons({{0, 51}}));
        bar.EnableIdleUpdate(&router);
        bar.show();
    }
    CmdTarget router;
    int asked = 0;
    bool enabled = false;
    ToolBarCtrl bar;
};
} // namespace

// The states are asked for when the loop goes idle and on a clock while it stays busy, but
// a loop with nothing to do is not woken for them.
TEST(ToolBarCtrl, AnIdleLoopIsNotWokenForTheStates) {
    EnsureApplication();
    FollowedButton followed;
    auto& [router, asked, enabled, bar] = followed;
    PumpPending();
    const struct {
        const char* loop;
        bool waits;
        int most, least;
    } cases[] = {
        {"waiting 450 ms with nothing to do", true, 3, 1},
        {"busy for 450 ms without waiting", false, 1000000, 2},
    };
    for (const auto& c : cases) {
        asked = 0;
        QElapsedTimer clock;
        clock.start();
        if (c.waits) {
            RunLoop(450);
        } else {
            while (clock.elapsed() < 450)
                QCoreApplication::processEvents();
        }
        EXPECT_LE(asked, c.most) << c.loop;
        EXPECT_GE(asked, c.least) << c.loop;
    }
    enabled = true; // and a change is still seen at a wait soon after
    RunLoop(250);
    EXPECT_TRUE(bar.GetState(51) & TBSTATE_ENABLED);
}

// A loop woken often does not run the handlers at each of its waits; the user's input is
// followed at the wait right after it, anything else within the spacing.
TEST(ToolBarCtrl, StatesFollowInputAtOnceAndOtherWakesAtAPace) {
    EnsureApplication();
    FollowedButton followed;
    auto& [router, asked, enabled, bar] = followed;
    QWidget elsewhere;
    PumpPending();
    RunLoop(250);

    asked = 0;
    RunLoop(600, 10); // sixty wakes
    EXPECT_LE(asked, 6);
    EXPECT_GE(asked, 2);

    struct Case {
        const char* what;
        std::function<void()> send;
        bool atOnce;
    } cases[] = {
        {"a key press",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             QCoreApplication::sendEvent(&elsewhere, &key);
         },
         true},
        {"a mouse click",
         [&] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&elsewhere, &press);
         },
         true},
        {"posted work only",
         [&] {
             QMetaObject::invokeMethod(
                 &elsewhere, [] {}, Qt::QueuedConnection);
         },
         false},
    };
    for (const Case& c : cases) {
        RunLoop(100, 10); // a run has just been made
        enabled = !enabled;
        c.send();
        RunLoop(20);
        if (c.atOnce) {
            EXPECT_EQ((bar.GetState(51) & TBSTATE_ENABLED) != 0, enabled) << c.what;
        }
        RunLoop(250);
        EXPECT_EQ((bar.GetState(51) & TBSTATE_ENABLED) != 0, enabled) << c.what;
    }
}

// While the loop's second tick runs it wakes every second anyway: a change that is not the
// user's is followed at the next wake, the tick's at the latest, and the bar takes no wake-up
// of its own for it. Without the tick the run comes at the spacing's end, as before.
TEST(ToolBarCtrl, WithTheSecondTickRunningTheTrailingRunWaitsForTheTick) {
    EnsureApplication();
    platform::EventLoop* previous = platform::EventLoop::Current();
    QtEventLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    CmdTarget router;
    bool enabled = false;
    router.AddCommand(51, [] {});
    router.AddUpdate(51, [&](CmdUI& ui) { ui.Enable(enabled); });
    ToolBarCtrl bar;
    bar.AddButtons(Buttons({{0, 51}}));
    bar.EnableIdleUpdate(&router);
    bar.show();
    QWidget elsewhere;
    PumpPending();
    const auto shown = [&] { return (bar.GetState(51) & TBSTATE_ENABLED) != 0; };
    for (bool tick : {false, true}) {
        int ticks = 0;
        platform::TimerId seconds = 0;
        if (tick) {
            seconds = loop.SetSecondsTimer(1000, [&](platform::TimerId) { ++ticks; });
            ASSERT_TRUE(PumpUntil([&] { return ticks == 1; }, 3000)); // the next tick ~1 s on
        }
        // The user's input makes a run at once; the change comes right after it.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&elsewhere, &key);
        RunLoop(20);
        enabled = !enabled;
        QMetaObject::invokeMethod(
            &elsewhere, [] {}, Qt::QueuedConnection);
        RunLoop(450); // nothing else wakes the loop meanwhile
        EXPECT_EQ(shown(), enabled != tick) << (tick ? "ticking" : "no tick");
        if (tick) {
            EXPECT_EQ(ticks, 1); // the next tick is still to come
            RunLoop(20);         // any wake-up: the tick's or another
            EXPECT_EQ(shown(), enabled);
            loop.KillTimer(seconds);
        }
    }
    EXPECT_FALSE(loop.SecondTickRunning());
    bar.EnableIdleUpdate(nullptr);
    platform::EventLoop::SetCurrent(previous);
}

TEST(ImageList, MaskedImagesAreTransparentWhereTheMaskColourWas) {
    QImage bitmap(4, 3, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    bitmap.setPixel(1, 1, qRgb(200, 10, 10));
    ImageList masked(4, 3, ILC_COLOR8 | ILC_MASK), plain(4, 3, ILC_COLOR8);
    EXPECT_EQ(masked.Add(bitmap, qRgb(0, 0, 0)), 0);
    EXPECT_EQ(plain.Add(bitmap, qRgb(0, 0, 0)), 0);
    EXPECT_EQ(masked.Add(QImage(), 0), -1);
    EXPECT_EQ(qAlpha(masked.Image(0).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(masked.Image(0).pixel(1, 1)), 255);
    EXPECT_EQ(qAlpha(plain.Image(0).pixel(0, 0)), 255);
    // The strip mask: the top-left colour is background, whatever it is.
    QImage keyed(3, 1, QImage::Format_RGB32);
    keyed.setPixel(0, 0, qRgb(192, 192, 192));
    keyed.setPixel(1, 0, qRgb(0, 0, 0));
    keyed.setPixel(2, 0, qRgb(192, 192, 192));
    const QImage m = MaskedByTopLeft(keyed);
    EXPECT_EQ(qAlpha(m.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(m.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(m.pixel(2, 0)), 0);
    EXPECT_EQ(Silhouette(m, qRgb(0, 0, 0)).pixel(1, 0), qRgb(0, 0, 0));
}

TEST(ReBarCtrl, BandsHoldTheirChildrenAndReportThem) {
    EnsureApplication();
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        ReBarCtrl rebar;
        rebar.setLayoutDirection(dir);
        rebar.resize(300, 10);
        auto* bar = new ToolBarCtrl;
        bar->SetSizes(QSize(24, 24), QSize(16, 15));
        bar->AddButtons(Buttons({{0, 61}, {1, 62}}));
        auto* label = new QLabel("x");
        label->setFixedSize(40, 30);
        EXPECT_TRUE(rebar.AddBar(bar));
        REBARBANDINFO second;
        second.fMask = RBBIM_CHILD | RBBIM_ID | RBBIM_STYLE;
        second.hwndChild = label;
        second.wID = 7;
        EXPECT_TRUE(rebar.InsertBand(-1, second));
        EXPECT_FALSE(rebar.InsertBand(-1, REBARBANDINFO{})); // no child
        ASSERT_EQ(rebar.GetBandCount(), 2);
        EXPECT_EQ(rebar.GetBarHeight(), 30);
        EXPECT_EQ(rebar.height(), 30); // auto-size
        REBARBANDINFO info;
        info.fMask = RBBIM_CHILD | RBBIM_STYLE | RBBIM_ID;
        ASSERT_TRUE(rebar.GetBandInfo(1, info));
        EXPECT_EQ(info.hwndChild, label);
        EXPECT_EQ(info.wID, 7u);
        info.fMask = RBBIM_CHILD;
        ASSERT_TRUE(rebar.GetBandInfo(0, info));
        EXPECT_EQ(info.hwndChild, bar);
        EXPECT_EQ(bar->parentWidget(), &rebar);
        EXPECT_FALSE(rebar.GetBandInfo(2, info));
        // The first band starts at the leading edge.
        const QRect band0 = rebar.BandRect(0);
        if (dir == Qt::LeftToRight)
            EXPECT_EQ(band0.left(), 0);
        else
            EXPECT_EQ(band0.right(), 299);
        EXPECT_EQ(rebar.HitTestBand(band0.center()), 0);
        // Hiding a band hides its child.
        REBARBANDINFO hide;
        hide.fMask = RBBIM_STYLE;
        hide.fStyle = RBBS_HIDDEN;
        ASSERT_TRUE(rebar.SetBandInfo(1, hide));
        EXPECT_TRUE(label->isHidden());
        EXPECT_EQ(rebar.GetBarHeight(), 24);
    }
}

// A band that does not fit beside the others starts a new row at the leading edge, so no
// band runs past the rebar's edge; the rebar grows by a row and gives it back when wide.
TEST(ReBarCtrl, BandsThatDoNotFitWrapOntoANewRow) {
    EnsureApplication();
    struct Case {
        int width;
        int rows;
    } const cases[] = {{300, 2}, {400, 1}, {350, 1}, {349, 2}};
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + (dir == Qt::RightToLeft ? " rtl" : " ltr"));
            QWidget host;
            host.resize(c.width, 100);
            auto* rebar = new ReBarCtrl(&host);
            rebar->setLayoutDirection(dir);
            rebar->SetBkColor(QColor(0, 0, 255));
            QLabel* labels[2];
            for (int i = 0; i < 2; ++i) {
                labels[i] = new QLabel;
                labels[i]->setAutoFillBackground(true);
                QPalette pal = labels[i]->palette();
                pal.setColor(QPalette::Window, i ? QColor(0, 255, 0) : QColor(255, 0, 0));
                labels[i]->setPalette(pal);
                labels[i]->setFixedSize(i ? 150 : 200, 30);
                ASSERT_TRUE(rebar->AddBar(labels[i]));
            }
            rebar->setGeometry(0, 0, c.width, 30);
            rebar->RecalcLayout();
            host.show();
            EXPECT_EQ(rebar->GetBarHeight(), 30 * c.rows);
            EXPECT_EQ(rebar->height(), 30 * c.rows);
            const QRect second = labels[1]->geometry();
            EXPECT_EQ(second.top(), c.rows == 2 ? 30 : 0);
            EXPECT_GE(second.left(), 0);
            EXPECT_LE(second.right(), c.width - 1);
            if (c.rows == 2) {
                // The new row starts at the leading edge; the first band's row ends at its own.
                if (dir == Qt::LeftToRight)
                    EXPECT_EQ(second.left(), 0);
                else
                    EXPECT_EQ(second.right(), c.width - 1);
                EXPECT_EQ(rebar->BandRect(0).width(), c.width);
            }
            const QImage shot = GrabWindow(rebar);
            const int y = second.center().y();
            const int x = dir == Qt::LeftToRight ? second.left() + 5 : second.right() - 5;
            EXPECT_EQ(PixelAt(shot, x, y), COLORREF(0x00FF00));
            if (const char* shots = std::getenv("QEB_SHOTS"); shots && c.width == 300)
                GrabToPng(rebar, std::string(shots) + "/rebar-wrapped-" +
                                     (dir == Qt::LeftToRight ? "ltr" : "rtl") + ".png");
        }
}

// The two style words the dialog bars' templates use.
const ResourceModule::Resolver BarSymbols =
    SymbolsOf({{"WS_CHILD", 0x40000000}, {"BS_PUSHBUTTON", 0}});

TEST(DialogBar, BuiltFromItsTemplateSendsCommandsToTheFrame) {
    EnsureApplication();
    const ScopedResources resources("DIALOG 7001 0 0 120 20 STYLE WS_CHILD\n"
                                    "CONTROL 1326 Button BS_PUSHBUTTON 4 4 50 12 \"Workspaces\"\n"
                                    "END\n",
                                    BarSymbols);
    ASSERT_TRUE(resources) << resources.error;
    Owner frame;
    DialogBar bar(7001, &frame);
    ASSERT_TRUE(bar.Create());
    EXPECT_GT(bar.sizeHint().width(), 100);
    ASSERT_NE(bar.GetDlgItem(1326), nullptr);
    bar.Body()->SendMessage(WM_COMMAND, 1326, 0);
    EXPECT_EQ(frame.commands, std::vector<std::uint32_t>{1326});
    DialogBar missing(7002, &frame);
    EXPECT_FALSE(missing.Create());
}

TEST(ReBarCtrl, ShownHiddenAndDeletedBands) {
    EnsureApplication();
    ReBarCtrl rebar;
    rebar.resize(300, 10);
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    a->setFixedSize(40, 30);
    b->setFixedSize(40, 20);
    ASSERT_TRUE(rebar.AddBar(a));
    ASSERT_TRUE(rebar.AddBar(b));
    rebar.show();
    EXPECT_TRUE(rebar.ShowBand(0, false));
    EXPECT_TRUE(a->isHidden());
    EXPECT_EQ(rebar.GetBarHeight(), 20);
    EXPECT_TRUE(rebar.ShowBand(0, true));
    EXPECT_FALSE(a->isHidden());
    EXPECT_EQ(rebar.GetBarHeight(), 30);
    EXPECT_FALSE(rebar.ShowBand(2, true));
    // A deleted band's child stays with the rebar for its owner, hidden.
    EXPECT_TRUE(rebar.DeleteBand(0));
    ASSERT_EQ(rebar.GetBandCount(), 1);
    REBARBANDINFO info;
    info.fMask = RBBIM_CHILD;
    ASSERT_TRUE(rebar.GetBandInfo(0, info));
    EXPECT_EQ(info.hwndChild, b);
    EXPECT_TRUE(a->isHidden());
    EXPECT_EQ(a->parentWidget(), &rebar);
    EXPECT_FALSE(rebar.DeleteBand(1));
}

// The frame of a dialog bar that sits in a rebar: its button and its combo's choice are the
// frame's commands, not the rebar's.
class CommandFrame : public FrameWnd {
public:
    std::vector<WPARAM> commands;
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == WM_COMMAND) {
            commands.push_back(w);
            return 1;
        }
        return FrameWnd::WindowProc(msg, w, l);
    }
};

TEST(DialogBar, InARebarItsControlsReachTheFrame) {
    EnsureApplication();
    const ScopedResources resources("DIALOG 7003 0 0 160 20 STYLE WS_CHILD\n"
                                    "CONTROL 1326 Button BS_PUSHBUTTON 4 4 50 12 \"WS\"\n"
                                    "CONTROL 1239 ComboBox 0 60 4 70 60 \"\"\n"
                                    "END\n",
                                    BarSymbols);
    ASSERT_TRUE(resources) << resources.error;
    CommandFrame frame;
    auto* rebar = new ReBarCtrl(&frame);
    auto* bar = new DialogBar(7003, &frame);
    ASSERT_TRUE(bar->Create());
    ASSERT_TRUE(rebar->AddBar(bar));
    ASSERT_EQ(bar->parentWidget(), rebar);
    auto* button = qobject_cast<QAbstractButton*>(bar->GetDlgItem(1326));
    auto* combo = qobject_cast<QComboBox*>(bar->GetDlgItem(1239));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(combo, nullptr);
    // The closed face only, not the template's drop-down height (60 units).
    EXPECT_LE(combo->height(), combo->sizeHint().height());
    combo->addItem("Main Market", 1);
    combo->addItem("Over the Counter", 2);
    button->click();
    combo->setCurrentIndex(1); // the program's own change: no notice
    emit combo->activated(1);  // the user's choice
    EXPECT_EQ(frame.commands, (std::vector<WPARAM>{1326, WPARAM(1239 | (CBN_SELCHANGE << 16))}));
}

} // namespace
