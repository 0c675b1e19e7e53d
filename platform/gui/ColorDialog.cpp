/*
 * Runs Qt's colour dialog and carries the chosen colour and the custom colours over as COLORREF
 * values.
 */
#include "platform/gui/ColorDialog.h"

#include <QColorDialog>

#include "platform/gui/Messages.h"

namespace platform::gui {

ColorDialog::ColorDialog(COLORREF initial, QWidget* parent) : m_color(initial), m_parent(parent) {
    m_custom.fill(RGB(255, 255, 255));
}

int ColorDialog::DoModal() {
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, ToQColor(m_custom[std::size_t(i)]));
    QColorDialog dialog(ToQColor(m_color), m_parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Read back before the result is checked, so custom colours changed in the dialog are kept
    // even on cancel, while m_color stays as it was.
    for (int i = 0; i < 16; ++i)
        m_custom[std::size_t(i)] = FromQColor(QColorDialog::customColor(i));
    if (!ok)
        return IDCANCEL;
    m_color = FromQColor(dialog.selectedColor());
    return IDOK;
}

} // namespace platform::gui
