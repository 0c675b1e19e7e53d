/*
 * Builds the themed message box and the calls that show it. The constructor reduces the type bits
 * to one of three button layouts and an icon, and OnInitDialog then sizes the dialog to its text,
 * placing the buttons, the icon and the window from that size. OnOK and OnCancel translate the two
 * template buttons into the platform's answers, which DoModal hands back to the ThemedMessageBox
 * functions. Those functions differ just in the caption and the background they set before the box
 * runs.
 */
#include "workstation/toolkit/TMessage.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include "platform/core/Text.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/MessageBox.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/TControls.h"

namespace olbem {

using namespace platform::gui;

namespace {
// The half of a two-language text ("English|Arabic") for the current interface language.
std::string LanguageHalf(const std::string& text) {
    // A text without a bar serves both languages and comes back whole; with one, "No|لا" gives
    // "No" left to right and the part after the bar right to left.
    std::size_t bar = text.find('|');
    if (bar == std::string::npos)
        return text;
    return Resources::CurrentLayoutDirection() == Qt::RightToLeft ? text.substr(bar + 1)
                                                                  : text.substr(0, bar);
}

// One line end for each of CR LF, LF CR, CR and LF: the painter would show a lone CR as a
// blank at the start of the next line.
std::string ShownLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += '\n';
        // Only a different second character joins the first into one line end: CR LF gives one,
        // while LF LF gives two and so keeps a blank line.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c)
            ++i;
    }
    return out;
}

// The top-level window active at the moment of the call, which may itself be a dialog. Null when
// none is active; the box then has no owner and is centred on the screen.
QWidget* MainWindow() {
    QWidget* active = QApplication::activeWindow();
    return active ? active->window() : nullptr;
}
} // namespace

TMessage::TMessage(const std::string& text, const std::string& caption, std::uint32_t type,
                   QWidget* parent)
    : TD1(res::IDD_TMESSAGE, parent), m_message(text), m_caption(caption) {
    // The mask drops the icon bits: MB_YESNO | MB_ICONEXCLAMATION is 0x34 and leaves 4. The icon
    // is therefore looked up from the whole type, not from this value.
    const int buttons = int(type & MB_TYPEMASK);
    // Every box can be closed: a button type it has no buttons for shows OK and Cancel.
    m_buttonType = (buttons == 0 || buttons == 1 || buttons == 4) ? buttons : 1;
    m_iconId = IconIdOfType(type);
}

