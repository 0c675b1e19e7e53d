/*
 * Gives a dialog's standard controls and header a themed look. The hooks for buttons, edits and
 * statics attach to an existing widget, read its Win32-style bits, answer WM_CTLCOLOR and either
 * paint the control themselves or, for an edit, supply colours. Colours come from numbered theme
 * slots with a fixed fallback, and a control's theme looks to the window around it for its parent.
 * A button's original kind is saved before its style is rewritten as owner-drawn, so later
 * decisions rest on the saved kind. The file also holds the ring window and a serialisable list of
 * owned objects.
 */
#include "workstation/toolkit/TControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>

#include "platform/gui/Dialog.h"
#include "platform/gui/Gdip.h"
#include "platform/gui/Window.h"

namespace olbem {

using namespace platform::gui;
namespace gdip = platform::gui::gdip;

namespace {
bool IsRtl(const QWidget* w) {
    return w && w->layoutDirection() == Qt::RightToLeft;
}

// The three channels are equal, so the grey is the same whether red or blue is the low byte.
constexpr COLORREF kDisabledText = 0xA0A0A0;

// Bit 0x8000 in the result of GetColorBySlot marks a failed lookup, in which case c is ignored and
// the fallback is used.
COLORREF SlotOr(const XThemeBase& theme, int slot, COLORREF fallback) {
    int c = 0;
    return (theme.GetColorBySlot(slot, c) & 0x8000) ? fallback : COLORREF(c);
}

// The text is taken from the Qt widget on every call, so a caption changed later shows at the next
// paint. Widgets of other types give an empty string.
std::string ControlText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text().toStdString();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title().toStdString();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().toStdString();
    return {};
}
} // namespace

// WM_GETFONT returns the address of a QFont owned by the parent, or zero. The font is copied here,
// so the caller does not depend on how long the parent keeps it.
QFont ParentFont(const QWidget* control) {
    if (control)
        if (auto* parent = dynamic_cast<Window*>(control->parentWidget()))
            if (auto* f = reinterpret_cast<const QFont*>(parent->SendMessage(WM_GETFONT)))
                return *f;
    return control ? control->font() : QFont();
}

XThemeBase* ControlTheme::GetParentTheme() const {
    return Owner() ? ThemeOfWidget(Owner()->parentWidget()) : nullptr;
}

// ---- TBut1 ----

TBut1::TBut1(QWidget* control) : ControlHook(control), ControlTheme(control) {
    // Read before SetControlStyle below replaces the type bits. The low byte keeps the button type
    // and BS_LEFTTEXT for Draw, while BS_RIGHT lies above that byte and needs its own flag.
    const std::uint32_t style = ControlStyle(control);
    m_kind = int(style & 0xFF);
    m_rightText = (style & BS_RIGHT) != 0;
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        m_checked = b->isChecked() ? 1 : 0;
        // The themed dialog keeps the radio groups itself (clearing a radio included).
        if (b->group())
            b->group()->removeButton(b);
        b->setAutoExclusive(false);
    }
    // From here on the control's own style says owner-drawn, so code that needs the real type must
    // ask Type().
    SetControlStyle(control, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    control->update();
}

// Keeps m_checked, which Draw and BM_GETCHECK read, in step with the Qt button. Any nonzero value
// is stored as 1.
void TBut1::SetChecked(int checked) {
    m_checked = checked ? 1 : 0;
    if (auto* b = qobject_cast<QAbstractButton*>(Control())) {
        // Without the blocker a change made by code would emit toggled() as if the user had
        // clicked.
        const QSignalBlocker block(b);
        b->setChecked(m_checked != 0);
    }
    if (Control())
        Control()->update();
}

LRESULT TBut1::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_GETDLGCODE:
        if (IsRadio())
            return DLGC_RADIOBUTTON;
        break;
    case BM_GETCHECK:
        if (IsRadio() || IsCheck())
            return m_checked;
        break;
    case BM_SETCHECK:
        if (IsRadio() || IsCheck()) {
            // Only the value 1 checks the button; 0, or the indeterminate value 2, clears it.
            SetChecked(w == 1);
            return 0;
        }
        break;
    case WM_CTLCOLOR: {
        auto* c = reinterpret_cast<CtlColor*>(w);
        // A hollow answer asks for no background, so the parent's themed surface can show around
        // the rounded face.
        c->hollow = true;
        c->answered = true;
        return 1;
    }
    default:
        break;
    }
    return Default(msg, w, l);
}

