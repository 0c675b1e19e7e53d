/*
 * Edits the looks of the one list whose view is bound here. BindList attaches a view, Refresh
 * copies the list's state into the controls and swatches, and clicks, spin steps and dropped
 * colours go back as messages through Send. The list is looked up from Bound() each time it is
 * needed, so no list pointer outlives the binding. A view being replaced or released is told by
 * message while it is still bound, and ReleaseTarget is the silent way out for a view that is
 * going away.
 */
#include "workstation/views/ListVisuals.h"

#include <QSpinBox>

#include "charting/FontDef.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Messages.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TList.h"

namespace olbem {

namespace pg = platform::gui;

// Each pair ties a swatch control to the command code that OnColourDropped sends when a colour
// lands on it.
ListVisuals::ListVisuals()
    : VisualsWindow(res::IDD_LIST_VISUALS, ListVisualsHandles(),
                    {{res::IDC_LIST_VISUALS_MONO_BACK, res::ID_MAIN_LIST_MONOCOLORS_BG1},
                     {res::IDC_LIST_VISUALS_MONO_BACK_2, res::CmdVisualsMonoBackground2},
                     {res::IDC_LIST_VISUALS_PEN, res::ID_MAIN_LIST_MONOCOLORS_FG},
                     {res::IDC_LIST_VISUALS_LINE, res::ID_MAIN_LIST_LINECOLOR},
                     {res::IDC_LIST_VISUALS_COLUMN_EVEN, res::ID_MAIN_LIST_COLCOLORS_EVEN},
                     {res::IDC_LIST_VISUALS_COLUMN_ODD, res::ID_MAIN_LIST_COLCOLORS_ODD}}) {}

bool ListVisuals::OnInitDialog() {
    VisualsWindow::OnInitDialog();
    if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(res::IDC_LIST_VISUALS_SPIN))) {
        // The range 0 to 10 around the starting position 5 leaves five steps in either direction.
        // The value is set before the signal is connected, so setting it up sends no font command.
        spin->setRange(0, 10);
        spin->setValue(m_spinPosition);
        connect(spin, &QSpinBox::valueChanged, this, [this](int value) {
            // Refresh moves the spin back to the middle by program; that must not change the
            // list's font, so such changes stop here.
            if (m_refreshing || Bound() == nullptr || value == m_spinPosition)
                return;
            const std::uint32_t command =
                value > m_spinPosition ? res::ID_FONT_FONTBIGGER : res::ID_FONT_FONTSMALLER;
            // Stored before the command goes out, so anything the command sets off already
            // compares with the new position. Going from 5 to 6 sends the bigger command, and from
            // 6 back to 5 the smaller one.
            m_spinPosition = value;
            Send(platform::gui::WM_COMMAND, command, 0);
        });
    }
    return true;
}

// Null while no view is bound; the methods here test for that before they use the list.
TList* ListVisuals::List() const {
    VisualsTarget* view = Bound();
    return view != nullptr ? &view->TargetList() : nullptr;
}

void ListVisuals::BindList(VisualsTarget* view) {
    Create();
    // The view bound before drops its marker, also when it is bound again.
    if (Bound() != nullptr)
        Send(res::WmListVisuals, 0, 0);
    // Rebinding comes after the release message, which has to go out while the old view is still
    // the bound one.
    Bind(view);
    Refresh();
}

bool ListVisuals::ReleaseTarget(VisualsTarget* view) {
    // The null test matters: with nothing bound, Bound() is null too and would compare equal to a
    // null view.
    if (view == nullptr || Bound() != view)
        return false;
    Bind(nullptr);
    Refresh();
    return true;
}

// Shared end of OK and Cancel. The window is hidden, and the release message precedes the
// unbinding because Send needs the bound view.
void ListVisuals::Release() {
    if (Bound() != nullptr)
        Send(res::WmListVisuals, 0, 0);
    Bind(nullptr);
    Refresh();
    hide();
}

