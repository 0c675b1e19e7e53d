/*
 * Gives an MDI child a frame it draws itself: a themed border, a gradient caption with buttons, a
 * tool bar that can be hidden, and moving and sizing by hit codes. WindowProc handles the
 * non-client messages, then commands, then the program's own messages, and leaves the rest to the
 * base. PaintNonClient places the buttons and stores their rectangles, on which hit testing, hot
 * and pressed redraws and tooltips rely until the next paint. Workspace messages hide and show the
 * frame and restore its activation. CChildFrame adds pinning to the bottom of the area and
 * dragging the document out by the caption.
 */
#include "workstation/toolkit/TMDIChildWnd.h"

#include <QFont>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include "platform/core/Archive.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DC.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Gdip.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/ToolkitServices.h"

namespace olbem {

using namespace platform::gui;

namespace {
// Keys into the frame's theme. The constructor gives defaults for the colours and sizes, except
// kRibbonBg. With kTitleSens at 0 the caption gradient runs horizontally, with any other value
// vertically.
enum Slot {
    kActiveFg = 8,
    kInactiveFg = 9,
    kActiveBg = 10,
    kInactiveBg = 11,
    kTextActive = 12,
    kTextInactive = 13,
    kRibbonBg = 23,
    kTitleSens = 2000,
    kTitlePix = 2001,
    kBorderPix = 2002,
};

// Also serves as the gap kept between the title and the leftmost caption button.
constexpr int kTitleLeft = 30;
constexpr int kIconLeft = 10;

// COLORREF keeps red in the low byte, so Rgb(255, 200, 200) is 0xC8C8FF.
constexpr COLORREF Rgb(int r, int g, int b) {
    return COLORREF(r | (g << 8) | (b << 16));
}

// Without installed services the workspace counts as 0, so a frame can be made before or without
// them.
int CurrentWorkspace() {
    ToolkitServices* s = GetToolkitServices();
    return s ? s->CurrentWorkspace() : 0;
}

// Answers 0 when no services are installed, which a caller cannot tell from a main window that
// answered 0.
LRESULT ToMainWindow(std::uint32_t msg, WPARAM w, LPARAM l) {
    ToolkitServices* s = GetToolkitServices();
    return s ? s->SendToMainWindow(msg, w, l) : 0;
}

QPoint PointOf(LPARAM l) {
    return QPoint(PointParamX(l), PointParamY(l));
}

// A range test: it relies on the eight edge and corner codes lying together, with HTLEFT first and
// HTBOTTOMRIGHT last.
bool IsSizingCode(int code) {
    return code >= HTLEFT && code <= HTBOTTOMRIGHT;
}
} // namespace

// The workspace rules start from the workspace that is current when the frame is made. The caption
// buttons and the tool bar wait for the first showEvent.
TMDIChildWnd::TMDIChildWnd(QWidget* parent)
    : MDIChildWnd(parent), XThemeBase(this, 2), m_workspaces(CurrentWorkspace()) {
    SetDefaultColor(kTextActive, Rgb(0, 0, 0));
    SetDefaultColor(kTextInactive, Rgb(0, 0, 0));
    SetDefaultColor(kActiveFg, Rgb(255, 200, 200));
    SetDefaultColor(kActiveBg, Rgb(255, 200, 200));
    SetDefaultColor(kInactiveFg, Rgb(200, 200, 200));
    SetDefaultColor(kInactiveBg, Rgb(200, 200, 200));
    SetDefaultInt(kTitlePix, 20);
    SetDefaultInt(kBorderPix, 4);
    SetDefaultInt(kTitleSens, 0);
    // Each frame takes the language's direction when it is made; the area's own direction
    // does not reach children made before a switch.
    setLayoutDirection(Resources::CurrentLayoutDirection());
    EnableNonClient();
    // The workspace items of the system menu grey and check by the frame's own rules; run
    // through the command chain they do what the menu's message does.
    AddUpdateRange(res::CmdWorkspace0, res::CmdOneWorkspace, [this](platform::gui::CmdUI& ui) {
        // When the rules do not know the id, the item keeps the state it came with.
        WorkspaceRules::Update state;
        if (m_workspaces.UpdateCommand(ui.m_nID, state)) {
            ui.Enable(state.enabled);
            ui.SetCheck(state.checked ? 1 : 0);
        }
    });
    AddCommandRange(res::CmdWorkspace0, res::CmdOneWorkspace, [this](std::uint32_t id) {
        // The rules report a needed hide through the flag, and it counts only when they also
        // accept the command. The WM_COMMAND case of WindowProc repeats this logic, so change both
        // together.
        bool hide = false;
        if (m_workspaces.OnCommand(id, CurrentWorkspace(), hide) && hide)
            LeaveWorkspace();
    });
}

// A frame that was handed to the theme editor reports its end with the same XThemeBase pointer and
// a zero LPARAM, where the opening message carries the frame itself. The editor side can so tell
// the two apart.
TMDIChildWnd::~TMDIChildWnd() {
    if (m_flags & kEditedByThemeEditor)
        ToMainWindow(res::WmOpenThemeEditor, WPARAM(static_cast<XThemeBase*>(this)), 0);
}

// Stores edges, with right and bottom one past the last pixel. QRect::right() is one less: left 10
// and width 100 write 110, where right() gives 109. The normal position is used, so a maximised or
// minimised frame saves the rectangle it restores to.
void TMDIChildWnd::WriteFrameRect(platform::Archive& ar) const {
    const QRect normal = GetWindowPlacement().normalPosition;
    ar.WriteLong(normal.left());
    ar.WriteLong(normal.top());
    ar.WriteLong(normal.left() + normal.width());
    ar.WriteLong(normal.top() + normal.height());
}

// Reads the four edges in the order WriteFrameRect wrote them. All four are taken from the archive
// before the check, and the result holds edges, not a width and height.
std::array<int, 4> TMDIChildWnd::ReadFrameRect(platform::Archive& ar, const char* what) {
    std::array<int, 4> rect{};
    for (int& v : rect)
        v = ar.ReadLong();
    platform::Archive::CheckScreenRect(rect[0], rect[1], rect[2], rect[3], what);
    return rect;
}

// An icon id of 0 means no icon. The document type doubles as the caption while the document has
// no title.
void TMDIChildWnd::SetTemplateInfo(int iconId, std::string documentType) {
    m_iconId = iconId;
    m_documentType = std::move(documentType);
    RedrawNonClient();
}

// The first test on the active sub-window matters: with nothing active, a frame that has no
// sub-window would otherwise compare null with null and pass as active.
bool TMDIChildWnd::IsActiveChild() const {
    MDIFrameWnd* f = GetMDIFrame();
    return f && f->MdiArea()->activeSubWindow() && f->MdiArea()->activeSubWindow() == SubWindow();
}

Document* TMDIChildWnd::ActiveDocument() const {
    View* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

std::string TMDIChildWnd::CaptionTitle() const {
    const Document* doc = ActiveDocument();
    std::string t = doc ? doc->GetTitle() : GetWindowText();
    // A new document has no title until its view names it: its kind shows meanwhile.
    if (t.empty())
        return m_documentType;
    // Cuts at the last dot: "a.b.txt" shows as "a.b". A title that is nothing but an extension,
    // such as ".txt", becomes empty, and the painter then draws neither title nor icon.
    const std::size_t dot = t.rfind('.');
    return dot == std::string::npos ? t : t.substr(0, dot);
}

TShapeButton* TMDIChildWnd::CaptionButton(int i) const {
    return i >= 0 && i < CaptionButtonCount() ? m_buttons[std::size_t(i)].get() : nullptr;
}

// Gives a null rectangle for a button that the last paint did not place, for instance one left out
// while minimised or added since. Callers test for that.
QRect TMDIChildWnd::CaptionButtonRect(int i) const {
    return i >= 0 && std::size_t(i) < m_rects.size() ? m_rects[std::size_t(i)] : QRect();
}

// Takes screen coordinates and answers from the rectangles of the last paint, -1 when no button is
// hit.
int TMDIChildWnd::CaptionButtonAt(QPoint screen) const {
    const QPoint p = mapFromGlobal(screen);
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        if (!m_rects[i].isNull() && m_rects[i].contains(p))
            return int(i);
    return -1;
}

void TMDIChildWnd::LeaveWorkspace() {
    // The activation must be noted before hiding, since a hidden frame may lose it. The
    // WmWorkspace message reads it to decide whether to activate the frame again.
    m_workspaces.SetWasActive(IsActiveChild());
    ShowChild(false);
}

// ---- creation ----

void TMDIChildWnd::showEvent(QShowEvent* e) {
    MDIChildWnd::showEvent(e);
    // Show events come again each time the frame reappears, for instance after a workspace switch.
    // The flag keeps the buttons and bars from being rebuilt then.
    if (!m_created) {
        m_created = true;
        CreateCaptionButtons();
    }
}

// Builds the standard buttons and a fresh tool bar. Clearing the list also destroys buttons added
// by WmAddCaptionButton, and the old rebar goes before m_toolBar is overwritten because it owns
// the old tool bar.
void TMDIChildWnd::CreateCaptionButtons() {
    if (!m_tooltip) {
        m_tooltip = std::make_unique<TTooltip>();
        m_tooltip->resize(100, 20);
    }
    m_buttons.clear();
    for (int i = 0; i < m_standardButtons; ++i) {
        auto b = std::make_unique<TShapeButton>();
        b->SetSize(kButtonWidth, kButtonHeight);
        b->SetIndex(i);
        b->SetShape(MakeStandardGlyph(i), QPoint(TShapeButton::kGlyphX, TShapeButton::kGlyphY));
        m_buttons.push_back(std::move(b));
    }

    delete m_reBar; // takes the tool bar with it
    m_toolBar = new XToolbar;
    m_toolBar->SetDlgCtrlID(int(kToolBarId));
    m_toolBar->SetOwner(this);
    m_toolBar->SetSizes(24, 24, 16, 15);
    if (const ToolBarTemplate* t = Resources::FindToolBar(res::IDR_MAINVIEW))
        m_toolBar->LoadToolBar(*t);
    m_toolBar->LoadButtonBitmaps(res::IDR_MAINVIEW);
    m_reBar = new TReBar(this);
    m_reBar->SetDlgCtrlID(int(kReBarId));
    // The mask drops the top byte, leaving the three colour bytes.
    m_reBar->SetBkColor(ToQColor(GetColor(kRibbonBg) & 0xFFFFFF));
    m_reBar->AddBar(m_toolBar, RBBS_NOGRIPPER);
    m_reBar->resize(m_reBar->width(), m_reBar->GetBarHeight());
    // Hidden before LayoutBars runs, so the view starts directly under the caption and the bar
    // waits for its toggle button or command.
    m_reBar->hide();

    // Missing services count as missing rights, so the theme button is hidden then too.
    ToolkitServices* s = GetToolkitServices();
    if (!s || !s->HasAdminRights())
        m_toolBar->HideButton(res::ID_FRAME_THEME);
    CustomizeBar();
    LayoutBars();
    RedrawNonClient();
}

// ---- the rebar ----

bool TMDIChildWnd::IsReBarShown() const {
    // isHidden() asks about the bar's own state. isVisible() would also be false while the frame
    // itself is hidden, and the layout would then lose the bar's height.
    return m_reBar && !m_reBar->isHidden();
}

void TMDIChildWnd::ShowReBar(bool show) {
    // Asking for the state the bar already has does nothing, so no layout is done for it.
    if (!m_reBar || show == IsReBarShown())
        return;
    m_reBar->setVisible(show);
    if (show)
        m_reBar->RecalcLayout(); // the tool bar lays itself out anew
    LayoutBars();
}

// Does nothing unless the frame is pinned. The queued form tests the pin when it runs, so
// unpinning in the meantime cancels it, and Qt drops the call if the frame is destroyed first.
void TMDIChildWnd::BackToBottom(bool queued) {
    auto lower = [this] {
        if (m_pinned && SubWindow())
            SubWindow()->lower();
    };
    if (!queued) {
        lower();
        return;
    }
    // The area raises the child it activates once the activation is announced.
    QMetaObject::invokeMethod(this, lower, Qt::QueuedConnection);
}

// Places the rebar under the caption and keeps the view clear of it through the contents margins.
// With a top inset of 20 and a bar 26 high, the view starts at 46.
void TMDIChildWnd::LayoutBars() {
    const QMargins m = NonClientInsets();
    int top = m.top();
    if (IsReBarShown()) {
        const int h = m_reBar->GetBarHeight();
        m_reBar->setGeometry(m.left(), m.top(), ClientRect().width(), h);
        top += h;
    }
    // The view lies in the client area, under the rebar when it shows.
    setContentsMargins(m.left(), top, m.right() + RightBarWidth(), m.bottom());
    AfterLayoutBars();
}

void TMDIChildWnd::resizeEvent(QResizeEvent* e) {
    MDIChildWnd::resizeEvent(e);
    LayoutBars();
}

void TMDIChildWnd::changeEvent(QEvent* e) {
    MDIChildWnd::changeEvent(e);
    if (e->type() != QEvent::LayoutDirectionChange)
        return;
    // The button rectangles of the last paint lie on the old side until the next paint.
    if (m_hot >= 0 || m_pressed >= 0)
        LeaveHot(m_hot);
    m_rects.clear();
    if (m_reBar) {
        // The bar is turned here by hand, and a shown one lays its buttons out again for the new
        // side.
        m_reBar->setLayoutDirection(layoutDirection());
        if (IsReBarShown())
            m_reBar->RecalcLayout();
    }
    RecalcNonClient();
    LayoutBars();
}

// ---- painting ----

void TMDIChildWnd::PaintNonClient(bool active) {
    // Draws border, caption band, buttons, icon and title in that order, each over the one before.
    // It also renews m_rects, so hit testing matches what is on the screen.
    auto dc = GetWindowDC();
    QPainter& p = dc->Painter();
    const int W = width(), H = height();
    int sens = 0;
    GetIntBySlot(kTitleSens, sens);
    const int band = IsIconic() ? m_caption - m_border : m_caption;
    std::uint32_t fg = 0, bg = 0;
    GetColorARGB(fg, active ? kActiveFg : kInactiveFg, 255);
    GetColorARGB(bg, active ? kActiveBg : kInactiveBg, 255);
    // Half the non-client top: the caption band is filled to 2c + 1 in both modes.
    int c = ClientOrigin().y() / 2;
    // A non-client top of 0 or 1 makes c zero, and a vertical gradient needs a rectangle with some
    // height.
    if (c == 0)
        c = H + 1;
    // Source mode replaces the old pixels instead of blending with them. Buttons, icon and text
    // need blending again, so the mode goes back afterwards.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    {
        gdip::Graphics g(*dc);
        if (m_border > 0) {
            // The pixels of the two outlines below (a 2b pen round the window, a 3 pixel pen
            // round it and one row lower) as four bands: stroking the window's outline costs
            // a rasterised path of the window's whole height at every paint.
            const QColor colour = gdip::ToQColor(fg);
            // A border of 4 gives 4 on all sides. A border of 1 gives 2 at the left and top but 1
            // at the right and bottom.
            const int near = std::max(m_border, 2), far = m_border;
            p.fillRect(QRect(0, 0, W, near), colour);
            p.fillRect(QRect(0, H - far, W, far), colour);
            p.fillRect(QRect(0, 0, near, H), colour);
            p.fillRect(QRect(W - far, 0, far, H), colour);
        } else {
            g.DrawRectangle(gdip::Pen(fg, 2.0f * m_border), QRectF(0, 0, W, H));
            g.DrawRectangle(gdip::Pen(fg, 3.0f), QRectF(0, 0, W, H + 1));
        }
        // The horizontal brush covers half the width and is mirrored beyond it. In a frame 600
        // wide the colour runs from bg at 0 to fg at 300 and back to bg at 600.
        gdip::LinearGradientBrush brush(
            sens == 0 ? QRectF(0, 0, W / 2.0, 1) : QRectF(0, 0, 1, c), bg, fg,
            sens == 0 ? gdip::LinearGradientMode::Horizontal : gdip::LinearGradientMode::Vertical);
        brush.SetWrapMode(gdip::WrapMode::TileFlipX);
        // The band goes over the outline, so the caption's ends show the gradient's colour.
        g.FillRectangle(brush, QRectF(0, 0, W, std::min(2 * c + 1, m_caption)));
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect::right() is the last pixel inside, hence the extra 1. With W = 400, a box at 30 that
    // is 16 wide ends at 45 and moves to 354, which again leaves 30 pixels to the edge.
    auto mirrored = [&](QRect r) {
        if (rtl)
            r.moveLeft(W - r.right() - 1);
        return r;
    };
    // Caption buttons from the right: at most three while minimised, whose first three
    // show their restore variant then.
    m_rects.assign(m_buttons.size(), QRect());
    const int shown = IsIconic() ? std::min<int>(3, int(m_buttons.size())) : int(m_buttons.size());
    const int top = (band - kButtonHeight) / 2;
    // Button 0 sits at the right end and each further one a step to its left.
    int left = W - GetSystemMetrics(SM_CXFRAME) - kButtonStep;
    int leftmost = W;
    for (int i = 0; i < shown; ++i, left -= kButtonStep) {
        const QRect r = mirrored(QRect(left, top, kButtonWidth, kButtonHeight));
        m_rects[std::size_t(i)] = r;
        // Kept unmirrored on purpose: the title rectangle is worked out from it left to right and
        // mirrored as a whole afterwards.
        leftmost = left;
        if (i < 3)
            m_buttons[std::size_t(i)]->SetVariant(IsIconic() ? 1 : 0);
        // Pressed wins over hot, since a pressed button is also the hot one.
        m_buttons[std::size_t(i)]->SetState(i == m_pressed ? 2 : i == m_hot ? 1 : 0);
        p.save();
        // The button draws itself at the origin, so the painter is moved to its place.
        p.translate(r.topLeft());
        m_buttons[std::size_t(i)]->Draw(*dc);
        p.restore();
    }

    const std::string title = CaptionTitle();
    if (title.empty())
        return;
    dc->SelectFont(QFont("Arial", 10));
    std::uint32_t text = 0;
    GetColorARGB(text, active ? kTextActive : kTextInactive, 255);
    // The theme answers ARGB with red in the third byte, while COLORREF has red in the lowest:
    // 0xFF102030 must become 0x302010.
    dc->SetTextColor(Rgb((text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF));
    dc->SetBkMode(TRANSPARENT);
    const int h = QFontMetrics(dc->GetFont()).height();
    const int textTop = (band - h) / 2;
    if (m_iconId != 0) {
        const QImage icon = Resources::LoadImage("ICON", m_iconId);
        if (!icon.isNull())
            p.drawImage(mirrored(QRect(kIconLeft, textTop, 16, 16)), icon);
    }
    // Clipped 30 pixels before the leftmost caption button.
    QRect r =
        mirrored(QRect(kTitleLeft, textTop, std::max(leftmost - kTitleLeft - kTitleLeft, 0), h));
    // With the leftmost button at 330 the title gets 330 - 30 - 30 = 270 pixels, from 30 to 300. A
    // frame too narrow for any text gets width 0, not a negative one.
    dc->DrawText(title, r, (rtl ? DT_RTLREADING : 0) | DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

// Redraws one button at once, without a full frame paint. States are 0 normal, 1 hot and 2
// pressed. The null test also covers an index of -1, before m_buttons is indexed.
void TMDIChildWnd::DrawCaptionButton(int index, int state) {
    const QRect r = CaptionButtonRect(index);
    if (r.isNull())
        return;
    m_buttons[std::size_t(index)]->SetState(state);
    auto dc = GetWindowDC();
    dc->Painter().translate(r.topLeft());
    m_buttons[std::size_t(index)]->Draw(*dc);
}

// Ends hot, pressed and tooltip state together. The button to redraw comes by value, so callers
// may pass m_hot even though it is reset first. Resetting m_tooltipButton lets the tip appear
// again on the next hover.
void TMDIChildWnd::LeaveHot(int shown) {
    m_hot = -1;
    m_pressed = -1;
    DrawCaptionButton(shown, 0);
    if (m_tooltip)
        m_tooltip->hide();
    m_tooltipButton = -1;
}

// ---- commands ----

bool TMDIChildWnd::OnCaptionCommand(std::uint32_t id) {
    // Posted, so the view acts after the current message is done. Without an active view the
    // command is dropped but still counts as handled.
    auto toView = [this](std::uint32_t msg, WPARAM w) {
        if (View* v = GetActiveView())
            v->PostMessage(msg, w, 0);
    };
    switch (id) {
    case res::ID_FRAME_THEME:
        // Set so that the destructor tells the main window when this frame goes away.
        m_flags |= kEditedByThemeEditor;
        ToMainWindow(res::WmOpenThemeEditor, WPARAM(static_cast<XThemeBase*>(this)), LPARAM(this));
        return true;
    case res::ID_MAINVIEW_COPY:
        toView(WM_COMMAND, res::ID_MAINVIEW_COPY);
        return true;
    case res::ID_MAINVIEW_VISUALS:
        toView(WM_COMMAND, res::ID_LIST_VISUALS);
        return true;
    case res::ID_BUTTON33178:
        toView(WM_COMMAND, res::ID_MAIN_SETBG);
        return true;
    case res::ID_MAINVIEW_INFO:
        toView(res::WmManage, 0);
        return true;
    case res::ID_MAINVIEW_HIDE:
        ShowReBar(false);
        return true;
    case res::ID_MAINVIEW_SHOW:
        if (!m_toolBar || !m_toolBar->isVisibleTo(this) || !IsReBarShown())
            ShowReBar(true);
        return true;
    default:
        return false;
    }
}

// Custom and added buttons post their own message to their target and need no hit code. The others
// act by code, and since these may change the window state or the bar, the non-client area is
// computed again at the end.
void TMDIChildWnd::OnButtonReleased(int code, int index) {
    if (TShapeButton* b = CaptionButton(index); b && (b->Custom() || index >= m_standardButtons)) {
        if (auto* target = dynamic_cast<Window*>(b->Target()); target && b->Message())
            target->PostMessage(b->Message());
        return;
    }
    switch (code) {
    case HTCLOSE:
        PostMessage(WM_CLOSE);
        break;
    case HTMAXBUTTON:
        ShowWindow(IsZoomed() ? SW_RESTORE : SW_SHOWMAXIMIZED);
        break;
    case HTMINBUTTON:
        ShowWindow(IsIconic() ? SW_RESTORE : SW_MINIMIZE);
        break;
    case kBarToggleCode:
        ShowReBar(!IsReBarShown());
        break;
    default:
        break;
    }
    RecalcNonClient();
}

// ---- moving and sizing by the frame ----

void TMDIChildWnd::TrackFrame(QPoint screen) {
    QMdiSubWindow* sub = SubWindow();
    if (!sub)
        return;
    // Every step starts from the geometry and pointer position saved at the press, not from the
    // last step. Hitting the minimum size therefore adds no drift: moving back brings the edge
    // under the pointer again.
    const QPoint d = screen - m_dragStart;
    QRect g = m_dragGeometry;
    const int minW = 3 * kButtonStep, minH = m_caption + 2 * m_border;
    switch (m_frameDrag) {
    case HTCAPTION:
        g.translate(d);
        break;
    default:
        // Only the dragged edge is held back, so the opposite one stays put. With caption 20 and
        // border 4, minH is 28: dragging the top of a frame whose bottom is 299 stops at 271.
        if (m_frameDrag == HTLEFT || m_frameDrag == HTTOPLEFT || m_frameDrag == HTBOTTOMLEFT)
            g.setLeft(std::min(g.left() + d.x(), g.right() - minW));
        if (m_frameDrag == HTRIGHT || m_frameDrag == HTTOPRIGHT || m_frameDrag == HTBOTTOMRIGHT)
            g.setRight(std::max(g.right() + d.x(), g.left() + minW));
        if (m_frameDrag == HTTOP || m_frameDrag == HTTOPLEFT || m_frameDrag == HTTOPRIGHT)
            g.setTop(std::min(g.top() + d.y(), g.bottom() - minH));
        if (m_frameDrag == HTBOTTOM || m_frameDrag == HTBOTTOMLEFT || m_frameDrag == HTBOTTOMRIGHT)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + minH));
    }
    sub->setGeometry(g);
}

// Turns a right button event over the frame into its non-client message and returns true when it
// did. The hit test goes through WindowProc, so it gives the corrected codes, and events in the
// client area stay ordinary mouse events.
bool TMDIChildWnd::SendRightButtonOnFrame(QMouseEvent* e, std::uint32_t ncMessage) {
    if (e->button() != Qt::RightButton || !HasNonClient())
        return false;
    const QPoint screen = e->globalPosition().toPoint();
    const int ht = int(WindowProc(WM_NCHITTEST, 0, MakePointParam(screen.x(), screen.y())));
    if (ht == HTCLIENT)
        return false;
    WindowProc(ncMessage, WPARAM(ht), MakePointParam(screen.x(), screen.y()));
    e->accept();
    return true;
}

void TMDIChildWnd::mousePressEvent(QMouseEvent* e) {
    if (!SendRightButtonOnFrame(e, WM_NCRBUTTONDOWN))
        MDIChildWnd::mousePressEvent(e);
}

void TMDIChildWnd::mouseMoveEvent(QMouseEvent* e) {
    if (m_frameDrag != 0 && (e->buttons() & Qt::LeftButton)) {
        TrackFrame(e->globalPosition().toPoint());
        e->accept();
        return;
    }
    MDIChildWnd::mouseMoveEvent(e);
}

void TMDIChildWnd::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && m_frameDrag != 0) {
        // Applies the release position too, as no move event need have come for it. The event
        // still goes on to the base, because SendRightButtonOnFrame turns a left button away.
        TrackFrame(e->globalPosition().toPoint());
        m_frameDrag = 0;
    }
    if (!SendRightButtonOnFrame(e, WM_NCRBUTTONUP))
        MDIChildWnd::mouseReleaseEvent(e);
}

// ---- messages ----

std::optional<LRESULT> TMDIChildWnd::OnProgramMessage(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == std::uint32_t(res::WmWorkspace)) {
        // The frame must be shown before it can be activated, and it is activated only if it was
        // active when it left.
        if (m_workspaces.ShowsOn(w)) {
            ShowChild(true);
            if (m_workspaces.WasActive())
                MDIActivate();
        } else {
            LeaveWorkspace();
        }
        return 1;
    }
    if (msg == std::uint32_t(res::WmWorkspaceState)) {
        // LPARAM points to the caller's string. WPARAM 0 writes the workspace state into it, any
        // other value reads it back.
        auto* state = reinterpret_cast<std::string*>(l);
        if (!state)
            return 0;
        if (w == 0)
            return m_workspaces.WriteState(*state) ? 1 : 0;
        m_workspaces.ReadState(*state, CurrentWorkspace());
        return 1;
    }
    if (msg == std::uint32_t(res::WmWorkspaceMenu)) {
        if (auto* menu = reinterpret_cast<Menu*>(l))
            WorkspaceRules::AppendMenu(*menu, GetToolkitServices());
        return 1;
    }
    if (msg == std::uint32_t(res::WmThemeRelayout)) {
        // The bar holds a copy of the theme colour, so a theme change has to hand it the new one.
        if (m_reBar)
            m_reBar->SetBkColor(ToQColor(GetColor(kRibbonBg) & 0xFFFFFF));
        RecalcNonClient();
        return 1;
    }
    if (msg == std::uint32_t(res::WmAddCaptionButton)) {
        // The frame owns the button from now on.
        if (auto* b = reinterpret_cast<TShapeButton*>(l)) {
            // The pointer must come from new and the sender must not delete it. Its index is at or
            // above m_standardButtons, so OnButtonReleased posts its message. It can be hit once
            // the next paint has given it a rectangle.
            m_buttons.emplace_back(b);
            RedrawNonClient();
        }
        return 1;
    }
    if (msg == std::uint32_t(res::WmForwardToView)) {
        View* v = GetActiveView();
        return v && IsChildVisible() ? v->SendMessage(msg, w, l) : 0;
    }
    return std::nullopt;
}

