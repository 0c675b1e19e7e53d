/*
 * Fills a stock QToolBar from a template, and implements a control that paints its own button
 * records. The control derives its rectangles from the records on demand, so painting and hit
 * testing lay out first. Mouse input moves the hot and pressed indexes and ends in a command to
 * the owner; painting asks notification handlers before it draws. Button states are pulled from a
 * command router, directly or as the event loop waits and wakes, guided by counters that bars
 * share. The dialog bar wraps a template dialog and passes its commands to the enclosing frame.
 */
#include "platform/gui/ToolBar.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

#include "platform/gui/CmdTarget.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/ToolTips.h"

namespace platform::gui {

namespace {
const char* const kCommandIdProperty = "qebCommandId";

// Cuts one cell out of the strip and makes its background transparent. A cell that does not fit
// whole gives an empty icon: with width 16 and a strip of 40 pixels, cells 0 and 1 end at 16 and
// 32, but cell 2 would need 48.
QIcon Cell(const QImage& strip, int index, int width) {
    if (strip.isNull() || (index + 1) * width > strip.width())
        return {};
    QImage cell =
        strip.copy(index * width, 0, width, strip.height()).convertToFormat(QImage::Format_ARGB32);
    // The key is the top-left pixel of this cell, compared without its alpha byte.
    const QRgb key = cell.pixel(0, 0) & 0x00FFFFFF;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if ((cell.pixel(x, y) & 0x00FFFFFF) == key)
                cell.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(cell));
}
} // namespace

QToolBar* BuildToolBar(const ToolBarTemplate& t, const QImage& strip, QWidget* parent,
                       std::function<void(std::uint32_t)> onCommand) {
    auto* bar = new QToolBar(parent);
    bar->setLayoutDirection(Resources::CurrentLayoutDirection());
    bar->setIconSize(QSize(t.buttonWidth, t.buttonHeight));
    int image = 0;
    for (std::uint32_t id : t.commands) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        // The image counter moves only for commands, so separators use up no cell: the template
        // {10, 0, 11} shows cells 0 and 1.
        QAction* a = bar->addAction(Cell(strip, image++, t.buttonWidth), QString());
        a->setProperty(kCommandIdProperty, id);
        std::string tip = Resources::LoadStringOr(int(id));
        // A string without a newline serves whole as the tip.
        if (auto nl = tip.find('\n'); nl != std::string::npos)
            tip = tip.substr(nl + 1);
        a->setToolTip(QString::fromStdString(tip));
        // With the bar as context object, the connection ends when the bar goes; each action holds
        // its own copy of the callback.
        QObject::connect(a, &QAction::triggered, bar, [onCommand, id] {
            if (onCommand)
                onCommand(id);
        });
    }
    return bar;
}

void UpdateToolBar(QToolBar* bar, CmdTarget& router) {
    for (QAction* a : bar->actions()) {
        QVariant v = a->property(kCommandIdProperty);
        // Separators were added without the property, which is how they are told from commands
        // here.
        if (!v.isValid())
            continue;
        CmdUI ui = router.QueryState(v.toUInt());
        a->setEnabled(ui.m_enabled);
        // An action turns checkable at its first checked answer and stays so; later answers only
        // set or clear the mark. Setting the mark from code does not emit triggered, so no command
        // is sent by an update.
        a->setCheckable(a->isCheckable() || ui.m_checked != 0);
        a->setChecked(ui.m_checked != 0);
    }
}

// ---- images ----

