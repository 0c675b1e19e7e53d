/*
 * Implements small self-drawn picker buttons, a pop-up colour palette and a dialog that edits a
 * table of 16 colours. TWinBase turns mouse events into hot and pressed states and calls Click on
 * release, while its subclasses supply Paint and Click. A choice travels as WmPickerValue: the
 * palette sends it to its swatch button, which stores the colour and forwards it to its owner. The
 * palette must be opened before its modal loop runs, since opening sets the closing area and grabs
 * the mouse. The dialog works on a copy until OK.
 */
#include "workstation/toolkit/ColorPickers.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/MainWnd.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/Title.h"

namespace olbem {

using namespace platform::gui;

// ---- TWinBase ----

TWinBase::TWinBase(QWidget* parent) : Window(parent) {
    // Without tracking, Qt reports moves only while a button is held, and the hot state would not
    // follow the pointer.
    setMouseTracking(true);
    OnMessage(WM_MOUSELEAVE_RELAYED, [this](WPARAM, LPARAM) {
        if (m_hot) {
            m_hot = m_pressed = false;
            Redraw();
        }
        return LRESULT(0);
    });
}

// An owner set explicitly goes before the parent. The result can be null, so callers test it.
Window* TWinBase::Owner() const {
    if (m_owner)
        return m_owner.data();
    return Window::FromWidget(parentWidget());
}

void TWinBase::leaveEvent(QEvent*) {
    // Qt tells each child of its own leave: the host's relay.
    SendMessage(WM_MOUSELEAVE_RELAYED);
}

void TWinBase::Redraw() {
    // The frames are drawn with a null brush, so the parent's area below is repainted along with
    // the button.
    if (QWidget* p = parentWidget())
        p->update(geometry());
    update();
}

void TWinBase::Click(int, int, int) {}

void TWinBase::Paint(DC&) {}

COLORREF TWinBase::ShownFrameColor() const {
    // Pressed is tested first, because a press sets the hot flag too.
    if (m_pressed)
        return BlendColor(m_frameColor, 0x0000FF, 0.3);
    if (m_hot)
        return BlendColor(m_frameColor, 0, 0.3);
    return m_frameColor;
}

void TWinBase::paintEvent(QPaintEvent*) {
    DC dc(this);
    Paint(dc);
}

void TWinBase::mouseMoveEvent(QMouseEvent*) {
    if (!m_hot) {
        m_hot = true;
        Redraw();
    }
}

void TWinBase::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    if (!m_pressed) {
        m_pressed = m_hot = true;
        Redraw();
    }
}

void TWinBase::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    if (m_pressed) {
        m_pressed = false;
        m_hot = true;
        Redraw();
    }
    // A button-up without a press still clicks.
    const QPoint p = e->position().toPoint();
    // Click comes last, after the state is settled, because it may block: ColorBut runs its
    // palette's loop inside it.
    Click(int(e->modifiers()), p.x(), p.y());
}

// ---- SizeBut ----

SizeBut::SizeBut(int step, QWidget* parent) : TWinBase(parent), m_step(step >= 0 ? 1 : -1) {}

void SizeBut::Paint(DC& dc) {
    const QRect client = rect();
    dc.SelectPen(Pen{PS_SOLID, 1, ShownFrameColor()});
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(client);
    // Squares of side 2, 4 and 6 (or 6, 4, 2), 2 pixels apart, centred on half the height.
    int x = m_border + 2;
    const int cy = client.height() / 2;
    for (int i = 0; i < 3; ++i) {
        // For a step of 1 the squares start at m_border + 2, + 6 and + 12. With a height of 24
        // their tops are at 11, 10 and 9.
        const int scale = m_step > 0 ? i + 1 : 3 - i;
        const int side = 2 * scale;
        dc.FillSolidRect(QRect(x, cy - scale, side, side), 0);
        x += side + 2;
    }
}

void SizeBut::Click(int, int, int) {
    // The button knows no current width, so it sends -1 for the step of 1 and -2 for the step of
    // -1 in place of one.
    if (Window* owner = Owner())
        owner->SendMessage(WmPickerValue, kPropLineWidth, m_step > 0 ? -1 : -2);
}

// ---- ColorPad ----

ColorPad::ColorPad(int propertyId)
    : Window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_propertyId(propertyId) {
    SetWindowText("XWnd");
    setMouseTracking(true);
    static constexpr int kLevels[3] = {0, 0xC0, 0xFF};
    int n = 0;
    // Blue changes fastest and red slowest, giving 27 colours: red 0, green 0xC0 and blue 0xFF
    // land at index 0 * 9 + 1 * 3 + 2 = 5.
    for (int r : kLevels)
        for (int g : kLevels)
            for (int b : kLevels)
                m_colors[std::size_t(n++)] = RGB(r, g, b);
}

ColorPad::~ColorPad() {
    EndModal();
}

// The table is read column by column. A cell outside the grid gives 0 instead of reading past the
// table.
COLORREF ColorPad::ColorAt(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return 0;
    return m_colors[std::size_t(column * kRows + row)];
}

void ColorPad::Open(const QPoint& cursor) {
    // Each cell takes one pixel of grid line before it, and the last + 1 closes the grid on the
    // right and bottom.
    resize(kColumns * (kCell + 1) + 1, kRows * (kCell + 1) + 1);
    show();
    m_closing = frameGeometry().united(QRect(cursor - QPoint(1, 1), QSize(2, 2)));
    grabMouse();
}

