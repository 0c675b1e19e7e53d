/*
 * Shows a modal Qt message box described by packed type bits and answers with a platform button
 * id. The low four bits select a table pairing Qt's buttons with ids, which is used first to fill
 * the box and again to translate the click back. The next four bits go through an icon id to the
 * application style's picture. The call blocks in the box's own event loop until it closes.
 */
#include "platform/gui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyle>

#include <vector>

#include "platform/gui/Messages.h"

namespace platform::gui {

// An id outside the four gives a null icon.
QIcon LoadSystemIcon(int id) {
    QStyle* s = QApplication::style();
    switch (id) {
    case IDI_HAND:
        return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case IDI_QUESTION:
        return s->standardIcon(QStyle::SP_MessageBoxQuestion);
    case IDI_EXCLAMATION:
        return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case IDI_ASTERISK:
        return s->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return {};
    }
}

// Masking drops the button bits: 0x34 leaves 0x30, so the answer is IDI_EXCLAMATION.
int IconIdOfType(std::uint32_t type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return 0;
    }
}

int MessageBox(QWidget* parent, const std::string& text, const std::string& caption,
               std::uint32_t type) {
    struct Button {
        QMessageBox::StandardButton qt;
        int id;
    };
    std::vector<Button> buttons;
    // Holds for the sets with a Cancel button. A set without one must replace it with an id from
    // its own table, or no escape button is set below and the fallback answer names a button the
    // box never showed.
    int escapeId = IDCANCEL;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        buttons = {{QMessageBox::Ok, IDOK}};
        escapeId = IDOK;
        break;
    case 2:
        buttons = {{QMessageBox::Abort, IDABORT},
                   {QMessageBox::Retry, IDRETRY},
                   {QMessageBox::Ignore, IDIGNORE}};
        escapeId = IDABORT;
        break;
    case 3:
        buttons = {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        escapeId = IDNO;
        break;
    case 5:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default: // every box can be closed
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    }
    // A menu whose command asks is closing and is deleted in the box's own loop, with its
    // children: the box goes to the window the menu belongs to.
    while (parent && (parent->window()->windowType() == Qt::Popup || parent->window()->isHidden()))
        parent = parent->window()->parentWidget();
    // The climb may end at null; the box then has no parent.
    QMessageBox box(parent);
    // The text may carry a title or a server's words: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(caption));
    if (int icon = IconIdOfType(type)) {
        int extent = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        box.setIconPixmap(LoadSystemIcon(icon).pixmap(extent, extent));
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    // Must follow setStandardButtons, since Qt looks the escape button up among those already in
    // the box.
    for (const Button& b : buttons)
        if (b.id == escapeId)
            box.setEscapeButton(b.qt);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const Button& b : buttons)
        if (clicked && box.button(b.qt) == clicked)
            return b.id;
    // Reached when the box ended without a click on a listed button.
    return escapeId;
}

} // namespace platform::gui
