/*
 * Turns the widget under the pointer, a context id or a training card into a help page or a
 * command for the frame, and moves a guided pointer across the screen. In capture mode a mouse
 * move goes through OnCaptureMove to TopicAt, which asks the widget or its parents for a topic;
 * ShowTopic resolves it to a file for the display callback. A glide runs apart from this: GlideTo
 * records the start, OnTimer takes the steps and EndGlide clicks or reports. Clicks and menu
 * messages end a glide through m_stop, which the next tick reads.
 */
#include "workstation/shell/HelpCapture.h"

#include <cmath>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>

#include "platform/core/PathMap.h"
#include "platform/gui/Messages.h"
#include "platform/gui/ToolBar.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/views/ZObj.h"

namespace olbem {

namespace pg = platform::gui;
namespace fs = std::filesystem;

namespace {

// The glide mode that ends in a click at the pointer's last point; other modes report to the frame
// instead.
constexpr int kGuideClick = 1;
constexpr int kDesignerButton = 5;

struct NamedCommand {
    const char* name;
    int command;
};
// Both directions: names of commands and commands of names.
constexpr NamedCommand kCommandNames[] = {
    {"Realtime Trading", res::ID_FILE_VESK},    {"Chat Dialog", res::ID_CHAT},
    {"Messages Dialog", res::ID_MESSAGES},      {"Color Dialog", res::ID_DATABASE_COLORS},
    {"Reports Dialog", res::ID_REPORTS},        {"General Data Display", res::ID_SELLIST_QUERY},
    {"MetaStock", res::ID_MAIN_EQUISMAN},       {"SymbolSearch", res::ID_MAIN_SYMBOLFIND},
    {"Clubs Main View", res::ID_COMMUNITY},     {"User Defaults", res::ID_DEFAULTS},
    {"Zorv News Website", res::ID_WEBSITE2},    {"Switching Language", res::ID_LANGUAGE},
    {"Interactive Help", res::ID_CONTEXT_HELP}, {"How to.htm#Update Zorvani", res::ID_NEW_SW},
};
// Training-card targets only: negative numbers are the designer buttons of a bar.
constexpr NamedCommand kCardTargets[] = {
    {"Volume Desc", -3},
    {"Trades", -3},
    {"Ticker", -3},
    {"News", -3},
    {"Index30", -4},
    {"MarketTotals", -4},
    {"Market Today", -4},
    {"Advances", -4},
    {"Declines", -4},
    {"Markets", -4},
    {"FullQuote", 1},
    {"GraphSample", 5},
    {"HistoryListSample", 6},
    {"SymbolNews", 7},
    {"ConditionDialog", 8},
    {"DisplayBuilder", 9},
    {"VeskOrder", 10},
    {"VeskOrderProf", 11},
    {"TradesByPriceSample", 12},
    {"MainContextMenuSample", 13},
};
struct ToolbarTopic {
    const char* name;
    const char* topic;
};
// Each topic here already carries a '#', so TopicAt adds no ".htm" to it.
constexpr ToolbarTopic kToolbarTopics[] = {
    {"Volume Desc", "Standard Toolbars.htm#LeftToolbar"},
    {"Trades", "Standard Toolbars.htm#LeftToolbar"},
    {"Ticker", "Standard Toolbars.htm#LeftToolbar"},
    {"News", "Standard Toolbars.htm#LeftToolbar"},
    {"Advances", "Standard Toolbars.htm#BottomRightToolbar"},
    {"Declines", "Standard Toolbars.htm#BottomRightToolbar"},
    {"Market Today", "Standard Toolbars.htm#BottomRightToolbar"},
    {"Markets", "Standard Toolbars.htm#BottomRightToolbar"},
    {"MarketTotals", "Standard Toolbars.htm#BottomRightToolbar"},
    {"Index30", "Standard Toolbars.htm#BottomRightToolbar"},
};

std::string CommandName(int command) {
    for (const NamedCommand& c : kCommandNames)
        if (c.command == command)
            return c.name;
    return {};
}

// The match is exact, case included, and `number` is left untouched when the name is in neither
// table.
bool NumberOf(const std::string& name, int& number) {
    for (const NamedCommand& c : kCommandNames)
        if (name == c.name) {
            number = c.command;
            return true;
        }
    for (const NamedCommand& c : kCardTargets)
        if (name == c.name) {
            number = c.command;
            return true;
        }
    return false;
}

std::string ToolbarTopicOf(const std::string& name) {
    for (const ToolbarTopic& t : kToolbarTopics)
        if (name == t.name)
            return t.topic;
    return {};
}

// Compares top-level windows, so a child widget of the monitor or of the help window counts as
// well.
bool IsHelpSurface(const QWidget* w, const Capture* capture, const QWidget* helpWindow) {
    const QWidget* top = w ? w->window() : nullptr;
    return top == capture || (helpWindow && top == helpWindow->window());
}

// Our own visible window at the screen point, leaving out the monitor and its help window.
QWidget* OwnWidgetAt(const QPoint& screen, const Capture* capture, const QWidget* helpWindow) {
    // When the help window covers the point, this hit is rejected and the list below can still
    // find the program's window beneath it.
    QWidget* hit = QApplication::widgetAt(screen);
    if (hit && !IsHelpSurface(hit, capture, helpWindow))
        return hit;
    // Not every platform answers which window is where; the top-level list does.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        QWidget* top = *it;
        if (!top->isVisible() || IsHelpSurface(top, capture, helpWindow) ||
            !top->frameGeometry().contains(screen))
            continue;
        // The frame geometry includes the title bar and borders, where no child lies; the
        // top-level window itself is the answer there.
        QWidget* child = top->childAt(top->mapFromGlobal(screen));
        return child ? child : top;
    }
    return nullptr;
}

} // namespace