void TBut1::DrawItem(DrawItemStruct& item) {
    Draw(*item.dc, (item.state & ODS_SELECTED) != 0, Control() && Control()->isActiveWindow());
}

// Paints a group box as a frame with a caption and returns early; other kinds get a cached face,
// then either a check or radio glyph with text beside it or centred text.
void TBut1::Draw(DC& dc, bool pressed, bool active) {
    QWidget* w = Control();
    if (!w)
        return;
    const QRect client = w->rect();
    const bool rtl = IsRtl(w);
    const std::string text = ControlText(w);
    dc.SelectFont(ParentFont(w));
    dc.SetBkMode(TRANSPARENT);
    // Measuring text is repeated only when the text or font differs from last time. The font must
    // already be selected, since the comparison and the measurement both use the context's font.
    if (text != m_extentText || dc.GetFont() != m_extentFont) {
        m_extentText = text;
        m_extentFont = dc.GetFont();
        m_extent = dc.GetTextExtent(text);
    }
    const QSize extent = m_extent;
    QPainter& p = dc.Painter();
    // A disabled control keeps its layout and draws its text and glyph greyed.
    const bool enabled = w->isEnabled();
    if (Type() == int(BS_GROUPBOX)) {
        // A theme without the pen colour still shows the frame, in the buttons' text colour.
        const COLORREF pen = enabled ? SlotOr(*this, kSlotDialogButtonPen, 0) : kDisabledText;
        // The frame's top line runs through the middle of the caption. With a caption 14 high and
        // a client 60 high, top is 7 and the frame height 52; the extra pixel added when drawing
        // makes 53, so the frame ends on the last row.
        const int top = extent.height() / 2;
        QRect frame(0, top, client.width() - 1, client.height() - top - 1);
        // The caption sits 10 pixels in from the start edge with a 4-pixel gap either side.
        QRect label(rtl ? client.width() - 10 - extent.width() : 10, 0, extent.width(),
                    extent.height());
        p.save();
        // Cutting the caption and its gaps out of the clip breaks the frame line there. The clip
        // has to be restored before the caption is drawn, because the caption lies inside the part
        // cut out.
        QRegion clip = QRegion(client) - QRegion(label.adjusted(-4, 0, 4, 0));
        p.setClipRegion(clip);
        dc.SelectPen(Pen{PS_SOLID, 1, pen});
        dc.SelectBrush(Brush::Null());
        dc.Rectangle(QRect(frame.x(), frame.y(), frame.width() + 1, frame.height() + 1));
        p.restore();
        dc.SetTextColor(pen);
        dc.TextOut(label.x(), label.y(), text);
        return;
    }
    const COLORREF bg = SlotOr(*this, kSlotDialogButtonBg, 0xE0E0E0);
    const COLORREF textColor = enabled ? SlotOr(*this, kSlotDialogButtonPen, 0) : kDisabledText;
    // In an inactive window the edge takes the face colour, so the outline disappears.
    const COLORREF edge = active ? RGB(100, 100, 100) : bg;
    // The size is compared separately below, so for a given size the key only has to tell colours
    // apart. With 24-bit colours bg starts at bit 32 and edge fills bits 8 to 31, so they do not
    // overlap.
    const std::uint64_t key = (std::uint64_t(bg) << 32) ^ (std::uint64_t(edge) << 8) ^
                              (std::uint64_t(client.width()) << 48) ^
                              std::uint64_t(client.height());
    if (m_face.size() != client.size() || key != m_faceKey) {
        // Aliased, as the platform's RoundRect; the corners outside stay transparent.
        m_face = QImage(client.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before the rounded face is drawn.
        m_face.fill(Qt::transparent);
        DC face(&m_face);
        face.SelectBrush(Brush::Solid(bg));
        face.SelectPen(Pen{PS_SOLID, 1, edge});
        face.RoundRect(client, 10, 10);
        m_faceKey = key;
    }
    p.drawImage(0, 0, m_face);
    dc.SetTextColor(textColor);
    QRect textRect(0, (client.height() - extent.height()) / 2, client.width(), extent.height());
    if (IsCheck() || IsRadio()) {
        // The glyph is a square as high as the control, with 6 pixels between it and the text. In
        // a 120 by 20 control a left glyph covers 0 to 19 and the text starts at 26; a right glyph
        // starts at 100 and the text ends at 93.
        const int side = client.height();
        // The glyph sits at the start edge, or the far one with BS_LEFTTEXT (mirrored RTL).
        const bool glyphAtRight = ((m_kind & int(BS_LEFTTEXT)) != 0) != rtl;
        QRect glyph(glyphAtRight ? client.width() - side : 0, 0, side, side);
        std::uint32_t state = IsRadio() ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        if (m_checked)
            state |= DFCS_CHECKED;
        if (pressed)
            state |= DFCS_PUSHED;
        if (!enabled)
            state |= DFCS_INACTIVE;
        DrawFrameControl(dc, glyph, DFC_BUTTON, state, w);
        if (glyphAtRight)
            textRect.setRight(client.width() - side - 6 - 1);
        else
            textRect.setLeft(side + 6);
        // Under DT_RTLREADING the context mirrors the alignment itself: the text starts
        // beside the glyph in either direction.
        dc.DrawText(text, textRect,
                    (m_rightText ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE |
                        (rtl ? DT_RTLREADING : 0));
        return;
    }
    // Moves the text down and right by one pixel as press feedback; checks and radios have
    // returned already and show it in the glyph.
    if (pressed)
        textRect.translate(1, 1);
    dc.DrawText(text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- TEdit ----

TEdit::TEdit(QWidget* control) : ControlHook(control), ControlTheme(control) {
    ApplyLook();
}

void TEdit::ApplyLook() {
    auto* e = qobject_cast<QLineEdit*>(Control());
    // Runs before the type check, so a control that is not a QLineEdit still has its colours
    // refreshed.
    RefreshColors();
    if (!e)
        return;
    const std::uint32_t style = ControlStyle(e);
    e->setFrame(false);
    // ES_RIGHT is tested first and wins if both alignment bits are set.
    Qt::Alignment h = (style & ES_RIGHT)    ? Qt::AlignRight
                      : (style & ES_CENTER) ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
    e->setAlignment(h | Qt::AlignVCenter);
    if (style & ES_PASSWORD) {
        e->setEchoMode(QLineEdit::Password);
        PasswordSheet(e);
    }
}

void TEdit::PasswordSheet(QLineEdit* e) {
    // The mask character needs a style sheet, and a style sheet paints no palette background
    // unless it names the colours itself.
    const COLORREF bk = SlotOr(*this, kSlotEditboxBg, 0xC8C8F0);
    const COLORREF text = SlotOr(*this, kSlotEditboxPen, 0xFF0000);
    const QString sheet = QStringLiteral("QLineEdit { lineedit-password-character: 42; "
                                         "background-color: %1; color: %2; }")
                              .arg(ToQColor(bk).name(), ToQColor(text).name());
    // Setting a style sheet makes Qt restyle the widget, and this runs on every WM_CTLCOLOR of a
    // password edit, so an unchanged sheet is left alone.
    if (e->styleSheet() != sheet)
        e->setStyleSheet(sheet);
}

LRESULT TEdit::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == WM_CTLCOLOR) {
        auto* c = reinterpret_cast<CtlColor*>(w);
        c->background = SlotOr(*this, kSlotEditboxBg, 0xC8C8F0);
        c->text = SlotOr(*this, kSlotEditboxPen, 0xFF0000);
        c->answered = true;
        // The sheet carries its own copy of the colours, so it is rebuilt here to follow a theme
        // change.
        if (auto* e = qobject_cast<QLineEdit*>(Control()); e && (ControlStyle(e) & ES_PASSWORD))
            PasswordSheet(e);
        return 1;
    }
    return Default(msg, w, l);
}

// ---- TStatic ----

TStatic::TStatic(QWidget* control) : ControlHook(control), ControlTheme(control) {
    if (control) {
        control->setAutoFillBackground(false);
        control->update();
    }
}

// The label slot is tried first, then the dialog pen, and black is used when neither gives a
// colour.
COLORREF TStatic::TextColor() const {
    int c = 0;
    if (!(GetColorBySlot(kSlotLabelPen, c) & 0x8000))
        return COLORREF(c);
    return SlotOr(*this, kSlotDialogPen1, 0);
}

LRESULT TStatic::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == WM_CTLCOLOR) {
        auto* c = reinterpret_cast<CtlColor*>(w);
        c->hollow = true;
        c->answered = true;
        return 1;
    }
    return Default(msg, w, l);
}

