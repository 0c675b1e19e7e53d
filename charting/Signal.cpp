/*
 * Keeps and draws a small picture pinned to a chart point, taken from a marker polygon, a text in
 * an ellipse or a bitmap resource. SetSignal asks the main window which of them an id stands for,
 * and AfterCreate asks again, because the marker pointer is not part of the record. Draw normally
 * goes through Picture, which tries the bitmap before PaintFace, and then makes black transparent;
 * printing tries PaintFace on the target first. SetSize recomputes the anchor offset through
 * RotateAnchor and moves the window by the difference, so the anchored point stays put.
 */
#include "charting/Signal.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/ResSwitch.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Resources.h"

namespace vantrel {

using namespace platform::gui;

QEB_IMPLEMENT_SERIAL(Signal, GShape, 0)

namespace {

// A two-colour picture: its set pixels take the fill colour, the rest stays black.
bool IsTwoColour(const QImage& image) {
    // A one-bit image qualifies whatever its colour table holds. An indexed 8-bit one needs at
    // most two table entries, each pure black or pure white; the mask leaves alpha out of the
    // comparison.
    if (image.depth() == 1)
        return true;
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 2)
        return false;
    for (QRgb c : image.colorTable())
        if ((c & 0xFFFFFF) != 0 && (c & 0xFFFFFF) != 0xFFFFFF)
            return false;
    return true;
}

// Prefers the application's main window and falls back to the top-level window around w. The
// result can be null, so callers test it before sending.
Window* MainWindowOf(QWidget* w) {
    if (Window* main = GetMainWnd())
        return main;
    return w ? Window::FromWidget(w->window()) : nullptr;
}

} // namespace

Signal::Signal(QWidget* parent) : GShape(parent) {
    m_Width = m_Height = 32;
    m_DesignW = m_DesignH = 32;
    m_AnchorOffX = 1;
    m_AnchorOffY = 30;
    m_FixedSize = 1;
    m_MarginX = m_MarginY = 0;
    m_PenBkColor = 255;
    m_TextColor = 0xFFFFFF;
    for (std::uint32_t id : {res::ID_SHAPE_MORE, res::ID_SHAPE_LESS})
        AddCommand(id, [this, id] {
            // Both sides change by the same 4 pixels or not at all: 32 x 32 becomes 36 x 36 or 28
            // x 28, while at 2 x 40 a Less is refused because the width would be -2.
            const int step = id == res::ID_SHAPE_MORE ? 4 : -4;
            // Nothing below 0: a Less that would go negative does nothing.
            if (m_Width + step >= 0 && m_Height + step >= 0)
                SetSize(QSize(m_Width + step, m_Height + step));
        });
    AddCommand(res::ID_SHAPE_TEXT, [] {});
}

// Needs the current size to be set already, since the rotation centre and the design size are
// derived from it. The offset is kept unrotated in m_SigOffX and m_SigOffY, which is what
// RotateAnchor starts from later.
void Signal::SetSignal(int id, int angle, const QPoint& offset) {
    m_SignalId = id;
    Window* main = MainWindowOf(this);
    // The main window's answer for this id decides the face: a marker kept from an earlier
    // set-up would otherwise count as stored, or stay behind when none is given now.
    m_Marker = nullptr;
    // One message has two ways to answer: a marker is written through the pointer in the last
    // argument, a text comes back as the address of a std::string, which is copied below. With
    // neither, or without a main window, the id itself is used as the bitmap id.
    const LRESULT r = main ? main->SendMessage(SM_SIGNALTEXT, static_cast<WPARAM>(id),
                                               reinterpret_cast<LPARAM>(&m_Marker))
                           : 0;
    if (m_Marker) {
        m_SignalBitmap = 0; // the picture goes by the bitmap first
    } else {
        if (r) {
            m_HasText = 1;
            m_SigText = *reinterpret_cast<const std::string*>(r);
            m_SignalBitmap = 0;
        } else {
            m_SignalBitmap = id;
        }
    }
    m_Angle = angle;
    // For a 32 x 32 signal the centre is (15, 15), and the given offset is turned about it to get
    // the anchor offset.
    const IntPoint c{(m_Width - 1) / 2, (m_Height - 1) / 2};
    const IntPoint a = RotatePoint(c, angle, offset.x(), offset.y());
    m_AnchorOffX = a.x;
    m_AnchorOffY = a.y;
    m_SigOffX = offset.x();
    m_SigOffY = offset.y();
    // The size that m_SigOffX and m_SigOffY refer to. For a width of 32 it is 31, so an offset of
    // 10 at a later width of 64 scales to 10 x 64 / 31, rounded to 21.
    m_DesignW = m_Width - 1;
    m_DesignH = m_Height - 1;
}