// Going through 16 bits restores the sign: 0x0064FFF6 gives x = 0xFFF6 = -10 and y = 0x0064 = 100.
QPoint GuidedPointerPoint(pg::WPARAM w) {
    const auto x = std::int16_t(std::uint16_t(w & 0xFFFF));
    const auto y = std::int16_t(std::uint16_t((w >> 16) & 0xFFFF));
    return QPoint(x, y);
}

Capture::Capture(pg::Window* mainWindow, QWidget* parent)
    : Dialog(res::IDD_CAPTURE, parent), m_main(mainWindow), m_folder(help::DefaultFolder()) {}

Capture::~Capture() {
    if (m_watchingClicks)
        qApp->removeEventFilter(this);
    // The window that the display callback returned is destroyed with the monitor. The QPointer
    // reads null if something else destroyed it first, so it is not deleted twice.
    if (m_helpWindow)
        delete m_helpWindow.data();
}

bool Capture::OnInitDialog() {
    Dialog::OnInitDialog();
    // Off the screen but not hidden: Qt lets only a visible widget grab the mouse, and
    // StartCapture depends on that grab.
    move(-4000, -4000);
    return true;
}

pg::LRESULT Capture::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg == res::WmGuidedPointer) {
        // Here the message carries a packed target point and the mode. EndGlide posts the same
        // number to the frame with the stop code in place of the point, so the two directions must
        // not be mixed up.
        GlideTo(GuidedPointerPoint(w), int(l), nullptr);
        return 0;
    }
    if (msg == res::WmMenuItemHighlighted) {
        m_stop = kStopMenu;
        return 0;
    }
    // Commands take the window route, not the dialog's OK and Cancel.
    if (msg == pg::WM_COMMAND)
        return Window::DefWindowProc(msg, w, l);
    return Dialog::WindowProc(msg, w, l);
}

void Capture::RegisterToolbarItem(const Button* item) {
    // Keyed by command id for TopicAt; registering an id again replaces its name, and items
    // without a positive id are ignored.
    if (item && item->CommandId() > 0)
        m_itemNames[item->CommandId()] = item->Name();
}

void Capture::StartCapture() {
    m_capturing = true;
    // Forgetting the last topic lets the first window pointed at show its page even if that page
    // was the last one of the previous capture.
    m_lastTopic.clear();
    // Moves without a button reach a grabbing window only while it tracks the mouse.
    setMouseTracking(true);
    if (isVisible())
        grabMouse(Qt::WhatsThisCursor);
}