QImage MaskedByTopLeft(const QImage& bitmap) {
    if (bitmap.isNull())
        return {};
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Taken before the loop, because the loop clears the top-left pixel itself.
    const QRgb key = out.pixel(0, 0) & 0x00FFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == key)
                line[x] = 0;
    }
    // Premultiplied is the form QPainter blends quickest, so the conversion is paid once here and
    // not at each draw.
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Any pixel with some alpha becomes fully opaque, so soft edges turn hard. The alpha of `colour`
// is ignored: 0x00808080 and 0xFF808080 give the same result.
QImage Silhouette(const QImage& masked, QRgb colour) {
    QImage out = masked.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) != 0)
                line[x] = (colour & 0x00FFFFFF) | 0xFF000000;
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int ImageList::Add(const QImage& bitmap, QRgb maskColour) {
    if (bitmap.isNull())
        return -1;
    // Scaling ignores the aspect ratio and comes before masking. QImage's default scaling picks
    // existing pixels and does not blend them, so the mask colour is still matched exactly
    // afterwards.
    QImage img = bitmap.size() == m_size ? bitmap : bitmap.scaled(m_size);
    img = img.convertToFormat(QImage::Format_ARGB32);
    if (m_flags & ILC_MASK) {
        const QRgb key = maskColour & 0x00FFFFFF;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == key)
                    line[x] = 0;
        }
    }
    m_images.push_back(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Images are only appended, so an index handed out stays valid for the life of the list.
    return int(m_images.size()) - 1;
}

// The reference points into the vector and holds only until the next Add, which may move the
// images. The static null image gives the out-of-range case something to refer to.
const QImage& ImageList::Image(int index) const {
    static const QImage none;
    return index >= 0 && index < Count() ? m_images[std::size_t(index)] : none;
}

bool ImageList::Draw(QPainter& p, int index, QPoint at) const {
    if (index < 0 || index >= Count())
        return false;
    p.drawImage(at, m_images[std::size_t(index)]);
    return true;
}

// ---- the tool-bar control ----

namespace {
constexpr int kSeparatorWidth = 8;
constexpr int kIdleIntervalMs = 100;
// The shortest time between two runs at the loop's waits. A loop woken often (a scrolling
// tape, a busy feed) would otherwise run every handler of every bar at each of its wakes.
constexpr int kIdleSpacingMs = 200;

// What the idle update needs to tell a wait worth a run from one that is not: the user's
// input (the states must follow it at once) and any other event (something may have changed
// the states; a run follows within the spacing). The bars' own clocks are not counted, so
// a quiet loop is not woken again by them.
struct IdleClockMark {
    // The virtual destructor makes the type polymorphic, and the event filter's dynamic_cast from
    // QObject to this unrelated base needs that.
    virtual ~IdleClockMark() = default;
};

// Counts events for the whole application and never swallows one. User input raises both counters.
// One click can pass the filter several times as it travels up the parents, so readers should
// compare the counters for change and not take the difference as a number of clicks.
struct LoopActivity : QObject {
    std::uint64_t input = 0;
    std::uint64_t events = 0;
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            ++input;
            break;
        case QEvent::Timer:
            // Returning here skips the count: a bar's own tick would otherwise look like news and
            // cause the next run.
            if (dynamic_cast<const IdleClockMark*>(watched))
                return false;
            break;
        default:
            break;
        }
        ++events;
        return false;
    }
};

// Sets or clears one state bit of the button at `index`, repainting it when that changed
// anything; false when there is no such button.
bool SetStateBit(QWidget& bar, std::vector<TBBUTTON>& buttons, const std::vector<QRect>& rects,
                 int index, std::uint8_t bit, bool on) {
    // Callers pass the result of CommandToIndex, so -1 is the one invalid value to expect; there
    // is no check against the upper end.
    if (index < 0)
        return false;
    const auto i = std::size_t(index);
    std::uint8_t& s = buttons[i].fsState;
    const std::uint8_t was = s;
    s = on ? (s | bit) : (s & ~bit);
    // Polling sets the same states over and over, and this test keeps that from repainting. Before
    // the first layout the button has no rectangle yet, so the whole bar is repainted.
    if (s != was)
        bar.update(rects.size() > i ? rects[i] : bar.rect());
    return true;
}

// One counter object serves all bars. The application owns it, and the QPointer turns null when
// the application is deleted, so a later application gets a new one. Without an application the
// result is null, which callers must handle.
LoopActivity* Activity() {
    static QPointer<LoopActivity> activity;
    if (!activity && QCoreApplication::instance()) {
        activity = new LoopActivity;
        activity->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(activity);
    }
    return activity;
}