// The order matters: the margin is taken from the template's layout, the text grows, the client
// area is fitted to it, and only then can the buttons and the window be placed.
bool TMessage::OnInitDialog() {
    SetIntBySlot(kSlotDialogFontSize, 90);
    TD1::OnInitDialog();
    // An empty caption keeps the title the dialog already has.
    if (!m_caption.empty())
        SetWindowText(m_caption);
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    if (m_buttonType == 0) {
        if (cancel)
            cancel->hide();
        m_buttonCount = 1;
    } else if (m_buttonType == 4) {
        // Only the labels change. The controls keep the ids IDOK and IDCANCEL, and OnOK and
        // OnCancel turn them into IDYES and IDNO.
        SetDlgItemText(IDOK, LanguageHalf("Yes|نعم"));
        SetDlgItemText(IDCANCEL, LanguageHalf("No|لا"));
    }
    QWidget* text = GetDlgItem(res::IDC_TMESSAGE_TEXT);
    // In client coordinates; a right-to-left dialog measures its margin from the right, and
    // before the text grows past it.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int margin = 0;
    if (text) {
        const QRect r = text->geometry().translated(-ClientOrigin());
        margin = rtl ? ClientRect().width() - (r.x() + r.width()) : r.x();
    }
    if (text && dynamic_cast<TStatic*>(ControlHook::Of(text))) {
        const std::string shown = ShownLines(m_message);
        SetDlgItemText(res::IDC_TMESSAGE_TEXT, shown);
        std::vector<std::string> lines;
        const int n = SplitString(shown, lines, "\n");
        // Measured line by line in the dialog's font: the widest line gives the width, the sum of
        // the line heights the height.
        QFontMetrics fm(DialogFont());
        int width = 0, height = 0;
        for (int i = 0; i < n; ++i) {
            QSize s = fm.size(Qt::TextSingleLine,
                              QString::fromStdString(
                                  std::string(platform::TrimBlanksRight(lines[std::size_t(i)]))));
            width = std::max(width, s.width());
            height += s.height();
        }
        // The control only grows, so a short message keeps the template's size.
        if (text->width() < width || text->height() < height)
            text->resize(std::max(text->width(), width), std::max(text->height(), height));
    }
    if (text && ok) {
        QRect r = text->geometry().translated(-ClientOrigin());
        // One and a half button heights below the text: the button starts at the text's lower edge
        // and half its height stays free beneath it.
        const int h = ok->height() * 3 / 2;
        const int width = 2 * margin + r.width(); // the margin repeated on the far side
        const int height = r.y() + r.height() + h;
        // Right to left the icon keeps its place from the right edge as the box widens.
        QWidget* icon = GetDlgItem(res::IDC_TMESSAGE_ICON);
        // Taken before SetClientSize changes the client width. An icon at x 160 in a width of 200
        // is 40 from the right, and goes to 260 when the box becomes 300 wide.
        const int iconFromRight =
            icon ? ClientRect().width() - (icon->x() - ClientOrigin().x()) : 0;
        SetClientSize(QSize(width, height));
        if (rtl)
            text->move(ClientOrigin().x() + margin, text->y());
        if (rtl && icon)
            icon->move(ClientOrigin().x() + width - iconFromRight, icon->y());
        const int bw = ok->width();
        // Two buttons stand 4 pixels either side of the middle, a single one is centred. With a
        // width of 300 and buttons of 75, the left one starts at 150 - 79 = 71 and the right one
        // at 154; right to left, OK takes the right place.
        const int b = m_buttonCount == 2 ? bw + 4 : bw / 2;
        const int y = ClientOrigin().y() + height - h;
        const int okX = rtl && m_buttonCount == 2 ? width / 2 + 4 : width / 2 - b;
        ok->move(ClientOrigin().x() + okX, y);
        if (cancel && m_buttonCount == 2)
            cancel->move(ClientOrigin().x() + (rtl ? width / 2 - b : width / 2 + 4), y);
    }
    // Over the middle of its owner (of the screen without one), then kept on the screen.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* shown = screen();
    if (owner || shown) {
        const QPoint middle =
            owner ? owner->frameGeometry().center() : shown->availableGeometry().center();
        move(middle - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    SendMessage(DM_REPOSITION);
    return true;
}

void TMessage::OnOK() {
    Caption().StopAnimation();
    EndDialog(m_buttonType == 4 ? IDYES : IDOK);
}

void TMessage::OnCancel() {
    Caption().StopAnimation();
    // A box with OK alone still answers IDCANCEL when it ends this way.
    EndDialog(m_buttonType == 4 ? IDNO : IDCANCEL);
}

void TMessage::PaintClient(DC& dc) {
    TD1::PaintClient(dc);
    if (!m_iconId)
        return;
    // The control only marks the icon's top left corner; the size comes from the widget style. Its
    // geometry counts from the window, so the client origin is subtracted before painting.
    if (QWidget* place = GetDlgItem(res::IDC_TMESSAGE_ICON)) {
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        QPoint at = place->geometry().topLeft() - ClientOrigin();
        LoadSystemIcon(m_iconId).paint(&dc.Painter(), QRect(at, QSize(extent, extent)));
    }
}

int ThemedMessageBox(const std::string& text, std::uint32_t type) {
    TMessage box(text, std::string(), type, MainWindow());
    return box.DoModal();
}

int ThemedMessageBoxCaption(const std::string& text, const std::string& caption,
                            std::uint32_t type) {
    TMessage box(text, caption, type, MainWindow());
    return box.DoModal();
}

int ThemedMessageBoxOwned(BackgroundProvider* provider, const std::string& text,
                          const std::string& caption, std::uint32_t type) {
    TMessage box(text, caption, type, MainWindow());
    // Set before DoModal, so that it is in place when the box first shows. The provider does not
    // become the owner; that is still the active window.
    box.SetBackgroundProvider(provider);
    return box.DoModal();
}

void InstallThemedErrorReporter() {
    SetCommandErrorReporter(
        [](const std::string& message) { ThemedMessageBox(message, MB_OK | MB_ICONEXCLAMATION); });
}

} // namespace olbem