void PopupLoop::Run() {
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

// The mouse is released even when no loop runs, which undoes the grab from Open if the palette is
// destroyed without RunModal.
void PopupLoop::End(QWidget& popup) {
    if (m_loop)
        m_loop->quit();
    popup.releaseMouse();
}

void ColorPad::RunModal() {
    m_loop.Run();
}

void ColorPad::EndModal() {
    m_loop.End(*this);
}

void ColorPad::paintEvent(QPaintEvent*) {
    DC dc(this);
    // This grey stays visible in the one-pixel gaps between the cells and forms the grid.
    dc.FillSolidRect(rect(), 0x808080);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            dc.FillSolidRect(QRect(c * (kCell + 1) + 1, r * (kCell + 1) + 1, kCell, kCell),
                             ColorAt(c, r));
    if (m_hasHot) {
        // The XOR inverts the cell's colour so the frame stands out: 0x000000 gives 0xFFFFFF. The
        // frame is two pixels larger than the cell and covers the grid lines around it.
        dc.SelectPen(Pen{PS_SOLID, 1, ColorAt(m_hot.x(), m_hot.y()) ^ 0xFFFFFF});
        dc.SelectBrush(Brush::Null());
        dc.Rectangle(QRect(QPoint(m_hot.x() * (kCell + 1), m_hot.y() * (kCell + 1)),
                           QSize(kCell + 2, kCell + 2)));
    }
}

void ColorPad::mouseMoveEvent(QMouseEvent* e) {
    if (!m_closing.contains(e->globalPosition().toPoint())) {
        EndModal();
        return;
    }
    const QPoint p = e->position().toPoint();
    // The first move after entering only marks the palette as tracked; a cell becomes hot from the
    // next move on.
    if (!m_tracking) {
        m_tracking = true;
        update();
        return;
    }
    const QPoint cell = CellAt(p);
    const bool inside = cell.x() < kColumns && cell.y() < kRows && p.x() >= 0 && p.y() >= 0;
    if (inside != m_hasHot || cell != m_hot) {
        m_hasHot = inside;
        m_hot = cell;
        update();
    }
}

void ColorPad::leaveEvent(QEvent*) {
    m_tracking = false;
    update();
}

void ColorPad::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_hasHot)
        return;
    Window* to = m_report ? m_report.data() : Window::FromWidget(parentWidget());
    if (to) // the palette stays open
        to->SendMessage(WmPickerValue, WPARAM(m_propertyId), LPARAM(ColorAt(m_hot.x(), m_hot.y())));
}

// ---- ColorBut ----

ColorBut::ColorBut(COLORREF color, QWidget* parent, int propertyId)
    : TWinBase(parent), m_color(color), m_propertyId(propertyId) {
    // Receives the colour picked in the palette, shows it and passes it on with the property id
    // unchanged.
    OnMessage(WmPickerValue, [this](WPARAM w, LPARAM l) {
        m_color = COLORREF(l);
        update();
        if (Window* owner = Owner())
            owner->SendMessage(WmPickerValue, w, l);
        return LRESULT(0);
    });
}

void ColorBut::Paint(DC& dc) {
    dc.SelectPen(Pen{PS_SOLID, 1, ShownFrameColor()});
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(rect());
    dc.FillSolidRect(rect().adjusted(m_border, m_border, -m_border, -m_border), m_color);
}

void ColorBut::Click(int, int, int) {
    // A click while the palette is open arrives inside the RunModal call below. It only ends that
    // loop; the outer call then destroys the palette, which must not happen while its loop is
    // still on the stack.
    if (m_pad) {
        m_pad->EndModal();
        return;
    }
    m_pad = std::make_unique<ColorPad>(m_propertyId);
    m_pad->SetReportWindow(this);
    m_pad->move(mapToGlobal(QPoint(0, height())));
    m_pad->Open(QCursor::pos());
    m_pad->RunModal();
    m_pad.reset();
}

// ---- Colors ----

Colors::Colors(std::array<COLORREF, 16>& table, QWidget* parent)
    : Dialog(res::IDD_COLORS, parent), m_table(table), m_copy(table) {}

namespace {
// A colour cell: a button painted in its entry's colour.
class ColorCell : public QAbstractButton {
public:
    ColorCell(const COLORREF* color, QWidget* parent) : QAbstractButton(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(*m_color));
    }

private:
    // Points into the dialog's working copy, so a repaint is enough to show a changed entry.
    const COLORREF* m_color;
};
} // namespace

QWidget* Colors::CreateControl(const ControlTemplate& item) {
    const int index = item.id - res::IDC_COLORS_FIRST_CELL;
    if (index < 0 || index >= 16)
        return Dialog::CreateControl(item);
    auto* cell = new ColorCell(&m_copy[std::size_t(index)], this);
    // Clicks become WM_COMMAND with the cell's id, which DefWindowProc maps back to the same table
    // entry.
    connect(cell, &QAbstractButton::clicked, this,
            [this, id = item.id] { SendMessage(WM_COMMAND, WPARAM(id), 0); });
    return cell;
}

LRESULT Colors::DefWindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    const int id = int(w & 0xFFFF);
    if (msg == WM_COMMAND && id >= res::IDC_COLORS_FIRST_CELL &&
        id < res::IDC_COLORS_FIRST_CELL + 16) {
        COLORREF& entry = m_copy[std::size_t(id - res::IDC_COLORS_FIRST_CELL)];
        // The picker edits a local value, so a cancelled choice leaves the entry as it was.
        COLORREF c = entry;
        if (PickColor(c, this)) {
            entry = c;
            update();
            if (QWidget* cell = GetDlgItem(id))
                cell->update();
        }
        return 0;
    }
    return Dialog::DefWindowProc(msg, w, l);
}

void Colors::OnOK() {
    // The caller's table changes only here, before the base class handles OK.
    m_table = m_copy;
    Dialog::OnOK();
}

} // namespace olbem