// False also when the current loop is of another kind or there is none.
bool SecondTickRunning() {
    auto* loop = dynamic_cast<QtEventLoop*>(platform::EventLoop::Current());
    return loop && loop->SecondTickRunning();
}

// The bar's clock, with what the last run saw.
struct IdleClock : QTimer, IdleClockMark {
    using QTimer::QTimer;
    QElapsedTimer sinceRun;
    std::uint64_t inputAtRun = 0;
    std::uint64_t eventsAtRun = 0;
};
} // namespace

ToolBarCtrl::ToolBarCtrl(QWidget* parent) : Window(parent) {
    // Without tracking, Qt reports moves only while a button is held, and the hot item could not
    // follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background, so each paint must cover the whole bar, either by the
    // default fill or by the handler that turned it off.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setLayoutDirection(Resources::CurrentLayoutDirection());
}

ToolBarCtrl::~ToolBarCtrl() {
    // The dispatcher can outlive the bar, and its handlers use the bar's members and clock, so
    // they are cut off before those go.
    QObject::disconnect(m_idle);
    QObject::disconnect(m_busy);
}

bool ToolBarCtrl::AddButtons(const std::vector<TBBUTTON>& buttons) {
    m_buttons.insert(m_buttons.end(), buttons.begin(), buttons.end());
    m_layoutDirty = true;
    updateGeometry();
    update();
    return true;
}

// Appends to what the bar already holds, with image numbers starting at 0 again. The template {10,
// 0, 11} gives images 0, -1 and 1, the separator keeping the default -1.
void ToolBarCtrl::LoadToolBar(const ToolBarTemplate& t) {
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (std::uint32_t id : t.commands) {
        TBBUTTON b;
        if (id == 0) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.idCommand = id;
            b.iBitmap = image++;
        }
        buttons.push_back(b);
    }
    AddButtons(buttons);
}

// The pointer goes stale when buttons are added, since the vector may move.
const TBBUTTON* ToolBarCtrl::GetButton(int index) const {
    return index >= 0 && index < GetButtonCount() ? &m_buttons[std::size_t(index)] : nullptr;
}

// The first match wins, so with a repeated id the methods that take an id reach only the first
// such button. Separators are passed over, as their id is 0 by default.
int ToolBarCtrl::CommandToIndex(std::uint32_t id) const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (!(m_buttons[i].fsStyle & TBSTYLE_SEP) && m_buttons[i].idCommand == id)
            return int(i);
    return -1;
}

// Computes the rectangles lazily; it is const because queries and painting call it, hence the
// mutable members. A hidden button keeps a null rectangle and takes no room, and callers use that
// null as the sign that there is nothing to draw or hit.
void ToolBarCtrl::Layout() const {
    if (!m_layoutDirty && m_rects.size() == m_buttons.size())
        return;
    m_rects.assign(m_buttons.size(), QRect());
    const int h = m_height > 0 ? m_height : m_buttonSize.height();
    // Centres the buttons in a taller bar: height 30 with buttons of 22 gives top 4. A bar lower
    // than its buttons starts them at 0.
    const int top = std::max(0, (h - m_buttonSize.height()) / 2);
    int x = 0;
    // A vertical bar stacks from the top and uses neither the bar height nor the reading
    // direction.
    if (m_vertical) {
        int y = 0;
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            const TBBUTTON& b = m_buttons[i];
            if (b.fsState & TBSTATE_HIDDEN)
                continue;
            const int h = (b.fsStyle & TBSTYLE_SEP) ? kSeparatorWidth : m_buttonSize.height();
            m_rects[i] = QRect(0, y, m_buttonSize.width(), h);
            y += h;
        }
        m_layoutDirty = false;
        return;
    }
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const TBBUTTON& b = m_buttons[i];
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        // With the default width of 23, a button, a separator and a button start at 0, 23 and 31.
        const int w = (b.fsStyle & TBSTYLE_SEP) ? kSeparatorWidth : m_buttonSize.width();
        m_rects[i] = QRect(x, top, w, m_buttonSize.height());
        x += w;
    }
    // Mirrors the finished row. In a bar 100 wide, a button covering 0 to 22 moves to 100 - 22 - 1
    // = 77 and ends at 99. The result depends on the width, so a resize must mark the layout
    // dirty.
    if (layoutDirection() == Qt::RightToLeft)
        for (QRect& r : m_rects)
            if (!r.isNull())
                r.moveLeft(width() - r.right() - 1);
    m_layoutDirty = false;
}