// Gathers the state from the list's visuals, from the list itself and from replies to
// WmListVisuals. Without a list the controls are disabled and keep their last values, but the
// swatches still repaint.
void ListVisuals::Refresh() {
    TList* list = List();
    EnableControls(list != nullptr);
    if (list != nullptr) {
        TListVisuals v;
        list->GetVisuals(v);
        CheckDlgButton(res::IDC_LIST_VISUALS_MONO, v.ownColors ? 1 : 0);
        CheckDlgButton(res::IDC_LIST_VISUALS_SHOW_VERT, v.verticalLines ? 1 : 0);
        CheckDlgButton(res::IDC_LIST_VISUALS_SHOW_LINE, v.horizontalLines ? 1 : 0);
        CheckDlgButton(res::IDC_LIST_VISUALS_HEADER_FIXED, list->IsHeaderOwnFont() ? 1 : 0);
        // Adding i to the even command has to give the odd one, so the two ids must stay adjacent.
        // The replies are kept because SwatchColour takes these two colours from m_columnColour.
        for (int i = 0; i < 2; ++i)
            m_columnColour[i] = static_cast<std::uint32_t>(
                Send(res::WmListVisuals, res::ID_MAIN_LIST_COLCOLORS_EVEN + i, 0));
        CheckDlgButton(res::IDC_LIST_VISUALS_FIXED,
                       Send(res::WmListVisuals, res::ID_COND_FIX, 0) != 0 ? 1 : 0);
        CheckDlgButton(res::IDC_LIST_VISUALS_BACKGROUND,
                       Send(res::WmListVisuals, res::ID_MAIN_SETBG, 0) != 0 ? 1 : 0);
        SetDlgItemText(res::IDC_LIST_VISUALS_FONT_NAME, list->font().family().toStdString());
        m_refreshing = true;
        // Back to the middle, so that five steps either way are free again. The field is set
        // before the control, and the flag covers the signal that setValue raises.
        m_spinPosition = 5;
        if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(res::IDC_LIST_VISUALS_SPIN)))
            spin->setValue(m_spinPosition);
        m_refreshing = false;
    }
    RepaintSwatches();
}

// Returns false and leaves the colour untouched when no list is bound or the control is no swatch
// of this window.
bool ListVisuals::SwatchColour(int control, std::uint32_t& colour) const {
    TList* list = List();
    if (list == nullptr)
        return false;
    TListVisuals v;
    list->GetVisuals(v);
    switch (control) {
    case res::IDC_LIST_VISUALS_COLUMN_EVEN:
    case res::IDC_LIST_VISUALS_COLUMN_ODD:
        // The even control gives index 0 and the odd one index 1, so these control ids must be
        // consecutive as well.
        colour = m_columnColour[control - res::IDC_LIST_VISUALS_COLUMN_EVEN];
        return true;
    case res::IDC_LIST_VISUALS_MONO_BACK:
        colour = v.background;
        return true;
    case res::IDC_LIST_VISUALS_MONO_BACK_2:
        colour = v.background2;
        return true;
    case res::IDC_LIST_VISUALS_PEN:
        colour = v.text;
        return true;
    case res::IDC_LIST_VISUALS_LINE:
        colour = v.grid;
        return true;
    default:
        return false;
    }
}