void TStatic::OnPaint(DC& dc) {
    QWidget* w = Control();
    if (!w)
        return;
    dc.SelectFont(ParentFont(w));
    dc.SetTextColor(TextColor());
    dc.SetBkMode(TRANSPARENT);
    const std::uint32_t style = ControlStyle(w);
    const std::uint32_t type = style & SS_TYPEMASK;
    const bool rtl = IsRtl(w);
    // DT_RTLREADING mirrors the alignment: SS_LEFT starts at the reading start.
    std::uint32_t align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    // Without this flag DrawText takes an ampersand as a mnemonic mark instead of showing it.
    if (style & SS_NOPREFIX)
        align |= DT_NOPREFIX;
    QRect r = w->rect();
    dc.DrawText(ControlText(w), r, align | DT_WORDBREAK | (rtl ? DT_RTLREADING : 0));
}

// ---- THeaderCtrl ----

THeaderCtrl::THeaderCtrl(QWidget* parent) : HeaderCtrl(parent), XThemeBase(this, 5) {
    SetHelpTopic("Header Menu.htm", 0);
}

// Skips the direct parent and asks for the theme of the window one level further out; a header
// without a parent inherits none.
XThemeBase* THeaderCtrl::GetParentTheme() const {
    QWidget* parent = parentWidget();
    return parent ? ThemeOfWidget(parent->parentWidget()) : nullptr;
}