bool ToolBarCtrl::GetItemRect(int index, QRect& out) const {
    // Layout comes first because it brings m_rects to the length of m_buttons; the index test
    // below relies on the two being equal. `out` is left alone on failure.
    Layout();
    if (index < 0 || index >= GetButtonCount() || m_rects[std::size_t(index)].isNull())
        return false;
    out = m_rects[std::size_t(index)];
    return true;
}

bool ToolBarCtrl::GetRect(std::uint32_t id, QRect& out) const {
    return GetItemRect(CommandToIndex(id), out);
}

bool ToolBarCtrl::HideButton(std::uint32_t id, bool hide) {
    const int i = CommandToIndex(id);
    if (i < 0)
        return false;
    std::uint8_t& s = m_buttons[std::size_t(i)].fsState;
    s = hide ? (s | TBSTATE_HIDDEN) : (s & ~TBSTATE_HIDDEN);
    // Hiding shifts the buttons that follow, so the whole layout is redone, whereas enabling or
    // checking repaints one button.
    m_layoutDirty = true;
    updateGeometry();
    update();
    return true;
}

bool ToolBarCtrl::IsButtonHidden(std::uint32_t id) const {
    // An unknown id has state 0 and therefore counts as not hidden.
    return (GetState(id) & TBSTATE_HIDDEN) != 0;
}

bool ToolBarCtrl::EnableButton(std::uint32_t id, bool enable) {
    return SetStateBit(*this, m_buttons, m_rects, CommandToIndex(id), TBSTATE_ENABLED, enable);
}

bool ToolBarCtrl::CheckButton(std::uint32_t id, bool check) {
    return SetStateBit(*this, m_buttons, m_rects, CommandToIndex(id), TBSTATE_CHECKED, check);
}

std::uint8_t ToolBarCtrl::GetState(std::uint32_t id) const {
    const int i = CommandToIndex(id);
    return i < 0 ? 0 : m_buttons[std::size_t(i)].fsState;
}

void ToolBarCtrl::SetSizes(QSize button, QSize image) {
    m_buttonSize = button;
    m_imageSize = image;
    m_layoutDirty = true;
    updateGeometry();
    update();
}

void ToolBarCtrl::SetHeight(int height) {
    m_height = height;
    m_layoutDirty = true;
    updateGeometry();
}

QSize ToolBarCtrl::sizeHint() const {
    // The length along the bar's direction, which is a height when vertical. It is summed from the
    // records and not from the rectangles, so it is right before any layout: three buttons and a
    // separator at default size give 3 * 23 + 8 = 77.
    int w = 0;
    for (const TBBUTTON& b : m_buttons)
        if (!(b.fsState & TBSTATE_HIDDEN))
            w += (b.fsStyle & TBSTYLE_SEP) ? kSeparatorWidth
                 : m_vertical              ? m_buttonSize.height()
                                           : m_buttonSize.width();
    if (m_vertical)
        return QSize(m_buttonSize.width(), w);
    return QSize(w, m_height > 0 ? m_height : m_buttonSize.height());
}

Window* ToolBarCtrl::GetOwner() const {
    if (m_owner)
        return m_owner;
    return parentWidget() ? Window::FromWidget(parentWidget()) : nullptr;
}

