#pragma once

#include <cstdint>

#include <QPoint>

class QWidget;

// Message numbers and codes kept from the platform's window services, so that the
// subsystems' own numbers (WM_USER and up) and their handlers read as they were designed.
namespace platform::gui {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_SETFONT = 0x0030;
constexpr std::uint32_t WM_GETFONT = 0x0031;
constexpr std::uint32_t WM_COMMAND = 0x0111;
// wParam the handle of the window the user pointed at, lParam the screen point (-1, -1 from
// the keyboard). Unhandled, it goes on to the parent window.
constexpr std::uint32_t WM_CONTEXTMENU = 0x007B;
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_USER = 0x0400;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_GETDLGCODE = 0x0087;
constexpr std::uint32_t WM_DRAWITEM = 0x002B;
constexpr std::uint32_t WM_NCCALCSIZE = 0x0083;
constexpr std::uint32_t WM_NCHITTEST = 0x0084;
constexpr std::uint32_t WM_NCPAINT = 0x0085;
constexpr std::uint32_t WM_NCACTIVATE = 0x0086;
constexpr std::uint32_t WM_NCMOUSEMOVE = 0x00A0;
constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr std::uint32_t WM_NCLBUTTONUP = 0x00A2;
constexpr std::uint32_t WM_NCRBUTTONDOWN = 0x00A4;
constexpr std::uint32_t WM_NCRBUTTONUP = 0x00A5;
constexpr std::uint32_t WM_NCMOUSEHOVER = 0x02A0;
constexpr std::uint32_t WM_NCMOUSELEAVE = 0x02A2;
constexpr std::uint32_t WM_CTLCOLOR = 0x0019; // reflected to the control, any kind
constexpr std::uint32_t DM_REPOSITION = WM_USER + 2;
constexpr std::uint32_t BM_GETCHECK = 0x00F0;
constexpr std::uint32_t BM_SETCHECK = 0x00F1;

// Hit-test codes.
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
constexpr int HTCLOSE = 20;
constexpr int HTSYSMENU = 3;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;

// MDI: sent to the child losing (wParam its handle) and the one gaining the activation
// (lParam its handle); 0 for none.
constexpr std::uint32_t WM_MDIACTIVATE = 0x0222;

// Show commands and window placement flags.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr std::uint32_t WPF_SETMINPOSITION = 0x0001;

constexpr int SM_CXFRAME = 32; // sizing border width

// WM_GETDLGCODE answers.
constexpr int DLGC_WANTARROWS = 0x0001;
constexpr int DLGC_RADIOBUTTON = 0x0040;
constexpr int DLGC_HASSETSEL = 0x0008;
constexpr int DLGC_WANTCHARS = 0x0080;
constexpr int DLGC_STATIC = 0x0100;
constexpr int DLGC_BUTTON = 0x2000;

// Owner-draw item states and actions.
constexpr std::uint32_t ODS_SELECTED = 0x0001;
constexpr std::uint32_t ODA_DRAWENTIRE = 0x0001;
constexpr std::uint32_t ODA_SELECT = 0x0002;

// Non-client mouse tracking.
constexpr std::uint32_t TME_HOVER = 0x1;
constexpr std::uint32_t TME_LEAVE = 0x2;
constexpr std::uint32_t TME_NONCLIENT = 0x10;
constexpr std::uint32_t HOVER_DEFAULT = 0xFFFFFFFF;

// System metrics.
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYMENU = 15;
constexpr int SM_CYFRAME = 33;
int GetSystemMetrics(int index);

// Mouse positions travel as the platform packs them: x in the low 16 bits, y in the next,
// each signed.
constexpr LPARAM MakePointParam(int x, int y) {
    return LPARAM(std::uint32_t(std::uint16_t(std::int16_t(x))) |
                  (std::uint32_t(std::uint16_t(std::int16_t(y))) << 16));
}
constexpr int PointParamX(LPARAM l) {
    return std::int16_t(std::uint16_t(std::uint32_t(l) & 0xFFFF));
}
constexpr int PointParamY(LPARAM l) {
    return std::int16_t(std::uint16_t((std::uint32_t(l) >> 16) & 0xFFFF));
}

// Where a context menu asked for by WM_CONTEXTMENU opens: its point, or for the keyboard's
// (-1, -1) the window's top left corner a little inside.
QPoint ContextMenuPoint(const QWidget* window, LPARAM lParam);

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Message box type bits: buttons in the low four, the icon in the next four.
constexpr std::uint32_t MB_OK = 0x0;
constexpr std::uint32_t MB_OKCANCEL = 0x1;
constexpr std::uint32_t MB_YESNO = 0x4;
constexpr std::uint32_t MB_TYPEMASK = 0xF;
constexpr std::uint32_t MB_ICONHAND = 0x10;
constexpr std::uint32_t MB_ICONQUESTION = 0x20;
constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr std::uint32_t MB_ICONASTERISK = 0x40;
constexpr std::uint32_t MB_ICONMASK = 0xF0;

// Combo box notification: the user chose another entry.
constexpr std::uint32_t CBN_SELCHANGE = 1;

// Menu item flags (the platform's MF_ values).
constexpr std::uint32_t MF_ENABLED = 0x0000;
constexpr std::uint32_t MF_GRAYED = 0x0001;
constexpr std::uint32_t MF_DISABLED = 0x0002;
constexpr std::uint32_t MF_CHECKED = 0x0008;
constexpr std::uint32_t MF_POPUP = 0x0010;
constexpr std::uint32_t MF_HILITE = 0x0080;
constexpr std::uint32_t MF_OWNERDRAW = 0x0100;
constexpr std::uint32_t MF_SEPARATOR = 0x0800;
constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
constexpr std::uint32_t MF_BYPOSITION = 0x0400;

// Window style bits that dialog templates carry.
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;

// Button styles: the low four bits are the type.
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t BS_CHECKBOX = 0x2;
constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
constexpr std::uint32_t BS_3STATE = 0x5;
constexpr std::uint32_t BS_AUTO3STATE = 0x6;
constexpr std::uint32_t BS_GROUPBOX = 0x7;
constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
constexpr std::uint32_t BS_OWNERDRAW = 0xB;
constexpr std::uint32_t BS_TYPEMASK = 0xF;
constexpr std::uint32_t BS_LEFTTEXT = 0x20;
constexpr std::uint32_t BS_ICON = 0x40;
constexpr std::uint32_t BS_BITMAP = 0x80;
constexpr std::uint32_t BS_RIGHT = 0x200;

// Static styles.
constexpr std::uint32_t SS_CENTER = 0x1;
constexpr std::uint32_t SS_RIGHT = 0x2;
constexpr std::uint32_t SS_ICON = 0x3;
constexpr std::uint32_t SS_NOPREFIX = 0x80;
constexpr std::uint32_t SS_NOTIFY = 0x100;
constexpr std::uint32_t SS_TYPEMASK = 0x1F;

// Edit styles.
constexpr std::uint32_t ES_CENTER = 0x1;
constexpr std::uint32_t ES_RIGHT = 0x2;
constexpr std::uint32_t ES_MULTILINE = 0x4;
constexpr std::uint32_t ES_PASSWORD = 0x20;
constexpr std::uint32_t ES_READONLY = 0x800;

// Class atoms of the predefined control classes in dialog templates.
constexpr std::uint16_t kAtomButton = 0x0080;
constexpr std::uint16_t kAtomEdit = 0x0081;
constexpr std::uint16_t kAtomStatic = 0x0082;
constexpr std::uint16_t kAtomListBox = 0x0083;
constexpr std::uint16_t kAtomScrollBar = 0x0084;
constexpr std::uint16_t kAtomComboBox = 0x0085;

} // namespace platform::gui