// The marker has to be fetched anew since only the id is stored. The text answer is ignored here:
// m_SigText and m_HasText already hold what SetSignal or the record gave them.
void Signal::AfterCreate() {
    if (Window* main = MainWindowOf(this))
        main->SendMessage(SM_SIGNALTEXT, static_cast<WPARAM>(m_SignalId),
                          reinterpret_cast<LPARAM>(&m_Marker));
    // The bitmap id is not stored: a loaded signal without marker or text shows the bitmap
    // its id names, as it did before it was saved.
    if (!m_Marker && !m_HasText)
        m_SignalBitmap = m_SignalId;
    resize(m_Width, m_Height);
    m_RegionCurrent = false;
}

// Scales the stored signal offset, not the current anchor offset, so rounding errors do not pile
// up over repeated resizing.
QPoint Signal::RotateAnchor() {
    const int ox = ScaleRound(m_SigOffX, m_DesignW, m_Width);
    const int oy = ScaleRound(m_SigOffY, m_DesignH, m_Height);
    const IntPoint n = RotatePoint(IntPoint{m_Width / 2, m_Height / 2},
                                   static_cast<int>(std::trunc(m_Angle)), ox, oy);
    // Taken before the old offset is overwritten. If the anchor goes from (1, 30) to (1, 34) the
    // result is (0, -4): moving the window up by 4 keeps the anchor on the same pane point.
    const QPoint d(m_AnchorOffX - n.x, m_AnchorOffY - n.y);
    m_AnchorOffX = n.x;
    m_AnchorOffY = n.y;
    return d;
}

// The new size must be stored before RotateAnchor runs, because that scales to m_Width and
// m_Height. The window's old position is still needed afterwards, as the shift is added to its
// top-left corner.
void Signal::SetSize(QSize size) {
    m_Width = std::max(size.width(), 0);
    m_Height = std::max(size.height(), 0);
    const QPoint d = RotateAnchor();
    const QRect at = PaneRectOfWindow();
    MoveWindowTo(QRect(at.topLeft() + d, QSize(m_Width, m_Height)));
    m_RegionCurrent = false;
    if (parentWidget())
        show();
    update();
}