// `l` must be the address of the structure that begins with `hdr`, because the owner receives only
// `l`. An id already set by the caller is kept; otherwise the bar's control id is used, with
// negative ids turned into 0.
int ToolBarCtrl::Notify(NMHDR& hdr, LPARAM l) {
    hdr.hwndFrom = this;
    hdr.idFrom = hdr.idFrom ? hdr.idFrom : std::uint32_t(std::max(GetDlgCtrlID(), 0));
    // A bar that handles its notifications itself (reflected) answers first.
    if (LRESULT own = 0; OnReflectedNotify(hdr, l, own))
        return int(own);
    Window* owner = GetOwner();
    // An owner that is the bar itself has already declined above, so it is not asked again. The
    // resulting 0 equals CDRF_DODEFAULT, which leaves the drawing to the bar.
    return owner && owner != this ? int(owner->SendMessage(WM_NOTIFY, WPARAM(hdr.idFrom), l)) : 0;
}

std::uint32_t ToolBarCtrl::ItemState(int index) const {
    const TBBUTTON& b = m_buttons[std::size_t(index)];
    std::uint32_t s = 0;
    if (!(b.fsState & TBSTATE_ENABLED))
        s |= CDIS_DISABLED;
    if (b.fsState & TBSTATE_CHECKED)
        s |= CDIS_CHECKED;
    // A held button looks pressed only while the pointer is over it. Dragging away lifts it
    // although m_pressed stays, and coming back presses it again.
    if ((b.fsState & TBSTATE_PRESSED) || (index == m_pressed && index == m_hot))
        s |= CDIS_SELECTED;
    if (index == m_hot && (b.fsState & TBSTATE_ENABLED))
        s |= CDIS_HOT;
    return s;
}

void ToolBarCtrl::DrawItemDefault(DC& dc, int index, const QRect& r, std::uint32_t state) {
    const TBBUTTON& b = m_buttons[std::size_t(index)];
    QPainter& p = dc.Painter();
    // Pressed or checked wins over hot, so a checked button does not change its background under
    // the pointer.
    if (state & (CDIS_SELECTED | CDIS_CHECKED))
        p.fillRect(r.adjusted(1, 1, -1, -1), palette().dark());
    else if (state & CDIS_HOT)
        p.fillRect(r.adjusted(1, 1, -1, -1), palette().midlight());
    const ImageList* list = (state & CDIS_HOT) && m_hotImages ? m_hotImages : m_images;
    if (!list || b.iBitmap < 0 || b.iBitmap >= list->Count())
        return;
    const QImage& img = list->Image(b.iBitmap);
    // Centres the image: a 16 by 15 image in a 23 by 22 button is drawn 3 pixels in from the left
    // and the top.
    const QPoint at(r.x() + (r.width() - img.width()) / 2, r.y() + (r.height() - img.height()) / 2);
    if (state & CDIS_DISABLED)
        p.drawImage(at, Silhouette(img, qRgb(128, 128, 128)));
    else
        p.drawImage(at, img);
}