LRESULT TMDIChildWnd::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCALCSIZE: {
        // Each size calculation reads the theme again, so changed sizes take effect here, even
        // when no rectangle is passed. With 20 and 4, a window of 300 by 200 leaves a client area
        // of 292 by 176.
        GetIntBySlot(kTitlePix, m_caption);
        GetIntBySlot(kBorderPix, m_border);
        auto* r = reinterpret_cast<QRect*>(l);
        if (r)
            r->adjust(m_border, m_caption, -m_border, -m_border);
        return 0;
    }
    case WM_NCPAINT:
        PaintNonClient(IsActiveChild());
        LayoutBars();
        return 0;
    case WM_NCACTIVATE:
        RedrawNonClient();
        return 1;
    case WM_MDIACTIVATE:
        RedrawNonClient();
        return 0;
    case WM_NCHITTEST: {
        // The frame draws and tracks its own buttons, so the base's places for them count as plain
        // caption. Otherwise clicks there would miss the caption's dragging.
        const LRESULT code = MDIChildWnd::WindowProc(msg, w, l);
        return code == HTMAXBUTTON || code == HTMINBUTTON || code == HTCLOSE ? HTCAPTION : code;
    }
    case WM_NCMOUSEMOVE:
        // Tracking ends with each hover or leave message, so the next move has to ask for it
        // again.
        if (!m_tracking) {
            m_tracking = TrackMouseEvent(TME_HOVER | TME_LEAVE | TME_NONCLIENT, 500);
        }
        // Going straight from one button to its neighbour takes two moves: the first clears the
        // old button, the next lights the new one.
        if (m_hot < 0) {
            const int i = CaptionButtonAt(PointOf(l));
            if (i >= 0) {
                m_hot = i;
                DrawCaptionButton(i, 1);
            }
        } else if (CaptionButtonAt(PointOf(l)) != m_hot) {
            LeaveHot(m_hot);
        }
        return 0;
    case WM_NCMOUSEHOVER:
        m_tracking = false;
        // Shows the tip once per stay on a button, 16 pixels below the pointer so that it is not
        // covered.
        if (m_hot >= 0 && m_tooltipButton != m_hot && m_tooltip) {
            const QPoint at = PointOf(l);
            m_tooltip->Show(at.x(), at.y() + 16, m_buttons[std::size_t(m_hot)]->GetText());
            m_tooltipButton = m_hot;
        }
        return 0;
    case WM_NCMOUSELEAVE:
        m_tracking = false;
        if (m_hot >= 0)
            LeaveHot(m_hot);
        return 0;
    case WM_NCLBUTTONDOWN: {
        // Buttons come before dragging, because the hit code under them may be HTCAPTION. Such a
        // press neither moves nor activates the frame.
        const int under = CaptionButtonAt(PointOf(l));
        if (under >= 0) {
            m_hot = under;
            m_pressed = under;
            DrawCaptionButton(under, 2);
            return 0;
        }
        const int code = int(w);
        // A maximised frame can be neither moved nor sized this way, and a minimised one can be
        // moved but not sized.
        if ((code == HTCAPTION || IsSizingCode(code)) && SubWindow() && !IsZoomed() &&
            !(IsIconic() && code != HTCAPTION)) {
            m_frameDrag = code;
            m_dragStart = PointOf(l);
            m_dragGeometry = SubWindow()->geometry();
        }
        MDIActivate();
        return 0;
    }
    case WM_NCLBUTTONUP: {
        if (m_pressed < 0)
            return int(w) > kBarToggleCode ? LRESULT(w) : 0;
        // Copied first, since LeaveHot resets m_pressed. A release away from the pressed button
        // then cancels the click.
        const int pressed = m_pressed;
        LeaveHot(pressed);
        if (CaptionButtonAt(PointOf(l)) != pressed)
            return 0;
        // In button order: index 0 closes, 1 maximises, 2 minimises and 3 toggles the bar. Added
        // buttons lie outside the table and are passed code 0.
        static const int codes[kStandardButtons] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON,
                                                    kBarToggleCode};
        OnButtonReleased(pressed < m_standardButtons ? codes[pressed] : 0, pressed);
        return 0;
    }
    case WM_NCRBUTTONUP:
        if (int(w) == HTSYSMENU) {
            Menu menu;
            WorkspaceRules::AppendMenu(menu, GetToolkitServices());
            // An empty menu, as when no workspace items were added, is not popped up.
            if (menu.GetMenuItemCount() > 0)
                ShowPopupMenu(menu, PointOf(l), kPopupRightButton, this);
        }
        return 0;
    case WM_CLOSE:
        if (QMdiSubWindow* sub = SubWindow())
            sub->close();
        else
            close();
        return 0;
    case WM_COMMAND: {
        // The command id is the low 16 bits of WPARAM. Workspace commands are tried first, then
        // the caption's, and what neither takes goes on to the code after the switch.
        const std::uint32_t id = std::uint32_t(w & 0xFFFF);
        bool hide = false;
        if (m_workspaces.OnCommand(id, CurrentWorkspace(), hide)) {
            if (hide)
                LeaveWorkspace();
            return 1;
        }
        if (OnCaptionCommand(id))
            return 1;
        break;
    }
    default:
        break;
    }
    // An empty optional means the message was not handled. A result of 0 is a real answer and must
    // not reach the base.
    if (const std::optional<LRESULT> result = OnProgramMessage(msg, w, l))
        return *result;
    return MDIChildWnd::WindowProc(msg, w, l);
}