void Capture::EndCapture() {
    m_capturing = false;
    m_lastTopic.clear();
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

void Capture::ShowContents() {
    ShowTopic(help::kContentsPage);
}

void Capture::ShowHelpContext(std::uint32_t id) {
    // The map is read from disk on each call, so a changed map file counts at once; an unknown id
    // opens the contents.
    const auto map = help::ReadMap(m_folder);
    const auto it = map.find(id);
    ShowTopic(it == map.end() ? std::string(help::kContentsPage) : it->second);
}

void Capture::ShowTopic(const std::string& topic) {
    const platform::Language language = m_language ? m_language() : platform::Language::English;
    fs::path page;
    std::string fragment;
    if (!m_display)
        return;
    // A topic without its page falls back to the contents; no folder, nothing.
    if (!help::PageOf(m_folder, topic, language, page, fragment) &&
        !help::PageOf(m_folder, help::kContentsPage, language, page, fragment))
        return;
    // The second PageOf call also overwrites the fragment of the failed topic, so the contents
    // page opens without a stale anchor. A null window from the callback leaves m_helpWindow as it
    // was.
    if (QWidget* shown = m_display(page, fragment)) {
        m_helpWindow = shown;
        PlaceHelpWindow(shown);
    }
}

void Capture::PlaceHelpWindow(QWidget* helpWindow) const {
    auto* frame = m_main ? m_main->window() : nullptr;
    if (!helpWindow || !frame)
        return;
    // The frame's client area ends at its bottom edge; the help window keeps its size.
    const QPoint bottomLeft = frame->mapToGlobal(QPoint(0, frame->height()));
    // A top-level window's position is its frame's.
    helpWindow->move(bottomLeft.x(), bottomLeft.y() - helpWindow->frameGeometry().height());
}

std::string Capture::TopicAt(const QPoint& screen, QWidget** under) const {
    QWidget* hit = OwnWidgetAt(screen, this, m_helpWindow);
    if (under)
        *under = hit;
    if (!hit)
        return {};
    // The window's own help, else its nearest parent's with the window as its control.
    HelpBase* base = nullptr;
    QWidget* owner = hit;
    // Once a base is found the step keeps `owner` where it is, so after the loop `owner` is the
    // widget that supplied the help, not its parent.
    for (; owner && !base; owner = base ? owner : owner->parentWidget())
        base = dynamic_cast<HelpBase*>(owner);
    if (!base)
        return {};
    std::string topic;
    if (base->HasButtonTopics())
        if (auto* bar = dynamic_cast<pg::ToolBarCtrl*>(owner)) {
            const int index = bar->HitTestButton(bar->mapFromGlobal(screen));
            // A hit button decides the result by itself: without a known topic the answer is empty
            // and the bar's own help is not used. Beside the buttons the bar's GetHelpTopic
            // answers below.
            if (index >= 0) {
                const int id = int(bar->GetButton(index)->idCommand);
                // Band buttons are known by the names RegisterToolbarItem stored, other buttons by
                // the fixed command table.
                if (id >= res::CmdFirstBandButton && id <= res::CmdLastBandButton) {
                    const auto it = m_itemNames.find(id);
                    if (it != m_itemNames.end())
                        topic = ToolbarTopicOf(it->second);
                } else {
                    topic = CommandName(id);
                }
                // A bare name becomes a page, "Chat Dialog" giving "Chat Dialog.htm", while "How
                // to.htm#Update Zorvani" is complete and stays.
                if (!topic.empty() && topic.find('#') == std::string::npos)
                    topic += ".htm";
                return topic;
            }
        }
    base->GetHelpTopic(topic, owner == hit ? nullptr : hit);
    return topic;
}

void Capture::OnCaptureMove(const QPoint& screen) {
    if (m_capturing && QWidget::mouseGrabber() == this && cursor().shape() != Qt::WhatsThisCursor)
        grabMouse(Qt::WhatsThisCursor);
    QWidget* under = nullptr;
    const std::string topic = TopicAt(screen, &under);
    std::string text = "Nothing";
    if (under) {
        pg::Window* w = pg::Window::FromWidget(under);
        text = std::string(under->metaObject()->className()) + ":" +
               (w ? w->GetWindowText() : under->windowTitle().toStdString());
    }
    // Moving within one window does not reload its page. An empty topic keeps both the page and
    // m_lastTopic, so crossing a window without help and coming back does not reload it either.
    if (!topic.empty() && topic != m_lastTopic) {
        m_lastTopic = topic;
        ShowTopic(topic);
    }
    SetDlgItemText(res::IDC_CAPTURE_TEXT, text);
}

void Capture::OnLeftButtonDown() {
    m_stop = kStopClick;
    if (m_capturing)
        EndCapture();
}

void Capture::mouseMoveEvent(QMouseEvent* e) {
    if (m_capturing)
        OnCaptureMove(e->globalPosition().toPoint());
    Dialog::mouseMoveEvent(e);
}

void Capture::mousePressEvent(QMouseEvent* e) {
    // The grab brings the press here instead of to the widget under the pointer, so the click ends
    // capture without operating that widget.
    if (e->button() == Qt::LeftButton && m_capturing) {
        OnLeftButtonDown();
        return;
    }
    Dialog::mousePressEvent(e);
}

bool Capture::eventFilter(QObject* watched, QEvent* e) {
    // A click anywhere in the program while the pointer glides stops the glide.
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && watched->isWidgetType())
        m_stop = kStopClick;
    return Dialog::eventFilter(watched, e);
}