// Runs the custom-draw exchange: prepaint for the bar, then the visible buttons, then postpaint.
// The first answer decides which later stages are announced. One structure is reused throughout,
// so each stage must set the fields it reports.
void ToolBarCtrl::paintEvent(QPaintEvent*) {
    Layout();
    DC dc(this);
    NMTBCUSTOMDRAW cd;
    cd.hdr.code = NM_CUSTOMDRAW;
    cd.dc = &dc;
    cd.rc = rect();
    cd.dwDrawStage = CDDS_PREPAINT;
    const int answer = Notify(cd.hdr, LPARAM(&cd));
    if (!(answer & CDRF_SKIPDEFAULT))
        dc.Painter().fillRect(rect(), palette().window());
    for (int i = 0; i < GetButtonCount(); ++i) {
        const TBBUTTON& b = m_buttons[std::size_t(i)];
        const QRect r = m_rects[std::size_t(i)];
        // Hidden buttons and separators are neither announced nor drawn; a separator shows just
        // the background.
        if (r.isNull() || (b.fsStyle & TBSTYLE_SEP))
            continue;
        cd.rc = r;
        cd.dwItemSpec = b.idCommand;
        cd.uItemState = ItemState(i);
        // Unless item stages were asked for, this default stands: the button is drawn by the bar
        // and gets no postpaint message.
        int item = CDRF_DODEFAULT;
        if (answer & CDRF_NOTIFYITEMDRAW) {
            cd.dwDrawStage = CDDS_ITEMPREPAINT;
            item = Notify(cd.hdr, LPARAM(&cd));
        }
        // The handler may change uItemState and so alter the default look, for example by clearing
        // CDIS_HOT. A changed rc has no such effect, because the bar's own `r` is passed.
        if (!(item & CDRF_SKIPDEFAULT))
            DrawItemDefault(dc, i, r, cd.uItemState);
        if (item & CDRF_NOTIFYPOSTPAINT) {
            cd.dwDrawStage = CDDS_ITEMPOSTPAINT;
            Notify(cd.hdr, LPARAM(&cd));
        }
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        cd.rc = rect();
        // Clears what the last button left in the shared structure.
        cd.dwItemSpec = 0;
        cd.uItemState = 0;
        cd.dwDrawStage = CDDS_POSTPAINT;
        Notify(cd.hdr, LPARAM(&cd));
    }
}

// Disabled buttons are hit too, so they can still show a tip; callers that act on a press test the
// state themselves.
int ToolBarCtrl::HitTestButton(QPoint p) const {
    Layout();
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        if (!m_rects[i].isNull() && !(m_buttons[i].fsStyle & TBSTYLE_SEP) && m_rects[i].contains(p))
            return int(i);
    return -1;
}

void ToolBarCtrl::SetHotItem(int index) {
    if (index == m_hot)
        return;
    m_hot = index;
    update();
}

void ToolBarCtrl::SetPressedItem(int index) {
    if (index == m_pressed)
        return;
    m_pressed = index;
    update();
}

void ToolBarCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        Window::mousePressEvent(e);
        return;
    }
    const int i = HitTestButton(e->position().toPoint());
    if (i >= 0 && (m_buttons[std::size_t(i)].fsState & TBSTATE_ENABLED)) {
        // The pressed look needs the hot and pressed indexes to agree, and a press may come
        // without a move before it. The member is set directly because the next call does the
        // repaint.
        m_hot = i;
        SetPressedItem(i);
    }
    // Accepted even over a gap or a disabled button, so the press does not travel on to the
    // parent.
    e->accept();
}

void ToolBarCtrl::mouseMoveEvent(QMouseEvent* e) {
    // While a button is held Qt keeps sending moves from outside the bar. They hit nothing and
    // give -1, which lifts the pressed look.
    SetHotItem(HitTestButton(e->position().toPoint()));
    e->accept();
}

void ToolBarCtrl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        Window::mouseReleaseEvent(e);
        return;
    }
    // The index is saved and cleared before the command goes out, so the handler finds the bar at
    // rest even if it opens a dialog with its own event loop.
    const int pressed = m_pressed;
    SetPressedItem(-1);
    // A click counts only when it ends on the button where it began; releasing elsewhere cancels
    // it.
    if (pressed >= 0 && HitTestButton(e->position().toPoint()) == pressed) {
        const TBBUTTON& b = m_buttons[std::size_t(pressed)];
        // Asked again because an idle update may have disabled the button since the press.
        if (b.fsState & TBSTATE_ENABLED)
            if (Window* owner = GetOwner())
                owner->SendMessage(WM_COMMAND, WPARAM(b.idCommand), LPARAM(Handle()));
    }
    e->accept();
}

void ToolBarCtrl::leaveEvent(QEvent* e) {
    SetHotItem(-1);
    Window::leaveEvent(e);
}

