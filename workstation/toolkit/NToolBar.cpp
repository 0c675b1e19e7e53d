/*
 * Attaches a tool bar to its parent and fills it from a resource, cutting the button images out of
 * one bitmap strip.
 */
#include "workstation/toolkit/NToolBar.h"

#include <QImage>

#include "platform/gui/Resources.h"

namespace olbem {

using namespace platform::gui;

NToolBar::NToolBar(QWidget* parent) : ToolBarCtrl(parent) {}
NToolBar::~NToolBar() = default;

bool NToolBar::Create(QWidget* parent, std::uint32_t style, int id) {
    if (!parent)
        return false;
    setParent(parent);
    SetDlgCtrlID(id);
    m_barStyle = style;
    show();
    return true;
}

bool NToolBar::LoadToolBar(int resourceId) {
    const ToolBarTemplate* t = Resources::FindToolBar(resourceId);
    if (!t)
        return false;
    const QSize cell(t->buttonWidth, t->buttonHeight);
    m_images = ImageList(cell.width(), cell.height(), ILC_COLOR8 | ILC_MASK);
    const QImage strip = Resources::LoadImage("BITMAP", resourceId);
    if (!strip.isNull()) {
        // The strip's top-left pixel is the mask colour for every cell. Incomplete cells are
        // dropped: 16-pixel cells in a 50-pixel strip start at 0, 16 and 32.
        const QRgb mask = strip.pixel(0, 0);
        for (int x = 0; x + cell.width() <= strip.width(); x += cell.width())
            m_images.Add(strip.copy(QRect(QPoint(x, 0), cell)), mask);
    }
    // Buttons exceed their image by 7 pixels each way, so 16 by 15 becomes 23 by 22.
    SetSizes(QSize(cell.width() + 7, cell.height() + 7), cell);
    SetImageList(&m_images);
    ToolBarCtrl::LoadToolBar(*t);
    return true;
}

} // namespace olbem