void THeaderCtrl::paintEvent(QPaintEvent*) {
    DC dc(this);
    const QRect client = rect();
    {
        gdip::Graphics g(dc);
        // The gradient spans the top half only and the wrap mode fills the rest: in a header 20
        // high it runs from 0 to 10 and is tiled from there.
        gdip::LinearGradientBrush brush(
            QRectF(0, 0, client.width(), client.height() / 2.0),
            gdip::MakeARGB(255, SlotOr(*this, kSlotHeaderOut, 0xDDDDDD)),
            gdip::MakeARGB(255, SlotOr(*this, kSlotHeaderIn, 0xBBBBBB)),
            gdip::LinearGradientMode::Vertical);
        brush.SetWrapMode(gdip::WrapMode::TileFlipX);
        g.FillRectangle(brush, QRectF(client));
        if (IsButtonDown()) {
            // The highlight follows the item now under the mouse, not the one first pressed. It is
            // painted before the titles so that they stay on top.
            int under = HitTest(LastMousePos());
            if (under >= 0)
                g.FillRectangle(gdip::SolidBrush(gdip::MakeARGB(255, kPressedColor)),
                                QRectF(GetItemRect(under)));
        }
    }
    dc.SelectFont(font());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(SlotOr(*this, kSlotHeaderText, 0));
    for (int i = 0; i < GetItemCount(); ++i) {
        QRect r = GetItemRect(i);
        dc.SelectPen(Pen{PS_SOLID, 1, 0});
        dc.MoveTo(r.right(), r.top());
        // LineTo leaves out its end point, so one pixel is added to reach the bottom row.
        dc.LineTo(r.right(), r.bottom() + 1);
        HeaderItem item;
        GetItem(i, item);
        QRect textRect = r.adjusted(2, 0, -2, 0);
        dc.DrawText(item.text.substr(0, 99), textRect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

// ---- TFrame ----

TFrame::TFrame(QWidget* parent) : View(parent) {}

void TFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills the whole rectangle; the window region set in resizeEvent leaves just the ring
    // visible.
    p.fillRect(rect(), ToQColor(0x0000FF));
}

void TFrame::resizeEvent(QResizeEvent* e) {
    View::resizeEvent(e);
    // The region depends on the size, so it is rebuilt on each resize. At 100 by 50 the hole is 96
    // by 46; at 4 pixels or less in either direction there is no hole and the whole window shows.
    QRegion ring = QRegion(0, 0, width(), height()) - QRegion(rect().adjusted(2, 2, -2, -2));
    SetWindowRgn(&ring, true);
}

// ---- XList2 ----

QEB_IMPLEMENT_SERIAL(XList2, void, 0)

void XList2::Serialize(platform::Archive& ar) {
    // Both branches must keep the same order: version, name, count, objects. Loading appends to
    // m_objects without clearing it, so it expects a fresh list, and the list takes ownership of
    // what it reads.
    if (ar.IsStoring()) {
        ar.WriteLong(m_version);
        ar.WriteString(m_name);
        ar.WriteCount(std::uint32_t(m_objects.size()));
        for (auto& o : m_objects)
            ar.WriteObject(o.get());
        return;
    }
    m_version = ar.ReadLong();
    m_name = ar.ReadString();
    std::uint32_t n = ar.ReadCount();
    for (std::uint32_t i = 0; i < n; ++i)
        m_objects.push_back(ar.ReadOwnedObject(nullptr));
}

} // namespace olbem