void ListVisuals::ChooseFont() {
    TList* list = List();
    if (list == nullptr)
        return;
    const std::optional<QFont> chosen = platform::gui::ChooseFont(list->font(), this);
    if (!chosen)
        return;
    vantrel::LogFont font;
    // A font set in points reports no positive pixel size, so its points are converted at 72 to
    // the inch. Adding 36, half the divisor, rounds to nearest: 11 points at 96 dpi give (1056 +
    // 36) / 72 = 15.
    const int pixels =
        chosen->pixelSize() > 0
            ? chosen->pixelSize()
            : (chosen->pointSize() * (logicalDpiY() > 0 ? logicalDpiY() : 96) + 36) / 72;
    // A negative height follows the LOGFONT convention: it measures the characters, not the whole
    // cell.
    font.height = -pixels;
    font.weight = chosen->bold() ? 700 : 400;
    font.italic = chosen->italic() ? 1 : 0;
    font.underline = chosen->underline() ? 1 : 0;
    font.strikeOut = chosen->strikeOut() ? 1 : 0;
    font.faceName = chosen->family().toStdString().substr(0, vantrel::LogFont::kMaxFaceChars);
    // The message carries the address of a local, so the receiver must take what it needs before
    // Send returns.
    Send(res::WmSetVisualAttribute, 0x800800, reinterpret_cast<pg::LPARAM>(&font));
    // Looked up again because handling the message may have changed the binding; the name shown is
    // that of the font the list now has.
    if (TList* now = List())
        SetDlgItemText(res::IDC_LIST_VISUALS_FONT_NAME, now->font().family().toStdString());
}

// Handles clicks on this window's own controls and returns 0 for them; other messages, and clicks
// with no case here, go to the base.
pg::LRESULT ListVisuals::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (!Clicked(msg, w))
        return VisualsWindow::WindowProc(msg, w, l);
    const int id = int(w & 0xFFFF);
    switch (id) {
    // The palette opens even when no view is bound, since this comes before the Bound() test.
    case res::IDC_LIST_VISUALS_COLUMN_EVEN:
    case res::IDC_LIST_VISUALS_COLUMN_ODD:
    case res::IDC_LIST_VISUALS_MONO_BACK:
    case res::IDC_LIST_VISUALS_PEN:
    case res::IDC_LIST_VISUALS_LINE:
        ShowColourPalette();
        return 0;
    default:
        break;
    }
    if (Bound() == nullptr)
        return VisualsWindow::WindowProc(msg, w, l);
    static constexpr std::pair<int, std::uint32_t> checks[] = {
        {res::IDC_LIST_VISUALS_MONO, res::ID_MAIN_LIST_MONO},
        {res::IDC_LIST_VISUALS_SHOW_LINE, res::ID_MAIN_LIST_SHOWLINE},
        {res::IDC_LIST_VISUALS_SHOW_VERT, res::ID_MAIN_LIST_SHOWVERT},
        {res::IDC_LIST_VISUALS_FIXED, res::ID_COND_FIX},
        {res::IDC_LIST_VISUALS_HEADER_FIXED, res::ID_LIST_FONT_FIXEDHEADER},
        {res::IDC_LIST_VISUALS_BACKGROUND, res::ID_MAIN_SETBG}};
    for (auto [control, command] : checks)
        if (id == control) {
            Send(platform::gui::WM_COMMAND, command, 0);
            // Reads the state back, so the boxes show what the list took up and not merely what
            // was clicked.
            Refresh();
            return 0;
        }
    if (id == res::IDC_LIST_VISUALS_FONT) {
        ChooseFont();
        return 0;
    }
    return VisualsWindow::WindowProc(msg, w, l);
}

void ListVisuals::OnColourDropped(const Swatch& swatch, std::uint32_t colour) {
    Send(res::WmSetVisualAttribute, pg::WPARAM(swatch.code) * 256, pg::LPARAM(colour));
    // No Refresh follows a drop, so the kept column colour is updated here for SwatchColour to
    // find.
    if (swatch.control == res::IDC_LIST_VISUALS_COLUMN_EVEN ||
        swatch.control == res::IDC_LIST_VISUALS_COLUMN_ODD)
        m_columnColour[swatch.control - res::IDC_LIST_VISUALS_COLUMN_EVEN] = colour;
}

HandleDrag ListVisuals::DragData(const DragHandle& handle) {
    // "Drag Visuals" carries the list's looks through the program-wide copy.
    if (handle.control == res::IDC_LIST_VISUALS_DRAG_VISUALS)
        if (TList* list = List())
            list->CopyVisualsToGlobal();
    return HandlePayload(handle, 0, 0);
}

} // namespace olbem
