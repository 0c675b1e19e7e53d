#include "workstation/toolkit/TMDIChildWnd.h"

#include <QFont>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include "platform/gui/DC.h"
#include "platform/gui/Gdip.h"
#include "platform/gui/Messages.h"
#include "workstation/toolkit/ToolkitServices.h"

namespace olbem {

using namespace platform::gui;

namespace {
enum Slot {
    kActiveFg = 8,
    kInactiveFg = 9,
    kActiveBg = 10,
    kInactiveBg = 11,
    kTextActive = 12,
    kTextInactive = 13,
    kTitleSens = 2000,
    kTitlePix = 2001,
    kBorderPix = 2002,
};

constexpr COLORREF Rgb(int r, int g, int b) {
    return COLORREF(r | (g << 8) | (b << 16));
}

int CurrentWorkspace() {
    ToolkitServices* s = GetToolkitServices();
    return s ? s->CurrentWorkspace() : 0;
}
} // namespace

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
    EnableNonClient();
}

TMDIChildWnd::~TMDIChildWnd() = default;

bool TMDIChildWnd::IsActiveChild() const {
    MDIFrameWnd* f = GetMDIFrame();
    return f && f->MdiArea()->activeSubWindow() && f->MdiArea()->activeSubWindow() == SubWindow();
}

std::string TMDIChildWnd::CaptionTitle() const {
    std::string t = GetWindowText();
    const std::size_t dot = t.rfind('.');
    return dot == std::string::npos ? t : t.substr(0, dot);
}

void TMDIChildWnd::LeaveWorkspace() {
    m_workspaces.SetWasActive(IsActiveChild());
    ShowChild(false);
}

void TMDIChildWnd::PaintNonClient(bool active) {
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
    if (c == 0)
        c = H + 1;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    {
        gdip::Graphics g(*dc);
        g.DrawRectangle(gdip::Pen(fg, 2.0f * m_border), QRectF(0, 0, W, H));
        g.DrawRectangle(gdip::Pen(fg, 3.0f), QRectF(0, 0, W, H + 1));
        gdip::LinearGradientBrush brush(
            sens == 0 ? QRectF(0, 0, W / 2.0, 1) : QRectF(0, 0, 1, c), bg, fg,
            sens == 0 ? gdip::LinearGradientMode::Horizontal : gdip::LinearGradientMode::Vertical);
        brush.SetWrapMode(gdip::WrapMode::TileFlipX);
        // The band goes over the outline, so the caption's ends show the gradient's colour.
        g.FillRectangle(brush, QRectF(0, 0, W, std::min(2 * c + 1, m_caption)));
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const std::string title = CaptionTitle();
    if (title.empty())
        return;
    dc->SelectFont(QFont("Arial", 10));
    std::uint32_t text = 0;
    GetColorARGB(text, active ? kTextActive : kTextInactive, 255);
    dc->SetTextColor(Rgb((text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF));
    dc->SetBkMode(TRANSPARENT);
    const int h = QFontMetrics(dc->GetFont()).height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Clipped 30 pixels before the caption buttons (four of them).
    const int buttonsLeft = W - GetSystemMetrics(SM_CXFRAME) - 27 * 4;
    QRect r(30, (band - h) / 2, std::max(buttonsLeft - 30 - 30, 0), h);
    if (rtl)
        r.moveLeft(W - r.right() - 1);
    dc->DrawText(title, r, (rtl ? DT_RTLREADING : 0) | DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

LRESULT TMDIChildWnd::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCALCSIZE: {
        GetIntBySlot(kTitlePix, m_caption);
        GetIntBySlot(kBorderPix, m_border);
        auto* r = reinterpret_cast<QRect*>(l);
        if (r)
            r->adjust(m_border, m_caption, -m_border, -m_border);
        return 0;
    }
    case WM_NCPAINT:
        PaintNonClient(IsActiveChild());
        return 0;
    case WM_NCACTIVATE:
        RedrawNonClient();
        return 1;
    case WM_MDIACTIVATE:
        RedrawNonClient();
        return 0;
    case WM_NCHITTEST: {
        const LRESULT code = MDIChildWnd::WindowProc(msg, w, l);
        return code == HTMAXBUTTON || code == HTMINBUTTON || code == HTCLOSE ? HTCAPTION : code;
    }
    case WM_COMMAND: {
        bool hide = false;
        if (m_workspaces.OnCommand(std::uint32_t(w & 0xFFFF), CurrentWorkspace(), hide)) {
            if (hide)
                LeaveWorkspace();
            return 1;
        }
        break;
    }
    default:
        break;
    }
    if (msg == std::uint32_t(res::WmWorkspace)) {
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
    return MDIChildWnd::WindowProc(msg, w, l);
}

void CChildFrame::BackToBottom(bool queued) {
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

LRESULT CChildFrame::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == std::uint32_t(res::WmPinFrameBottom)) {
        m_pinned = w != 0;
        if (m_pinned && l != 0)
            BackToBottom(false);
        return 0;
    }
    if (msg == WM_NCLBUTTONDOWN) {
        const LRESULT r = TMDIChildWnd::WindowProc(msg, w, l);
        BackToBottom(false);
        return r;
    }
    if (msg == WM_MDIACTIVATE) {
        const LRESULT r = TMDIChildWnd::WindowProc(msg, w, l);
        if (LPARAM(Handle()) == l)
            BackToBottom(true);
        return r;
    }
    return TMDIChildWnd::WindowProc(msg, w, l);
}

} // namespace olbem
