/*
 * Implements the shared part of the visuals tool windows: colour swatches, drag handles and the
 * link to one bound grid view. Colours come in as drops, pass from the drop target through
 * DropColour to the derived window's OnColourDropped, and the swatches are then repainted from
 * what SwatchColour reports. Drags go out through eventFilter, which watches the handle labels and
 * asks DragData for the bytes. Both directions need a bound view, and Bound gives null as soon as
 * that view's window is gone.
 */
#include "workstation/views/VisualsWindow.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/gui/Clipboard.h"
#include "platform/gui/Color.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Messages.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/ToolkitServices.h"

namespace olbem {

namespace pg = platform::gui;

// The window is kept beside the target as a guarded pointer, so Bound can tell that the view has
// died without touching the target. Binding neither enables the controls nor repaints;
// EnableControls and RepaintSwatches do that.
void VisualsWindow::Bind(VisualsTarget* target) {
    m_bound = target;
    m_boundWindow = target != nullptr ? &target->TargetWindow() : nullptr;
}

// A result of 0 can mean either that no view is bound or that the view answered 0.
pg::LRESULT VisualsWindow::Send(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) const {
    VisualsTarget* target = Bound();
    return target != nullptr ? target->TargetWindow().SendMessage(msg, w, l) : 0;
}

// The high word of w is the notification code and the low word the control. For example,
// 0x00000065 is a click on control 101, while 0x01000065 has code 0x100 and is refused.
bool VisualsWindow::Clicked(std::uint32_t msg, pg::WPARAM w) {
    return msg == platform::gui::WM_COMMAND && ((w >> 16) & 0xFFFF) == 0; // BN_CLICKED, STN_CLICKED
}

void VisualsWindow::ShowColourPalette() {
    if (ToolkitServices* services = GetToolkitServices())
        services->SendToMainWindow(platform::gui::WM_COMMAND, res::ID_DATABASE_COLORS, 0);
}

// The window's "KovColor" target: the swatch under the pointer decides.
class VisualsWindow::ColourTarget : public platform::gui::DropTarget {
public:
    explicit ColourTarget(VisualsWindow& owner) : m_owner(owner) {}
    int OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data, std::uint32_t,
                   QPoint point) override {
        // The drop is offered only for colour data over a visible swatch. The binding is not
        // tested here but in DropColour, which refuses the drop when unbound.
        return DropValue32(data, kKovColor) && m_owner.SwatchAt(point) != 0
                   ? platform::gui::DROPEFFECT_COPY
                   : platform::gui::DROPEFFECT_NONE;
    }
    bool OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                QPoint point) override {
        const std::optional<std::uint32_t> colour = DropValue32(data, kKovColor);
        return colour && m_owner.DropColour(point, *colour);
    }

private:
    VisualsWindow& m_owner;
};

VisualsWindow::VisualsWindow(int templateId, std::vector<DragHandle> handles,
                             std::vector<Swatch> swatches)
    : Dialog(templateId, nullptr), m_handles(std::move(handles)), m_swatches(std::move(swatches)),
      m_target(std::make_unique<ColourTarget>(*this)) {}

VisualsWindow::~VisualsWindow() {
    // The target holds a reference to this window, so it is revoked before the members go.
    m_target->Revoke();
}

bool VisualsWindow::OnInitDialog() {
    for (const DragHandle& h : m_handles)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(h.control))) {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Raised);
            label->setAlignment(Qt::AlignCenter);
            label->setCursor(Qt::OpenHandCursor);
            if (h.tip != nullptr && *h.tip != '\0')
                label->setToolTip(QString::fromUtf8(h.tip));
            // Labels start no drags themselves; the filter lets this window see their mouse
            // events.
            label->installEventFilter(this);
        }
    for (const Swatch& s : m_swatches)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(s.control)))
            label->setFrameShape(QFrame::Box);
    m_target->Register(this);
    // The window starts in its unbound state, with only OK and Cancel left usable.
    EnableControls(false);
    RepaintSwatches();
    return true;
}

void VisualsWindow::EnableControls(bool bound) {
    // Only direct children are switched, since Qt disables nested widgets along with their parent.
    // Children without a positive id are left alone, as are OK and Cancel, so the window can be
    // closed while unbound.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = platform::gui::ControlId(w);
        if (id > 0 && id != platform::gui::IDOK && id != platform::gui::IDCANCEL)
            w->setEnabled(bound);
    }
}

void VisualsWindow::RepaintSwatches() {
    for (const Swatch& s : m_swatches) {
        auto* label = qobject_cast<QLabel*>(GetDlgItem(s.control));
        if (label == nullptr)
            continue;
        std::uint32_t colour = 0;
        const bool shown = SwatchColour(s.control, colour);
        label->setAutoFillBackground(shown);
        // Starting from the window's own palette removes the previous colour when a swatch becomes
        // empty.
        QPalette p = palette();
        if (shown)
            p.setColor(QPalette::Window, platform::gui::ToQColor(colour));
        label->setPalette(p);
        label->update();
    }
}

int VisualsWindow::SwatchAt(const QPoint& point) const {
    for (const Swatch& s : m_swatches) {
        QWidget* w = GetDlgItem(s.control);
        // A widget's geometry is relative to its parent, so the point must be in this window's
        // coordinates. Hidden swatches take no drops.
        if (w != nullptr && w->isVisible() && w->geometry().contains(point))
            return s.control;
    }
    return 0;
}

bool VisualsWindow::DropColour(const QPoint& point, std::uint32_t colour) {
    const int control = SwatchAt(point);
    if (control == 0 || Bound() == nullptr)
        return false;
    for (const Swatch& s : m_swatches)
        if (s.control == control) {
            OnColourDropped(s, colour);
            // Asks SwatchColour again, so the swatch shows what is now reported and not simply the
            // dropped value.
            RepaintSwatches();
            return true;
        }
    return false;
}

HandleDrag VisualsWindow::PrepareDrag(const DragHandle& handle) {
    return DragData(handle);
}

bool VisualsWindow::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    const int id = w != nullptr ? platform::gui::ControlId(w) : 0;
    // An index equal to the size means that the watched widget is no handle, and the event goes
    // straight to the base class.
    std::size_t index = m_handles.size();
    for (std::size_t i = 0; i < m_handles.size(); ++i)
        if (m_handles[i].control == id)
            index = i;
    if (index < m_handles.size() && Bound() != nullptr) {
        // Only the mouse cases below read it as a mouse event.
        auto* m = dynamic_cast<QMouseEvent*>(e);
        switch (m ? e->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton) {
                m_pressed = static_cast<int>(index);
                // Kept in global coordinates, because the move events below are compared by global
                // position.
                m_pressedRect = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
            }
            break;
        case QEvent::MouseMove:
            // The drag starts once the pointer leaves the handle.
            if (m_pressed >= 0 && (m->buttons() & Qt::LeftButton) &&
                !m_pressedRect.contains(m->globalPosition().toPoint())) {
                const HandleDrag drag = PrepareDrag(m_handles[static_cast<std::size_t>(m_pressed)]);
                // Cleared before the drag begins, so later moves cannot start a second drag from
                // the same press.
                m_pressed = -1;
                QMimeData* data = platform::gui::MakeDragData(
                    {{platform::gui::RegisterClipboardFormat(drag.format), drag.bytes}});
                platform::gui::DoDragDrop(data, platform::gui::DROPEFFECT_COPY, this);
                // The move that started the drag is consumed; other events still reach the base
                // class.
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_pressed = -1;
            break;
        default:
            break;
        }
    }
    return Dialog::eventFilter(watched, e);
}

} // namespace olbem
