/*
 * Paints a one-line caption in two colours and lets the user change either one from a context
 * menu. The menu handler asks for a colour through PickColor, which calls whichever picker the
 * shared slot currently holds, so the handler doesn't depend on a real dialog. Painting, the menu
 * and Serialize all work on the same text and two colours, and a colour change or a load ends in
 * update() to repaint them.
 */
#include "workstation/toolkit/Title.h"

#include <QContextMenuEvent>

#include "platform/core/ArchiveFields.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/DC.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/HookSlot.h"
#include "workstation/toolkit/PopupTracker.h"

namespace olbem {

using namespace platform::gui;

QEB_IMPLEMENT_SERIAL_NAMED(Title, void, "Title", 0)

namespace {

// The colour is both the starting value and the result; it is written only after OK, so cancelling
// leaves the caller's value alone.
bool DialogPick(COLORREF& color, QWidget* parent) {
    ColorDialog dialog(color, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    color = dialog.GetColor();
    return true;
}

// The slot is a function-local static, built on the first call, so it is ready even if a picker is
// installed during static initialisation.
HookSlot<PickColorFn>& PickerSlot() {
    static HookSlot<PickColorFn> slot{PickColorFn(DialogPick)};
    return slot;
}

} // namespace

PickColorFn SetColorPicker(PickColorFn picker) {
    return PickerSlot().Install(std::move(picker));
}

bool HasColorPicker() {
    return PickerSlot().Given();
}

bool PickColor(COLORREF& color, QWidget* parent) {
    return PickerSlot().Current()(color, parent);
}

Title::Title(QWidget* parent) : Window(parent) {}

bool Title::Create(const std::string& text, const QRect& rect, QWidget* parent, int id) {
    // Text the strip already has, for example from a loaded record, wins over the argument.
    if (m_text.empty())
        m_text = text;
    if (parent)
        setParent(parent);
    setGeometry(rect);
    SetDlgCtrlID(id);
    SetWindowText("Title");
    show();
    return true;
}

void Title::SetColors(COLORREF background, COLORREF text) {
    m_background = background;
    m_textColor = text;
    update();
}

void Title::paintEvent(QPaintEvent*) {
    DC dc(this);
    const QRect client = rect();
    dc.FillSolidRect(client, m_background);
    dc.SelectFont(font());
    dc.SetTextColor(m_textColor);
    dc.SetBkColor(m_background);
    dc.SetBkMode(OPAQUE);
    QRect r = client;
    // DT_NOPREFIX draws an ampersand in the caption as it is instead of underlining the next
    // letter.
    std::uint32_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (layoutDirection() == Qt::RightToLeft)
        format |= DT_RTLREADING;
    dc.DrawText(m_text, r, format);
}

void Title::contextMenuEvent(QContextMenuEvent* e) {
    const std::optional<Menu> menu = Resources::LoadMenu(res::IDR_TITLE_CONTEXT);
    if (!menu || !menu->GetSubMenu(0))
        return;
    const std::uint32_t id = TrackPopupReturnCmd(*menu->GetSubMenu(0), e->globalPos(), this, true);
    COLORREF* target = id == std::uint32_t(res::ID_TITLECONTEXT_FOREGROUND)   ? &m_textColor
                       : id == std::uint32_t(res::ID_TITLECONTEXT_BACKGROUND) ? &m_background
                                                                              : nullptr;
    if (!target)
        return;
    // The picker gets a copy, so one that changes its argument and then returns false does not
    // alter the strip.
    COLORREF color = *target;
    if (PickColor(color, this)) {
        *target = color;
        update();
    }
}

void Title::Serialize(platform::Archive& ar) {
    // Read whole before applying, so a short record leaves the title as it was.
    std::string text = m_text;
    // The locals start with the current values, so one SerializeFields call serves both
    // directions. The order of its arguments is the record's order and must not change.
    COLORREF background = m_background, textColor = m_textColor;
    platform::SerializeFields(ar, text, background, textColor);
    if (ar.IsStoring())
        return;
    m_text = std::move(text);
    m_background = background;
    m_textColor = textColor;
    update();
}

} // namespace olbem