// Draws in coordinates that start at 0 by shifting the origin to rect's corner, and puts the
// changed origin, colours and modes back at the end. The size comes from m_Width and m_Height;
// rect gives only the position.
int Signal::PaintFace(DC& dc, const QRect& rect, COLORREF colour) {
    if (!m_Marker && !m_HasText)
        return 0;
    // 0 means the signal's own line colour, so a caller cannot ask for a black outline this way.
    if (colour == 0)
        colour = m_LineColor;
    const QPoint oldOrg = OffsetLogicalOrg(dc, rect.left(), rect.top());
    const QSize size(m_Width, m_Height);
    // Holds the background colour, despite its name; the background mode is in oldBkMode.
    const int oldMode = dc.GetBkColor();
    const int oldBkMode = dc.SetBkMode(TRANSPARENT);
    // MakeBrush reports through result; a 2 makes the marker fill with an opaque background in
    // m_FillBkColor.
    int result = 1;
    const Brush brush = MakeBrush(static_cast<unsigned>(m_FillStyle), m_FillColor, &result);
    const Pen pen =
        MakePen(dc, static_cast<unsigned>(m_PenStyle), m_LineWidth, colour, m_PenBkColor, 0);
    if (m_Marker) {
        m_Marker->Draw(dc, size, pen, brush, result == 2 ? OPAQUE : TRANSPARENT, m_FillBkColor,
                       static_cast<int>(std::trunc(m_Angle)));
    } else {
        // At 32 x 32 this is a 29 x 29 square starting at (1, 1), which leaves a margin for the
        // outline. The ellipse is then drawn twice, first filled without a pen, then outlined
        // without a brush.
        const QRect face = QRect(0, 0, m_Width - 1, m_Height - 1).adjusted(1, 1, -1, -1);
        dc.SetBkColor(m_FillBkColor);
        const Pen oldPen = dc.SelectPen(Pen{PS_NULL, 0, 0});
        const Brush oldBrush = dc.SelectBrush(brush);
        dc.Ellipse(face);
        dc.SelectPen(pen);
        dc.SelectBrush(Brush::Null());
        dc.Ellipse(face);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        const LogFont* lf = m_Font.GetLogFont();
        const std::string faceName = lf ? lf->faceName : std::string("Arial");
        // The size is fitted to three quarters of the width, 24 for a width of 32, and comes in
        // tenths of a point. The floor of 10 tenths keeps it at 1 point or more, as Qt refuses a
        // point size of 0.
        const int tenths = FitFontSize(dc, faceName, 0.75 * m_Width);
        QFont fitted(QString::fromStdString(faceName));
        fitted.setPointSizeF(std::max(tenths, 10) / 10.0);
        QFont f = fitted;
        // The chosen font keeps its other attributes, but its own size gives way to the fitted
        // one.
        if (lf) {
            f = QFontFromLogFont(*lf);
            f.setPointSizeF(fitted.pointSizeF());
        }
        const QFont oldFont = dc.SelectFont(f);
        const COLORREF oldText = dc.SetTextColor(m_TextColor);
        dc.SetBkMode(TRANSPARENT);
        QRect r(0, 0, m_Width, m_Height);
        dc.DrawText(m_SigText, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        dc.SetTextColor(oldText);
        dc.SelectFont(oldFont);
    }
    dc.SetBkMode(oldBkMode);
    dc.SetBkColor(static_cast<COLORREF>(oldMode));
    dc.SetViewportOrg(oldOrg.x(), oldOrg.y());
    return 1;
}

// A bitmap is returned at its own size, whatever m_Width and m_Height say. The drawn face gets at
// least 1 x 1 pixels, because a QImage with an empty side is null and cannot be painted on.
QImage Signal::Picture(COLORREF colour) {
    const QSize size(std::max(m_Width, 1), std::max(m_Height, 1));
    if (m_SignalBitmap != 0) {
        QImage bitmap;
        {
            // The inner block ends the switch right after loading, so nothing later runs with the
            // library's module in place.
            ResSwitch sw;
            sw.Switch();
            bitmap = Resources::LoadImage("BITMAP", m_SignalBitmap);
        }
        if (!bitmap.isNull()) {
            const bool twoColour = IsTwoColour(bitmap);
            QImage out = bitmap.convertToFormat(QImage::Format_RGB32);
            if (twoColour) {
                // The channels are taken out one by one because COLORREF and QRgb store red and
                // blue in opposite order. Pixels that are not black take the fill colour; black
                // ones stay black and turn transparent in Draw.
                const QRgb fill =
                    qRgb(GetRValue(m_FillColor), GetGValue(m_FillColor), GetBValue(m_FillColor));
                for (int y = 0; y < out.height(); ++y)
                    for (int x = 0; x < out.width(); ++x)
                        if ((out.pixel(x, y) & 0xFFFFFF) != 0)
                            out.setPixel(x, y, fill);
            }
            return out;
        }
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    DC dc(&picture);
    PaintFace(dc, QRect(QPoint(0, 0), size), colour);
    return picture;
}

// Printing puts the face straight on the target. When PaintFace returns 0, as for a pure bitmap
// signal, the picture is used for printing too.
void Signal::Draw(DC& dc, const QRect& rect, COLORREF colour, bool clear, bool printing) {
    if (printing && PaintFace(dc, rect, colour))
        return;
    if (clear)
        dc.FillSolidRect(rect, 0);
    // Black is transparent: every black pixel of the picture leaves the target as it was.
    QImage picture = Picture(colour).convertToFormat(QImage::Format_ARGB32);
    // The conversion gave every pixel full alpha, so writing 0 clears alpha along with the colour.
    // Black parts of the text, outline or fill vanish in the same way.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0)
                row[x] = 0;
    }
    dc.Painter().drawImage(rect.topLeft(), picture);
}

int Signal::Describe(std::string& out, const std::string&) {
    if (m_Name.empty())
        return 0;
    out = m_Name + "\r\n";
    return 1;
}

// Puts back the size from before the base call when bit 1 of flags is set, so dragging a handle
// leaves the signal's size alone.
int Signal::TrackHandle(int flags, vantrel::Handle* handle) {
    const int w = m_Width, h = m_Height;
    const int r = GShape::TrackHandle(flags, handle);
    if (flags & 1) {
        m_Width = w;
        m_Height = h;
        resize(w, h);
        m_RegionCurrent = false;
    }
    return r;
}

// The order is the file format, and ReadExtra must read the same fields in the same sequence.
void Signal::WriteExtra(platform::Archive& ar) {
    ar.WriteLong(m_Width);
    ar.WriteLong(m_Height);
    ar.WriteLong(m_DesignW);
    ar.WriteLong(m_DesignH);
    ar.WriteLong(m_SigOffX);
    ar.WriteLong(m_SigOffY);
    ar.WriteLong(m_SignalId);
    ar.WriteLong(m_HasText);
    ar.WriteString(m_SigText);
    ar.WriteDword(m_TextColor);
    m_Font.Serialize(ar);
}

// Only reads here and leaves the object unchanged until the returned function runs, so a read that
// throws midway does not leave it half loaded.
std::function<void()> Signal::ReadExtra(platform::Archive& ar) {
    const int w = ar.ReadLong(), h = ar.ReadLong();
    const int dw = ar.ReadLong(), dh = ar.ReadLong();
    const int ox = ar.ReadLong(), oy = ar.ReadLong();
    const int id = ar.ReadLong();
    const int hasText = ar.ReadLong();
    std::string text = ar.ReadString();
    const COLORREF colour = ar.ReadDword();
    FontDef font;
    font.Serialize(ar);
    // Meant to run once: the text is moved out of the closure, which is why it is mutable.
    return [=, this, text = std::move(text)]() mutable {
        // Sizes never go below 0; a design size of 0 scales to 0 (ScaleRound).
        m_Width = std::max(w, 0);
        m_Height = std::max(h, 0);
        m_DesignW = std::max(dw, 0);
        m_DesignH = std::max(dh, 0);
        m_SigOffX = ox;
        m_SigOffY = oy;
        m_SignalId = id;
        m_HasText = hasText;
        m_SigText = std::move(text);
        m_TextColor = colour;
        // The face fills the window: the line-width margins a load gives every object would
        // shrink the signal's region and clip its face.
        m_MarginX = m_MarginY = 0;
        if (const LogFont* lf = font.GetLogFont())
            m_Font.SetLogFont(*lf);
        else
            m_Font = FontDef();
    };
}

} // namespace vantrel