// ---- CChildFrame ----

LRESULT CChildFrame::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    // WPARAM sets or clears the pin, and a nonzero LPARAM also lowers the frame at once.
    if (msg == std::uint32_t(res::WmPinFrameBottom)) {
        SetPinned(w != 0);
        if (Pinned() && l != 0)
            BackToBottom(false);
        return 0;
    }
    if (msg == WM_NCLBUTTONDOWN) {
        const LRESULT r = TMDIChildWnd::WindowProc(msg, w, l);
        // The press has already raised the frame, so it is lowered at once, and again from the
        // queue.
        BackToBottom(false);
        BackToBottom(true); // after the activation the press may have caused
        return r;
    }
    if (msg == WM_MDIACTIVATE) {
        const LRESULT r = TMDIChildWnd::WindowProc(msg, w, l);
        // LPARAM names the child being activated, so a frame that is losing activation does not
        // move.
        if (LPARAM(Handle()) == l)
            BackToBottom(true);
        return r;
    }
    // Reached through SendRightButtonOnFrame. The drag offers a copy only, its result is kept in
    // m_lastDragEffect, and without a document nothing starts.
    if (msg == WM_NCRBUTTONDOWN && int(w) == HTCAPTION) {
        // The active document travels as its live id, never as a pointer.
        if (Document* doc = ActiveDocument()) {
            QMimeData* data =
                MakeDragData({{RegisterClipboardFormat("_MainDoc"), MainDocPayload(*doc)}});
            m_lastDragEffect = DoDragDrop(data, DROPEFFECT_COPY, this);
        }
        return 0;
    }
    if (msg == WM_CLOSE) {
        const Document* doc = ActiveDocument();
        ToolkitServices* s = GetToolkitServices();
        // An "Alert" frame on a system file is hidden instead of closed, so its document stays
        // open. Other frames close through the base class.
        if (doc && s && DocumentType() == "Alert" && s->IsSystemFile(doc->GetPathName())) {
            ShowChild(false);
            return 0;
        }
    }
    return TMDIChildWnd::WindowProc(msg, w, l);
}

} // namespace olbem
