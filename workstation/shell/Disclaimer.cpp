#include "workstation/shell/Disclaimer.h"

#include <QScreen>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/gui/Messages.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TControls.h"

namespace olbem {

namespace {
Panel::Runner g_runner;
} // namespace

Panel::Panel(int versionNumber, QWidget* parent)
    : TD1(res::IDD_PANEL, parent), m_versionNumber(versionNumber) {
    // A plain grey caption bar: the caption text shows only in the window lists.
    SetAnimatedTitle(1);
}

bool Panel::OnInitDialog() {
    SetIntBySlot(kSlotDialogFontSize, 90);
    TD1::OnInitDialog();
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", m_versionNumber / 100.0);
    SetWindowText(GetWindowText() + " " + number);
    // It opens before any other window: in the middle of the screen, also where no window
    // manager places it.
    if (!parentWidget())
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() -
                 QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    return true;
}

platform::gui::LRESULT Panel::WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                         platform::gui::LPARAM l) {
    // Never the shimmer: the grey band stays without its title.
    if (msg == platform::gui::WM_NCPAINT) {
        PaintNonClient(false);
        return 0;
    }
    return TD1::WindowProc(msg, w, l);
}

int Panel::Run() {
    if (g_runner) {
        if (!Create())
            return -1;
        return g_runner(*this);
    }
    return DoModal();
}

void Panel::SetRunner(Runner runner) {
    g_runner = std::move(runner);
}
bool Panel::HasRunner() {
    return bool(g_runner);
}

} // namespace olbem