// A positive number is the command itself: "Chat Dialog" with action 0 posts WM_COMMAND with
// ID_CHAT, and with actions 1 to 9 posts WmTrainingAction. A negative number needs a designer
// button of that name: "News" (-3) posts WmTrainingAction with the button's command id and action
// 3, whatever action the card gave.
void Capture::OnTrainingCard(int action, const std::string& name) {
    if (action < 0 || action > 9)
        return;
    int number = 0;
    if (!NumberOf(name, number))
        return;
    std::uint32_t command = std::uint32_t(number);
    if (number < 0) {
        auto* button = dynamic_cast<Button*>(designer::FindZObj(name, kDesignerButton));
        if (!button || button->CommandId() <= 0)
            return;
        command = std::uint32_t(button->CommandId());
        action = -number;
    }
    if (!m_main)
        return;
    if (action != 0)
        m_main->PostMessage(res::WmTrainingAction, command, action);
    else
        m_main->PostMessage(pg::WM_COMMAND, command, 0);
}

// A new call during a glide replaces its target and starts again from the pointer's present place;
// m_stop is cleared so that an earlier click does not end the new glide at once.
void Capture::GlideTo(const QPoint& screen, int mode, pg::Window* window) {
    m_glideStart = QCursor::pos();
    m_glidePoint = m_glideStart;
    m_glideDistance = screen - m_glideStart;
    m_remaining = kGlideSteps;
    m_stepNumber = 0;
    m_stop = 0;
    m_glideMode = mode;
    m_glideWindow = window;
    if (!m_watchingClicks) {
        qApp->installEventFilter(this);
        m_watchingClicks = true;
    }
    // A hundred ticks of 20 ms take about two seconds whatever the distance, so a longer way only
    // means larger steps.
    SetTimer(kGlideTimer, kGlideTickMs);
}

void Capture::OnTimer(std::uint32_t id) {
    if (id != kGlideTimer) {
        Dialog::OnTimer(id);
        return;
    }
    if (m_stop == 0) {
        // For a distance of 250, steps 1, 2 and 3 give offsets 2, 5 and 7: each is cut to a whole
        // pixel, but the error does not add up.
        ++m_stepNumber;
        // From the whole distance: a hundred hundredths land on the target exactly.
        m_glidePoint = m_glideStart + QPoint(int(m_glideDistance.x() * m_stepNumber / 100.0),
                                             int(m_glideDistance.y() * m_stepNumber / 100.0));
        // With a window given, it receives made-up moves and the real pointer stays put. If that
        // window dies during the glide, the QPointer turns null and the other branch takes over.
        if (m_glideWindow) {
            const QPoint local = m_glideWindow->mapFromGlobal(m_glidePoint);
            QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(m_glidePoint), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_glideWindow, &move);
        } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // Only the X server lets a program move the real pointer.
            QCursor::setPos(m_glidePoint);
        }
        m_remaining -= 1.0;
        // Whole steps of 1.0 are exact in a double, so the count does reach zero exactly.
        if (m_remaining != 0)
            return;
    }
    EndGlide();
}

void Capture::EndGlide() {
    KillTimer(kGlideTimer);
    if (m_watchingClicks) {
        // The filter comes off before ClickMouse posts its press, so the program's own click is
        // not taken for the user's.
        qApp->removeEventFilter(this);
        m_watchingClicks = false;
    }
    if (m_glideMode == kGuideClick)
        ClickMouse(m_glidePoint);
    else if (m_main)
        m_main->PostMessage(res::WmGuidedPointer, m_stop, m_glideMode);
}

void Capture::ClickMouse(const QPoint& screen) {
    // Only our own windows are clicked.
    QWidget* target = OwnWidgetAt(screen, this, m_helpWindow);
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(screen);
    // Posted events belong to Qt's queue, which deletes them after delivery, so they must come
    // from the heap; the move in OnTimer is sent at once and may live on the stack. The press
    // lists the left button as held, the release lists none.
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonPress, local, QPointF(screen),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonRelease, local, QPointF(screen),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace olbem
