/*
 * Paints a dialog's frame, caption buttons, title and background, and puts themed hooks on its
 * controls. TD1 passes most window messages to its CaptionHost first, and those it does not
 * consume go on to Dialog. Painting the frame also lays out the button rectangles, which hit
 * testing and single-button redraws then use, so a button cannot react before the frame has been
 * painted. Mouse messages move the shared hot, pressed and tooltip indices, where -1 means none.
 * Controls are hooked once the dialog has been initialised, and the title animation is stopped
 * whenever the dialog hides, ends or is destroyed.
 */
#include "workstation/toolkit/TD1.h"

#include <QFontMetrics>
#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/gui/Font.h"
#include "workstation/toolkit/Mover.h"
#include "workstation/toolkit/TControls.h"

namespace olbem {

using namespace platform::gui;

namespace {
enum : int {
    kSlotBgCol1 = 0,
    kSlotBgCol2 = 1,
    kSlotTitleFg = 2,
    kSlotTitleBg = 3,
    kSlotBorder = 4
};

// The lookup's status is not examined; if it leaves c untouched, the result is 0, which is fully
// transparent.
gdip::ARGB SlotARGB(const XThemeBase& theme, int slot) {
    std::uint32_t c = 0;
    theme.GetColorARGB(c, slot, 255);
    return c;
}

// The dialog's template items in order, for walking a radio group.
int TemplateIndexOf(const Dialog& d, int id) {
    // Gives the position of the first item with this id, or -1 when there is no template or no
    // match.
    const DialogTemplate* t = d.Template();
    if (!t)
        return -1;
    for (std::size_t i = 0; i < t->controls.size(); ++i)
        if (t->controls[i].id == id)
            return int(i);
    return -1;
}
} // namespace

namespace {
const QFont& CaptionFont() {
    // Sizes are in tenths of a point, so 100 is 10 points. As a function-local static the font is
    // built on first use, not at program start before the Qt application exists.
    static const QFont font = MakePointFont("Arial", 100);
    return font;
}
const QFont& AnimatedTitleFont() {
    static const QFont font = MakePointFont("Arial", 140);
    return font;
}
} // namespace

// Fallback for TD1::DialogFont. The object lasts for the whole program, which matters because
// WM_GETFONT hands out its address.
const QFont& SharedDialogFont() {
    static const QFont font = MakePointFont("Arial", 80, 1000);
    return font;
}

// ---- CaptionHost ----

CaptionHost::CaptionHost(Window& window, XThemeBase& theme) : m_window(window), m_theme(theme) {}

CaptionHost::~CaptionHost() {
    StopAnimation();
}

// Can be called repeatedly: the handle is cleared after the first stop. A cleared handle also lets
// PaintNonClient start a new animation later.
void CaptionHost::StopAnimation() {
    if (m_animation) {
        StopShimmer(m_animation);
        m_animation = nullptr;
    }
}

// Rebuilds the buttons on every call but keeps the tooltip. PaintNonClient indexes m_rects by
// button number, so the limit of 15 and the size of m_rects belong together.
void CaptionHost::CreateCaptionButtons(int standardCount) {
    if (!m_tooltip) {
        m_tooltip = std::make_unique<TTooltip>();
        m_tooltip->resize(100, 20);
    }
    m_buttons.clear();
    for (int i = 0; i < standardCount && i < 15; ++i) {
        auto b = std::make_unique<TShapeButton>();
        b->SetSize(kButtonWidth, kButtonHeight);
        b->SetIndex(i);
        if (i < 4)
            b->SetShape(MakeStandardGlyph(i), QPoint(TShapeButton::kGlyphX, TShapeButton::kGlyphY));
        else {
            // From index 4 on a button is custom: a click posts its own message to its target
            // instead of running a window command.
            b->SetCustom(1);
            b->SetText("But #" + std::to_string(i));
        }
        m_buttons.push_back(std::move(b));
    }
}

// The caption is whatever lies above the client area, so a window without one gives 0.
int CaptionHost::CaptionHeight() const {
    return m_window.ClientOrigin().y();
}

// Paints the frame from the outside in, then records the button rectangles and draws the buttons
// and title. mayAnimate permits starting the animated title; without it an animated title is not
// drawn here.
void CaptionHost::PaintNonClient(bool mayAnimate) {
    auto dc = m_window.GetWindowDC();
    QPainter& p = dc->Painter();
    const int W = m_window.width(), H = m_window.height();
    const int c = CaptionHeight();
    const int b = m_window.ClientOrigin().x();
    const bool animated = animatedTitle != 0;
    const gdip::ARGB border = SlotARGB(m_theme, kSlotBorder);
    const QColor borderColour = gdip::ToQColor(border);
    // Only the frame shows, so only the frame is painted: the caption band, then its
    // one-pixel outline and the border of width b (the platform's 2b pen centred on the
    // window's edges), as axis-aligned strips.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (c > 0)
        p.fillRect(QRect(0, 0, W, c), borderColour);
    {
        gdip::Graphics g(*dc);
        const gdip::ARGB fg = animated ? 0xFF646464 : SlotARGB(m_theme, kSlotTitleFg);
        const gdip::ARGB bg = animated ? 0xFF646464 : SlotARGB(m_theme, kSlotTitleBg);
        // The gradient covers half the width and TileFlipX mirrors it: at W = 400 it goes from fg
        // at 0 to bg at 200 and back to fg at 400. The band stops one row short of the caption's
        // bottom, where the outline goes.
        gdip::LinearGradientBrush band(QRectF(0, 0, W / 2.0, 1), fg, bg,
                                       gdip::LinearGradientMode::Horizontal);
        band.SetWrapMode(gdip::WrapMode::TileFlipX);
        if (c > 1)
            g.FillRectangle(band, QRectF(0, 0, W, c - 1));
    }
    if (c > 0) {
        p.fillRect(QRect(0, 0, W, 1), borderColour);
        p.fillRect(QRect(0, c - 1, W, 1), borderColour);
        p.fillRect(QRect(0, 0, 1, c), borderColour);
    }
    if (b > 0) {
        p.fillRect(QRect(0, 0, W, b), borderColour);
        p.fillRect(QRect(0, H - b, W, b), borderColour);
        p.fillRect(QRect(0, 0, b, H), borderColour);
        p.fillRect(QRect(W - b, 0, b, H), borderColour);
    }
    // Back to blending, which the buttons and the title text need for their smooth edges.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Without a caption band (a page inside its sheet) the caption holds nothing.
    m_rects.fill(QRect());
    // The rectangles have just been cleared, so after this return CaptionButtonAt finds nothing
    // and DrawButton does nothing.
    if (!HasCaptionButtons())
        return;
    const bool rtl = m_window.layoutDirection() == Qt::RightToLeft;
    const int top = (c - kButtonHeight) / 2;
    // Button 0 is the one nearest the right edge and later ones step to the left.
    int left = m_window.ClientRect().width() - b - kButtonStep;
    for (std::size_t i = 0; i < m_buttons.size(); ++i, left -= kButtonStep) {
        QRect r(left, top, kButtonWidth, kButtonHeight);
        // Mirrors the rectangle within the window. At W = 300 a button covering 270 to 289 moves
        // to 300 - 289 - 1 = 10 and covers 10 to 29, keeping its distance of 10 from the edge.
        if (rtl)
            r.moveLeft(W - r.right() - 1);
        m_rects[i] = r;
        if (i < 3)
            m_buttons[i]->SetVariant(0);
        p.save();
        p.translate(r.topLeft());
        m_buttons[i]->Draw(*dc);
        p.restore();
    }
    const std::string title = m_window.GetWindowText();
    if (!animated) {
        dc->SelectFont(CaptionFont());
        // With red in the low byte this is yellow, the same colour the animated title uses.
        dc->SetTextColor(0x0000FFFF);
        dc->SetBkMode(TRANSPARENT);
        const int h = QFontMetrics(dc->GetFont()).height();
        QRect r(0, (c - h) / 2, W, h);
        dc->DrawText(title, r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    // A running animation already shows the title; starting a second one would lose the handle
    // needed to stop the first.
    if (m_animation || !mayAnimate)
        return;
    const QFont& font = AnimatedTitleFont();
    QFontMetrics fm(font);
    const QString text = QString::fromStdString(title);
    const int h = fm.height();
    // The 4 extra pixels leave 2 on either side of the centred text. The image is a member, so it
    // outlives this call while the animation runs.
    m_titleBitmap = QImage(fm.horizontalAdvance(text) + 4, h, QImage::Format_RGB32);
    m_titleBitmap.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is handed to StartShimmer.
        QPainter tp(&m_titleBitmap);
        tp.setFont(font);
        tp.setPen(ToQColor(0x0000FFFF));
        tp.drawText(m_titleBitmap.rect(), Qt::AlignCenter, text);
    }
    QRect at((W - m_titleBitmap.width()) / 2, (c - h) / 2, m_titleBitmap.width(), h);
    m_animation = StartShimmer(m_window.Handle(), at, m_titleBitmap, 50);
}

// Takes screen coordinates and compares them with the rectangles of the last PaintNonClient, which
// are in window coordinates. Returns -1 when no button is hit.
int CaptionHost::CaptionButtonAt(int screenX, int screenY) const {
    const QPoint p = m_window.mapFromGlobal(QPoint(screenX, screenY));
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_rects[i].contains(p))
            return int(i);
    return -1;
}

// Redraws one button without repainting the frame. The callers use state 0 for normal, 1 for hot
// and 2 for pressed; an index out of range or a button not laid out is ignored.
void CaptionHost::DrawButton(int index, int state) {
    if (index < 0 || index >= int(m_buttons.size()) || m_rects[std::size_t(index)].isNull())
        return;
    m_buttons[std::size_t(index)]->SetState(state);
    auto dc = m_window.GetWindowDC();
    dc->Painter().translate(m_rects[std::size_t(index)].topLeft());
    m_buttons[std::size_t(index)]->Draw(*dc);
}

// Returns to the idle state. The index is passed by value because callers hand in m_hot or
// m_pressed, which are reset before the button is redrawn.
void CaptionHost::LeaveHot(int shown) {
    m_hot = -1;
    m_pressed = -1;
    DrawButton(shown, 0);
    if (m_tooltip)
        m_tooltip->hide();
    m_tooltipButton = -1;
}

// Returns true when the message is consumed and result is its answer. WM_DESTROY and WM_COMMAND
// are acted on here but return false, so the dialog still handles them.
bool CaptionHost::HandleDialogMessage(Dialog& dialog, bool mayAnimate, std::uint32_t msg, WPARAM w,
                                      LPARAM l, LRESULT& result) {
    switch (msg) {
    case WM_NCPAINT:
        PaintNonClient(mayAnimate);
        result = 0;
        return true;
    case WM_DESTROY:
        StopAnimation();
        return false;
    case WM_COMMAND:
        // A zero high word is BN_CLICKED for a button. The toggle happens before the dialog sees
        // the command, so its handler reads the new state.
        if (((w >> 16) & 0xFFFF) == 0)
            ToggleThemedButton(dialog, int(w & 0xFFFF));
        return false;
    default:
        return HandleMessage(msg, w, l, result);
    }
}

bool CaptionHost::HandleMessage(std::uint32_t msg, WPARAM w, LPARAM l, LRESULT& result) {
    const int x = PointParamX(l), y = PointParamY(l);
    switch (msg) {
    case WM_SETFOCUS:
    case WM_NCACTIVATE:
        // A focus or activation change repaints the frame but may not start the title animation.
        PaintNonClient(false);
        result = 1;
        return true;
    case WM_NCHITTEST:
        // The point is not examined: with caption buttons the answer is HTCAPTION throughout, so
        // the mouse arrives as the non-client messages handled below.
        result = HasCaptionButtons() ? HTCAPTION : HTCLIENT;
        return true;
    case WM_NCMOUSEMOVE:
        if (!m_tracking) {
            // The first move only arms tracking, with a 500 ms hover time. Hover and leave both
            // clear m_tracking, so the next move arms it again.
            m_tracking = m_window.TrackMouseEvent(TME_HOVER | TME_LEAVE | TME_NONCLIENT, 500);
        } else if (m_hot < 0) {
            int i = CaptionButtonAt(x, y);
            if (i >= 0) {
                DrawButton(i, 1);
                m_hot = i;
            }
        } else if (!m_rects[std::size_t(m_hot)].contains(m_window.mapFromGlobal(QPoint(x, y)))) {
            // Moving off a button only resets it; a neighbour under the pointer becomes hot on the
            // following move.
            LeaveHot(m_hot);
        }
        return false;
    case WM_NCLBUTTONDOWN:
        // Consuming the press on a hot button keeps the default caption handling, which would
        // start moving the window, from running. A press elsewhere is passed on.
        if (m_hot >= 0 && m_pressed != m_hot) {
            m_pressed = m_hot;
            DrawButton(m_hot, 2);
            result = 0;
            return true;
        }
        return false;
    case WM_NCMOUSEHOVER:
        m_tracking = false;
        // m_tooltipButton keeps the tip from being shown again while the pointer rests on the same
        // button.
        if (m_hot >= 0 && m_tooltipButton != m_hot && m_tooltip) {
            m_tooltip->Show(x, y + 16, m_buttons[std::size_t(m_hot)]->GetText());
            m_tooltipButton = m_hot;
        }
        result = 0;
        return true;
    case WM_NCMOUSELEAVE:
        m_tracking = false;
        if (m_hot >= 0)
            LeaveHot(m_hot);
        return false;
    case WM_NCLBUTTONUP: {
        // Moving off a button clears m_pressed through LeaveHot, so a press dragged away from its
        // button ends here without any action.
        if (m_pressed < 0)
            return false;
        LeaveHot(m_pressed);
        // Starts from the hit-test code in the message; a button under the pointer replaces it
        // with its own command, or with 0 for none.
        int code = int(w);
        const int under = CaptionButtonAt(x, y);
        if (under >= 0) {
            TShapeButton* b = m_buttons[std::size_t(under)].get();
            if (b->Custom()) {
                if (auto* target = dynamic_cast<Window*>(b->Target()); target && b->Message())
                    target->PostMessage(b->Message());
                code = 0;
            } else {
                // The button index selects the command: 0 closes, 1 maximises or restores, 2
                // minimises or restores.
                static const int codes[4] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, 100};
                code = b->Index() < 4 ? codes[b->Index()] : 0;
            }
        }
        // Posted rather than sent, so the window closes after this handler has returned and not
        // while it is still using its members.
        if (code == HTCLOSE)
            m_window.PostMessage(WM_CLOSE);
        else if (code == HTMAXBUTTON)
            m_window.isMaximized() ? m_window.showNormal() : m_window.showMaximized();
        else if (code == HTMINBUTTON)
            m_window.isMinimized() ? m_window.showNormal() : m_window.showMinimized();
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

// ---- shared pieces ----

void PaintThemedClient(DC& dc, const QRect& client, const XThemeBase& theme,
                       BackgroundProvider* provider, QImage* cache) {
    // Half the width by half the height. The brushes are built for this quarter of the client and
    // tiled over the rest.
    const QRectF quarter(0, 0, client.width() / 2.0, client.height() / 2.0);
    if (provider) {
        // A provider may return no brush, and then the theme's own gradient is painted.
        if (auto brush = provider->BrushFor(quarter)) {
            gdip::Graphics g(dc);
            g.FillRectangle(*brush, QRectF(client));
            return;
        }
    }
    const gdip::ARGB c1 = SlotARGB(theme, kSlotBgCol1), c2 = SlotARGB(theme, kSlotBgCol2);
    if (cache) {
        // The two corner colours ride in the cached image's text keys.
        const QString key = QString::number(c1, 16) + QLatin1Char(':') + QString::number(c2, 16);
        // The cached image is reused only while the size and both colours match, so a theme change
        // or a resize renders it again.
        if (cache->size() != client.size() || cache->text(QStringLiteral("colours")) != key) {
            *cache =
                QImage(client.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            DC into(cache);
            // Calls itself once with neither provider nor cache, which leads straight to the
            // gradient code below. The rectangle is moved to the origin because the image starts
            // there.
            PaintThemedClient(into, QRect(QPoint(0, 0), client.size()), theme, nullptr, nullptr);
            cache->setText(QStringLiteral("colours"), key);
        }
        // Opaque: copied as it is, without blending.
        QPainter& p = dc.Painter();
        const auto mode = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(client.topLeft(), *cache);
        p.setCompositionMode(mode);
        return;
    }
    gdip::Graphics g(dc);
    // A unit diagonal scaled to the quarter: the far corners of the other diagonal get the
    // middle colour, as the platform's diagonal gradients give them.
    gdip::LinearGradientBrush brush(QRectF(0, 0, 1, 1), c1, c2,
                                    gdip::LinearGradientMode::ForwardDiagonal);
    brush.SetWrapMode(gdip::WrapMode::TileFlipX);
    gdip::Matrix m;
    // For a 400 by 300 client the unit square becomes 200 by 150. The minimum of 1 keeps the
    // matrix invertible when the client is empty.
    m.Scale(float(std::max(1.0, quarter.width())), float(std::max(1.0, quarter.height())));
    brush.SetTransform(m);
    g.FillRectangle(brush, QRectF(client));
}

// Hooks controls in two passes: template items that have an id, then direct children without one.
// The hooks are appended to out, whose owner decides how long the controls stay themed.
void SubstituteControls(Dialog& dialog, const QFont& editFont,
                        std::vector<std::unique_ptr<ControlHook>>& out) {
    const DialogTemplate* t = dialog.Template();
    if (!t)
        return;
    for (const ControlTemplate& item : t->controls) {
        if (item.id == -1)
            continue;
        QWidget* w = dialog.GetDlgItem(item.id);
        if (!w)
            continue;
        // A control that already has its themed hook is skipped, so a repeated call adds no second
        // one. A static is skipped if it has any hook at all.
        ControlHook* existing = ControlHook::Of(w);
        switch (item.atom) {
        case kAtomButton: {
            // Buttons that show an icon or bitmap keep their own drawing, since TBut1 draws only
            // text.
            if (dynamic_cast<TBut1*>(existing) || (ControlStyle(w) & (BS_ICON | BS_BITMAP)))
                break;
            auto b = std::make_unique<TBut1>(w);
            if (item.id == IDOK) {
                // The OK and Cancel buttons get fixed colours of their own, green and dull red
                // with black text, in place of the inherited ones.
                b->SetColorBySlot(kSlotDialogButtonBg, RGB(0, 255, 0));
                b->SetColorBySlot(kSlotDialogButtonPen, RGB(0, 0, 0));
            } else if (item.id == IDCANCEL) {
                b->SetColorBySlot(kSlotDialogButtonBg, RGB(200, 150, 150));
                b->SetColorBySlot(kSlotDialogButtonPen, RGB(0, 0, 0));
            }
            out.push_back(std::move(b));
            break;
        }
        case kAtomEdit:
            if (dynamic_cast<TEdit*>(existing))
                break;
            w->setFont(editFont);
            out.push_back(std::make_unique<TEdit>(w));
            break;
        case kAtomStatic:
            if (existing)
                break;
            out.push_back(std::make_unique<TStatic>(w));
            break;
        default:
            break;
        }
    }
    // Items with id -1, such as plain labels and group boxes, cannot be looked up by id and are
    // found here as child widgets.
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (ControlId(w) != -1 || ControlHook::Of(w))
            continue;
        // DLGC_STATIC limits this pass to controls that take no input.
        if (!(SendControlMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
            continue;
        const std::uint32_t style = ControlStyle(w);
        // The same low style bits mean different things for buttons and statics, so the control
        // class is checked along with them.
        if (ControlAtom(w) == kAtomButton && (style & BS_TYPEMASK) == BS_GROUPBOX)
            out.push_back(std::make_unique<TBut1>(w));
        else if ((style & SS_TYPEMASK) != SS_ICON || ControlAtom(w) != kAtomStatic)
            out.push_back(std::make_unique<TStatic>(w));
    }
}

// Does the checking that TBut1 took away from Qt, including clearing the other radios of a group.
// Returns false when the control is not a TBut1, and true for a plain push button, which has
// nothing to toggle.
bool ToggleThemedButton(Dialog& dialog, int id) {
    auto* button = dynamic_cast<TBut1*>(ControlHook::Of(dialog.GetDlgItem(id)));
    if (!button)
        return false;
    if (button->IsCheck()) {
        button->SetChecked(!button->Checked());
        return true;
    }
    if (!button->IsRadio())
        return true;
    if (button->Checked()) {
        button->SetChecked(1); // a click on a checked radio keeps it checked
        return true;
    }
    button->SetChecked(1);
    const DialogTemplate* t = dialog.Template();
    const int i = TemplateIndexOf(dialog, id);
    if (!t || i < 0)
        return true;
    auto clear = [&](std::size_t j) {
        const ControlTemplate& item = t->controls[j];
        // Skips items that cannot be looked up and any item sharing the clicked id, which would
        // clear the radio just set.
        if (item.id == -1 || item.id == id)
            return;
        auto* other = dynamic_cast<TBut1*>(ControlHook::Of(dialog.GetDlgItem(item.id)));
        if (other && other->IsRadio() && other->Checked())
            other->SetChecked(0);
    };
    // WS_GROUP marks the first item of a group. Walking back, the item is cleared before its flag
    // is tested, because the group's first item belongs to it. With A (group), B, C, D (group) and
    // a click on C, this clears B and A and stops.
    if (!(t->controls[std::size_t(i)].style & WS_GROUP))
        for (int j = i - 1; j >= 0; --j) {
            clear(std::size_t(j));
            if (t->controls[std::size_t(j)].style & WS_GROUP)
                break;
        }
    // Walking forward the flag is tested first, because an item with WS_GROUP already starts the
    // next group: in the same example D is left alone.
    for (std::size_t j = std::size_t(i) + 1; j < t->controls.size(); ++j) {
        if (t->controls[j].style & WS_GROUP)
            break;
        clear(j);
    }
    return true;
}

// ---- TD1 ----

TD1::TD1(int templateId, QWidget* parent)
    : Dialog(templateId, parent), XThemeBase(this, 14), m_caption(*this, *this) {
    EnableNonClient();
}

TD1::~TD1() {
    m_caption.StopAnimation();
    // The hooks are released while the caption, the dialog font and the child widgets still exist.
    m_substituted.clear();
}

bool TD1::OnInitDialog() {
    Dialog::OnInitDialog();
    // The data goes into the controls before they are hooked, because TBut1 copies the checked
    // state when it is constructed.
    UpdateData(false);
    CreateCaptionButtons();
    SubstituteControls(*this, DialogFont(), m_substituted);
    return true;
}

void TD1::CreateCaptionButtons() {
    m_caption.CreateCaptionButtons(1);
}

void TD1::OnOK() {
    m_caption.StopAnimation();
    Dialog::OnOK();
}

void TD1::OnCancel() {
    m_caption.StopAnimation();
    Dialog::OnCancel();
}

// Reads the theme's size, in tenths of a point, until one is found and then keeps that font: 95
// gives 9.5 points. While the slot has no value the shared font is returned and the slot is asked
// again on the next call.
const QFont& TD1::DialogFont() {
    int tenths = 0;
    if (!m_font && !(GetIntBySlot(kSlotDialogFontSize, tenths) & 0x8000))
        m_font = MakePointFont("Arial", tenths, 1000);
    return m_font ? *m_font : SharedDialogFont();
}

void TD1::PaintClient(DC& dc) {
    PaintThemedClient(dc, ClientRect(), *this, m_provider, &m_background);
}

LRESULT TD1::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<QRect*>(l);
        // Leaves a 2-pixel border and the caption height on top. With a caption of 20, a 300 by
        // 200 window gets a client of 296 by 178. The flag set next allows the title animation,
        // which needs this geometry.
        r->adjust(2, GetSystemMetrics(SM_CYCAPTION), -2, -2);
        m_frameComputed = true;
        return 0;
    }
    case WM_GETFONT:
        // The address is cast back to a QFont by ParentFont, so DialogFont must return a lasting
        // object and not a temporary.
        return LRESULT(&DialogFont());
    default: {
        LRESULT result = 0;
        if (m_caption.HandleDialogMessage(*this, m_frameComputed, msg, w, l, result))
            return result;
        break;
    }
    }
    return Dialog::WindowProc(msg, w, l);
}

void TD1::paintEvent(QPaintEvent* e) {
    Dialog::paintEvent(e);
    DC dc(this);
    // Moves the origin to the client area first, so that the clip and the painting can both use
    // client coordinates and leave the frame untouched.
    dc.Painter().translate(ClientOrigin());
    dc.Painter().setClipRect(ClientRect());
    PaintClient(dc);
}

void TD1::hideEvent(QHideEvent* e) {
    // A dialog that ends by any path stops its title; a later showing starts it again.
    m_caption.StopAnimation();
    Dialog::hideEvent(e);
}

} // namespace olbem
