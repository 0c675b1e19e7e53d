/*
 * Translates between drop effect flags and Qt's drag and drop, for both the source and the target
 * side. A DropTarget filters its window's events and remembers the effect of the last hover, which
 * the drop then carries out. For data made by this process the target also records the exact
 * effect in g_reportedEffect, and DoDragDrop prefers that to Qt's action, which cannot tell delete
 * from move. SendDragOver and SendDrop send made-up events through the same filter.
 */
#include "platform/gui/DragDrop.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include "platform/gui/Clipboard.h"
#include "platform/gui/DragCursors.h"
#include "platform/gui/ProcessHooks.h"
#include "platform/gui/Window.h"

namespace platform::gui {

namespace {
// Only this process can make one of these, so the type itself says where a drag began.
class ProcessMimeData : public QMimeData {};

// The effect a target of this process reported for the drag under way; -1 until one did.
int g_reportedEffect = -1;
// When set, it runs in place of QDrag, and the result then comes from g_reportedEffect alone.
DragLoop g_dragLoop;

Qt::DropActions ToActions(int effects) {
    Qt::DropActions a;
    if (effects & DROPEFFECT_COPY)
        a |= Qt::CopyAction;
    if (effects & (DROPEFFECT_MOVE | DROPEFFECT_DELETE))
        a |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK)
        a |= Qt::LinkAction;
    return a;
}

// Picks a single action when several bits are set: copy first, then move or delete, then link.
// DROPEFFECT_COPY | DROPEFFECT_MOVE gives CopyAction, which is also how DoDragDrop chooses its
// default action.
Qt::DropAction ToAction(int effect) {
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & (DROPEFFECT_MOVE | DROPEFFECT_DELETE))
        return Qt::MoveAction;
    if (effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

// Never answers DROPEFFECT_DELETE, since delete travels as a move; callers that need the
// difference work it out themselves.
int FromAction(Qt::DropAction a) {
    switch (a) {
    case Qt::CopyAction:
        return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
        return DROPEFFECT_MOVE;
    case Qt::LinkAction:
        return DROPEFFECT_LINK;
    default:
        return DROPEFFECT_NONE;
    }
}

std::uint32_t KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    std::uint32_t k = 0;
    if (buttons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        k |= MK_RBUTTON;
    if (mods & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}
} // namespace

// The formats are copied over because an existing object cannot change its type, and
// IsFromThisProcess tests exactly that type. The caller owns the result until it hands it to
// DoDragDrop.
QMimeData* MakeDragData(const std::map<std::uint32_t, std::string>& payloads) {
    QMimeData* plain = MakeMimeData(payloads);
    auto* data = new ProcessMimeData;
    for (const QString& f : plain->formats())
        data->setData(f, plain->data(f));
    delete plain;
    return data;
}

bool IsFromThisProcess(const QMimeData* data) {
    return dynamic_cast<const ProcessMimeData*>(data) != nullptr;
}

bool DataObject::IsDataAvailable(std::uint32_t format) const {
    return GetData(format).has_value();
}

std::optional<std::string> DataObject::GetData(std::uint32_t format) const {
    return ReadMimeData(m_data, format);
}

DropTarget::DropTarget() = default;

DropTarget::~DropTarget() {
    Revoke();
}

// The property marks a window as taken, so a second target is refused, and so is this one
// registering the same window again. The test comes before Revoke, so a refused call leaves the
// current registration in place.
bool DropTarget::Register(Window* window) {
    if (!window || window->property("qebDropTarget").isValid())
        return false;
    Revoke();
    m_owner = window;
    window->setProperty("qebDropTarget", true);
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    return true;
}

void DropTarget::Revoke() {
    if (Window* w = m_owner.data()) {
        w->removeEventFilter(this);
        w->setAcceptDrops(false);
        // Setting an invalid QVariant removes the dynamic property, which lets the window be
        // registered again.
        w->setProperty("qebDropTarget", QVariant());
    }
    m_owner = nullptr;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* e) {
    Window* w = m_owner.data();
    if (watched != w)
        return false;
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* d = static_cast<QDragMoveEvent*>(e);
        const DataObject data(d->mimeData());
        const QPoint at = d->position().toPoint();
        const std::uint32_t keys = KeyState(d->buttons(), d->modifiers());
        m_lastEffect = e->type() == QEvent::DragEnter ? OnDragEnter(w, data, keys, at)
                                                      : OnDragOver(w, data, keys, at);
        // The delete effect exists only between windows of this process.
        if ((m_lastEffect & DROPEFFECT_DELETE) && !data.IsFromThisProcess())
            m_lastEffect = DROPEFFECT_NONE;
        if (m_lastEffect != DROPEFFECT_NONE) {
            d->setDropAction(ToAction(m_lastEffect));
            d->accept();
        } else {
            d->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        OnDragLeave(w);
        m_lastEffect = DROPEFFECT_NONE;
        return true;
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        const DataObject data(d->mimeData());
        // Taken and reset before OnDrop runs, so nothing running inside it sees a leftover hover
        // effect.
        const int effect = m_lastEffect;
        m_lastEffect = DROPEFFECT_NONE;
        // Stored before OnDrop, whose arguments do not carry the keys.
        m_dropKeyState = KeyState(d->buttons(), d->modifiers());
        // A drop comes only after a drag-over that showed an effect, as in a real drag.
        const bool performed =
            effect != DROPEFFECT_NONE && OnDrop(w, data, effect, d->position().toPoint());
        if (performed && effect != DROPEFFECT_NONE) {
            // Keeps the exact effect for the source: a DROPEFFECT_DELETE drop goes to Qt as
            // MoveAction but reaches DoDragDrop as delete.
            if (data.IsFromThisProcess())
                g_reportedEffect = effect;
            d->setDropAction(ToAction(effect));
            d->accept();
        } else {
            // A refusal is recorded as DROPEFFECT_NONE, not left at -1, so DoDragDrop takes it as
            // the answer instead of falling back on Qt's action.
            if (data.IsFromThisProcess())
                g_reportedEffect = DROPEFFECT_NONE;
            d->setDropAction(Qt::IgnoreAction);
            d->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

int DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source) {
    return DoDragDrop(data, allowedEffects, source, DragCursors());
}

void ApplyDragCursors(QDrag& drag, int allowedEffects, const DragCursors& cursors) {
    for (const auto& [effect, cursor] : cursors) {
        if (cursor.isNull() || !(effect & allowedEffects))
            continue;
        if (effect == DROPEFFECT_DELETE && (allowedEffects & DROPEFFECT_MOVE))
            continue;
        // A key must be exactly one effect, because a drag cursor belongs to one action; a
        // combined key such as copy and link is passed over.
        if (effect == DROPEFFECT_MOVE || effect == DROPEFFECT_DELETE || effect == DROPEFFECT_COPY ||
            effect == DROPEFFECT_LINK)
            drag.setDragCursor(cursor, ToAction(effect));
    }
}

int DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source, const DragCursors& cursors) {
    if (!data)
        return DROPEFFECT_NONE;
    // Put back at the end, so a drag run inside another does not disturb the outer one's report.
    const int saved = g_reportedEffect;
    g_reportedEffect = -1;
    int result = DROPEFFECT_NONE;
    if (g_dragLoop) {
        g_dragLoop(data, allowedEffects, source);
        // Without a QDrag nobody else owns the data; in the other branch setMimeData hands it to
        // the drag.
        delete data;
        result = g_reportedEffect < 0 ? DROPEFFECT_NONE : g_reportedEffect;
    } else {
        auto* drag = new QDrag(source);
        drag->setMimeData(data);
        ApplyDragCursors(*drag, allowedEffects, cursors);
        const Qt::DropAction a = drag->exec(ToActions(allowedEffects), ToAction(allowedEffects));
        // A value still at -1 means no target of this process answered, so Qt's action decides.
        result = g_reportedEffect >= 0 ? g_reportedEffect : FromAction(a);
        drag->deleteLater();
    }
    g_reportedEffect = saved;
    // An effect the source did not offer counts as none. If only delete was offered and a target
    // elsewhere answers MoveAction, FromAction gives DROPEFFECT_MOVE, which shares no bit with the
    // offer, and the result is DROPEFFECT_NONE.
    return (result & allowedEffects) ? result : DROPEFFECT_NONE;
}

bool HasDragLoop() {
    return bool(g_dragLoop);
}

// An empty loop returns DoDragDrop to QDrag.
void SetDragLoop(DragLoop loop) {
    g_dragLoop = std::move(loop);
}

int SendDragOver(QWidget* window, const QMimeData* data, QPoint point, int allowedEffects,
                 Qt::KeyboardModifiers modifiers) {
    // The enter event is a drag-over of its own: the target answers it the same way.
    QDragEnterEvent enter(point, ToActions(allowedEffects), data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return DROPEFFECT_NONE;
    const int effect = FromAction(enter.dropAction());
    // Move stands for the delete effect when that is what the source offered.
    return effect == DROPEFFECT_MOVE && (allowedEffects & DROPEFFECT_DELETE) &&
                   !(allowedEffects & DROPEFFECT_MOVE)
               ? DROPEFFECT_DELETE
               : effect;
}

// The hover must come first, because the target performs a drop only with the effect it remembered
// from it. The drop is sent even after a refused hover; a DropTarget then ignores it, giving
// DROPEFFECT_NONE and performed false.
DropOutcome SendDrop(QWidget* window, const QMimeData* data, QPoint point, int allowedEffects,
                     Qt::KeyboardModifiers modifiers) {
    DropOutcome out;
    out.effect = SendDragOver(window, data, point, allowedEffects, modifiers);
    QDropEvent drop(QPointF(point), ToActions(allowedEffects), data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(window, &drop);
    out.performed = drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
    return out;
}

} // namespace platform::gui