// Looks for the text in three places, stopping at the first that gives one: the text a parent
// filled in, the string resource a parent named, and the command's own string.
std::string ToolBarCtrl::ToolTipAt(QPoint p) {
    const int i = HitTestButton(p);
    if (i < 0 || m_buttons[std::size_t(i)].idCommand == 0)
        return {};
    NMTTDISPINFO info;
    info.hdr.code = TTN_NEEDTEXTA;
    info.hdr.idFrom = m_buttons[std::size_t(i)].idCommand;
    info.hdr.hwndFrom = this;
    LRESULT answered = 0;
    // The bar's parent chain is asked first (a rebar answers for the bars it holds).
    for (QWidget* w = parentWidget(); w && !answered; w = w->parentWidget())
        if (auto* win = dynamic_cast<Window*>(w))
            answered = win->SendMessage(WM_NOTIFY, WPARAM(info.hdr.idFrom), LPARAM(&info));
    std::string text = info.text;
    if (text.empty() && info.resourceId != 0) {
        std::optional<std::string> s = info.module ? info.module->FindString(info.resourceId)
                                                   : Resources::LoadString(info.resourceId);
        text = s.value_or(std::string());
    }
    if (text.empty()) {
        // The command's own string: "prompt\ntip"; also behind a parent that answered
        // without a text, so that no button goes without its tip.
        text = Resources::LoadStringOr(int(info.hdr.idFrom));
        if (auto nl = text.find('\n'); nl != std::string::npos)
            text = text.substr(nl + 1);
    }
    return text;
}

bool ToolBarCtrl::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        ShowPlainToolTip(help->globalPos(), ToolTipAt(help->pos()), this);
        return true;
    }
    // Marked before the base class handles the event, so anything it triggers already sees a fresh
    // layout.
    if (e->type() == QEvent::LayoutDirectionChange || e->type() == QEvent::Resize)
        m_layoutDirty = true;
    return Window::event(e);
}

void ToolBarCtrl::UpdateStates(CmdTarget& router) {
    // Iterates over a copy, since a handler called by QueryState could change the button list and
    // break the loop. The states are written back by id, so a button gone by then is simply not
    // found.
    for (const TBBUTTON& b : std::vector<TBBUTTON>(m_buttons)) {
        if ((b.fsStyle & TBSTYLE_SEP) || b.idCommand == 0)
            continue;
        CmdUI ui = router.QueryState(b.idCommand);
        EnableButton(b.idCommand, ui.m_enabled);
        CheckButton(b.idCommand, ui.m_checked != 0);
    }
}

