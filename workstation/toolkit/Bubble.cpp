/*
 * Builds, places and runs a balloon-shaped pop-up whose pickers change properties of a target.
 * BuildPickers sets the target and creates the child controls; ShowModalAt then has Place choose a
 * shape if none is held, moves the tip onto the point and blocks in a nested event loop. Meanwhile
 * choices reach the WmPickerValue handler set in the constructor, or go straight to the target.
 * Leaving m_closing ends the loop through EndModal. The region and the tip stay in the balloon's
 * own coordinates, which placing, masking, moving and painting all share.
 */
#include "workstation/toolkit/Bubble.h"

#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/gui/DC.h"
#include "workstation/toolkit/OptionControls.h"

namespace olbem {

using namespace platform::gui;

// The tip and tail are measured from 0,0, so callers pass a rectangle at the origin. For 200 x
// 100, side 1, position 0.2 and length 20, the body spans x 20 to 200, the tip is (0, 20) and the
// tail runs to (100, 50) and (100, 90). That far edge lies inside the body, so the union leaves no
// seam.
BubbleShape MakeBubbleShape(const QRect& rect, int side, double position, int length) {
    const int w = rect.width(), h = rect.height();
    // The body: the rectangle with the tail's side pulled in (platform edges: right and
    // bottom exclusive).
    int left = rect.left(), top = rect.top(), right = rect.left() + w, bottom = rect.top() + h;
    QPolygon tail;
    BubbleShape shape;
    switch (side) {
    case 0:
        top += length;
        bottom -= 1;
        shape.tip = QPoint(int(position * w), 0);
        tail << shape.tip << QPoint(w / 2, h - 2) << QPoint(w / 2 - 40, h - 2);
        break;
    case 1:
        left += length;
        shape.tip = QPoint(0, int(position * h));
        tail << shape.tip << QPoint(w / 2, h / 2) << QPoint(w / 2, h / 2 + 40);
        break;
    case 2:
        bottom -= length;
        shape.tip = QPoint(int(position * w), h);
        tail << shape.tip << QPoint(w / 2, h / 2) << QPoint(w / 2 + 40, h / 2);
        break;
    default:
        right -= length + 1;
        shape.tip = QPoint(w, int(position * h));
        tail << shape.tip << QPoint(w / 2, h / 2) << QPoint(w / 2, h / 2 + 40);
        break;
    }
    QPainterPath body;
    body.addRoundedRect(QRectF(left, top, right - left, bottom - top), 20, 20);
    shape.region = QRegion(body.toFillPolygon().toPolygon()).united(QRegion(tail));
    return shape;
}

const std::vector<int>& Bubble::TailLengths() {
    static const std::vector<int> v = {20, 40, 60, 80, 100, 120};
    return v;
}
const std::vector<int>& Bubble::Sides() {
    static const std::vector<int> v = {1, 3, 2, 0};
    return v;
}
const std::vector<double>& Bubble::Positions() {
    static const std::vector<double> v = {0.2, 0.4, 0.5, 0.6, 0.8, 0.1, 0.9, 0, 1};
    return v;
}

Bubble::Bubble(PickerTarget* object)
    : Window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_object(object) {
    SetWindowText("Bubble");
    setGeometry(0, 0, 200, 100);
    setMouseTracking(true);
    // The property object wins over the target window when both exist. `w` is the property id and
    // `l` its value.
    OnMessage(WmPickerValue, [this](WPARAM w, LPARAM l) {
        if (m_object)
            m_object->SetValue(int(w), long(l));
        else if (m_target)
            m_target->SendMessage(WmPickerValue, w, l);
        return LRESULT(0);
    });
    OnMessage(WmOpenToolBubble, [this](WPARAM, LPARAM l) {
        return LRESULT(BuildPickers(Window::FromHandle(std::uint32_t(l))));
    });
}

Bubble::~Bubble() {
    EndModal();
}

int Bubble::BuildPickers(Window* target) {
    m_target = target;
    long colour = 0;
    if (m_object)
        colour = m_object->GetValue(kPropColor, 0);
    else if (target)
        colour = long(target->SendMessage(WmQueryPickerData, kPropColor, 0));
    // The swatch gets no owner of its own, so it reports to its parent, this balloon, and the
    // handler in the constructor passes the value on.
    auto* swatch = new ColorBut(COLORREF(colour), this, kPropColor);
    swatch->setGeometry(QRect(QPoint(30, 30), QPoint(53, 53)));
    auto* wider = new SizeBut(1, this);
    wider->setGeometry(QRect(QPoint(60, 30), QPoint(83, 53)));
    auto* narrower = new SizeBut(-1, this);
    narrower->setGeometry(QRect(QPoint(90, 30), QPoint(113, 53)));
    // Without a property object the size buttons talk to the target straight away.
    if (!m_object && target) {
        wider->SetOwner(target);
        narrower->SetOwner(target);
    }
    m_pickers = {swatch, wider, narrower};
    if (target) {
        const LRESULT r = target->SendMessage(WmQueryPickerData, kPropStyleList, 0);
        // The target allocated the record; it is ours from here.
        std::unique_ptr<OptionListRecord> record(reinterpret_cast<OptionListRecord*>(r));
        if (record) {
            auto* list = new OptionList(this);
            list->m_itemHeight = 24;
            list->m_color = 0xFFFFD7;
            list->m_textColor = 0xFF0000;
            // A name without a matching value gets 0: with three names and two values, the third
            // item carries 0.
            for (std::size_t i = 0; i < record->names.size(); ++i)
                list->AddItem(record->names[i], i < record->values.size() ? record->values[i] : 0,
                              int(i) == record->current);
            list->setGeometry(QRect(QPoint(30, 60), QPoint(149, 83)));
            list->SetReportWindow(target);
            list->SetPropertyId(kPropStyleList);
            m_pickers.push_back(list);
        }
    }
    int id = kFirstPickerId;
    // Ids follow the order of m_pickers: swatch 200, wider 201, narrower 202, style list 203. The
    // explicit show is needed because Qt does not show children added to a parent that is already
    // visible.
    for (QWidget* w : m_pickers) {
        SetControlId(w, id);
        if (auto* win = qobject_cast<Window*>(w))
            win->SetDlgCtrlID(id);
        ++id;
        w->show();
    }
    return 0;
}

// Takes the first shape that fits, so the shortest tail wins, and within one length the sides go
// left, right, bottom, top. The trial region is shifted to put its tip on the point: tip (0, 20)
// and point (500, 300) give a shift of (500, 280).
bool Bubble::Place(const QPoint& point, const QRect& allowed, const QRegion& target, int mode) {
    const QRect client(QPoint(0, 0), size());
    for (int length : TailLengths())
        for (int side : Sides())
            for (double position : Positions()) {
                BubbleShape shape = MakeBubbleShape(client, side, position, length);
                const QRegion placed = shape.region.translated(point - shape.tip);
                if (!allowed.contains(placed.boundingRect()))
                    continue;
                if (mode != 1) {
                    const QRect overlap = placed.intersected(target).boundingRect();
                    // Either measure alone rejects the shape: an overlap of 25 x 3 fails, one of
                    // 19 x 19 passes.
                    if (overlap.width() >= 20 || overlap.height() >= 20)
                        continue;
                }
                m_region = shape.region;
                m_hasRegion = true;
                setMask(m_region);
                m_tailTip = shape.tip;
                m_tailSide = side;
                m_tailPosition = position;
                m_tailLength = length;
                return true;
            }
    return false;
}

int Bubble::ShowModalAt(const QPoint& point, const QRect& allowed, int mode) {
    if (!m_hasRegion) {
        QRegion target;
        if (m_target)
            target = QRegion(QRect(m_target->mapToGlobal(QPoint(0, 0)), QSize(10, 10)));
        Place(point, allowed, target, mode);
    }
    move(point - m_tailTip);
    show();
    // The cursor's spot is joined to the frame, so a balloon that opens beside the cursor does not
    // close on the first move.
    m_closing = frameGeometry().united(QRect(QCursor::pos() - QPoint(1, 1), QSize(2, 2)));
    // The grab brings in moves from outside the balloon, which is how mouseMoveEvent learns that
    // the mouse has left.
    grabMouse();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    releaseMouse();
    return m_result;
}

// Without a running loop this only stores the result.
void Bubble::EndModal(int result) {
    m_result = result;
    if (m_loop)
        m_loop->quit();
}

void Bubble::paintEvent(QPaintEvent*) {
    // If no shape has been placed, the first paint builds one from the current tail fields, whose
    // defaults are the top side, position 0.25 and length 20.
    if (!m_hasRegion) {
        BubbleShape shape =
            MakeBubbleShape(QRect(QPoint(0, 0), size()), m_tailSide, m_tailPosition, m_tailLength);
        m_region = shape.region;
        m_tailTip = shape.tip;
        m_hasRegion = true;
        setMask(m_region);
    }
    DC dc(this);
    dc.SelectPen(Pen{PS_SOLID, 2, 0xFF0000});
    dc.SelectBrush(Brush::Solid(m_tracking ? 0xDCF0F0 : 0xDCE6E6));
    dc.Rectangle(rect());
    QPainterPath outline;
    outline.addRegion(m_region);
    dc.Painter().setPen(QPen(ToQColor(0xFF0000), 1));
    dc.Painter().setBrush(Qt::NoBrush);
    // A region is added as many rectangles; simplified() merges them so that only the outer edge
    // is drawn.
    dc.Painter().drawPath(outline.simplified());
}

void Bubble::mouseMoveEvent(QMouseEvent* e) {
    if (!m_closing.contains(e->globalPosition().toPoint())) {
        EndModal();
        return;
    }
    if (!m_tracking) {
        m_tracking = true;
        update();
    }
}

// Outside the balloon but still within m_closing, only the highlight goes and the balloon stays
// open.
void Bubble::leaveEvent(QEvent*) {
    m_tracking = false;
    update();
    if (!m_closing.contains(QCursor::pos()))
        EndModal();
}

} // namespace olbem