void ToolBarCtrl::EnableIdleUpdate(CmdTarget* router) {
    // Old connections go first, so that calling this again replaces the router and does not double
    // the runs.
    QObject::disconnect(m_idle);
    QObject::disconnect(m_busy);
    // Kept as a plain pointer: the router must stay alive until it is replaced or null is passed.
    m_idleRouter = router;
    if (!router) {
        if (m_idleTimer)
            m_idleTimer->stop();
        return;
    }
    // When the loop is about to wait, if the user's input came since the last run or the
    // last run is kIdleSpacingMs old; a wait that comes sooner after other events leaves a
    // run to the clock at the spacing's end, or, while the loop's second tick runs, to a
    // later wait past the spacing (one comes within about a second). While the loop stays
    // busy (a long drag never waits) the clock runs every 100 ms. Between the loop's waits
    // and its waking nothing runs: a program with nothing to do is not woken for its buttons.
    if (!m_idleTimer) {
        auto* clock = new IdleClock(this);
        clock->setTimerType(Qt::CoarseTimer);
        clock->setInterval(kIdleIntervalMs);
        m_idleTimer = clock;
    }
    auto* clock = static_cast<IdleClock*>(m_idleTimer);
    LoopActivity* activity = Activity();
    // The counters are noted before the handlers run, so events they cause count as new and can
    // bring another run. The router is read at each run and not captured.
    auto run = [this, clock, activity] {
        if (activity) {
            clock->inputAtRun = activity->input;
            clock->eventsAtRun = activity->events;
        }
        clock->sinceRun.start();
        if (m_idleRouter)
            UpdateStates(*m_idleRouter);
    };
    // This connection is not held in m_idle or m_busy, so it is removed separately before it is
    // made again.
    QObject::disconnect(clock, &QTimer::timeout, nullptr, nullptr);
    connect(clock, &QTimer::timeout, this, [clock, run] {
        // A wait may have started the clock with a shorter or longer one-time interval, which
        // QTimer would go on repeating.
        if (clock->interval() != kIdleIntervalMs)
            clock->setInterval(kIdleIntervalMs);
        run();
    });
    // Gives the bar correct states at once and also starts sinceRun, whose elapsed time the wait
    // handler reads.
    run();
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // Without a dispatcher or counters there is no telling when the loop is idle, so plain polling
    // takes over.
    if (!dispatcher || !activity) {
        clock->start(kIdleIntervalMs);
        return;
    }
    m_idle =
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [clock, activity, run] {
            const qint64 since = clock->sinceRun.elapsed();
            // Input runs the update whatever the spacing. After other events the age decides: a
            // run 250 ms old is repeated now, while one 80 ms old sets the clock to the remaining
            // 120 ms.
            if (activity->input != clock->inputAtRun || since >= kIdleSpacingMs) {
                clock->stop();
                run();
            } else if (activity->events != clock->eventsAtRun && !SecondTickRunning()) {
                clock->start(int(kIdleSpacingMs - since));
            } else {
                // Nothing came, or the loop's second tick wakes it within the second anyway:
                // the run waits for a later wake rather than taking one of its own.
                clock->stop();
            }
        });
    m_busy = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [clock] {
        // A wake starts the clock and the next wait usually stops it, so it fires mainly when the
        // loop stays busy past 100 ms. A clock already set for the end of the spacing is left
        // running, as a restart would put that run off.
        if (!clock->isActive())
            clock->start(kIdleIntervalMs);
    });
    clock->start(kIdleIntervalMs);
}

// ---- dialog bars ----

DialogBar::DialogBar(int templateId, QWidget* parent) : Window(parent), m_templateId(templateId) {
    setLayoutDirection(Resources::CurrentLayoutDirection());
}

DialogBar::~DialogBar() = default;

bool DialogBar::Create() {
    // A second call keeps the controls that exist. m_body is set only after success, so a failed
    // call can be repeated.
    if (m_body)
        return true;
    // Qt::Widget embeds the dialog in the bar as a child; by default a dialog would be a window of
    // its own.
    auto* body = new Dialog(m_templateId, this, Qt::Widget);
    if (!body->Create()) {
        delete body;
        return false;
    }
    // Commands of the bar's controls belong to the frame that holds the bar, also when the
    // bar sits in a rebar or another bar.
    body->OnMessage(WM_COMMAND, [this](WPARAM w, LPARAM l) -> LRESULT {
        Window* target = nullptr;
        // The search happens for each message, so a bar moved to another parent finds its new
        // frame. With no frame above it, the command goes to what Window::FromWidget gives for the
        // direct parent, and failing that the answer is 0.
        for (QWidget* at = parentWidget(); at && !target; at = at->parentWidget())
            target = dynamic_cast<FrameWnd*>(at);
        if (!target && parentWidget())
            target = Window::FromWidget(parentWidget());
        return target ? target->SendMessage(WM_COMMAND, w, l) : 0;
    });
    body->move(0, 0);
    body->show();
    m_body = body;
    // The bar takes the size the template gave the dialog, and sizeHint reports the same size to
    // the layout around it.
    resize(body->size());
    updateGeometry();
    return true;
}

QWidget* DialogBar::GetDlgItem(int id) const {
    return m_body ? m_body->GetDlgItem(id) : nullptr;
}

QSize DialogBar::sizeHint() const {
    return m_body ? m_body->size() : QSize(0, 0);
}

} // namespace platform::gui
