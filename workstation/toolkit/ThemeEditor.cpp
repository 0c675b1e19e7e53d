/*
 * Edits theme slots either in the current palette or, when a target is set, as that target's own
 * overrides. SetTarget comes before ShowSlots, which lists the slots and packs each slot number
 * with its lookup status into the item data. Selecting a row loads its value into the text field
 * and, for a colour, the current swatch. Swatch buttons and dropped colours change only this
 * working state; Update parses the text, writes the slot and posts a relayout. OnOK saves the
 * theme file only when there is no target.
 */
#include "workstation/toolkit/ThemeEditor.h"

#include <cerrno>
#include <cstring>

#include <QAbstractButton>
#include <QCursor>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "platform/core/Text.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/TPalette.h"

namespace olbem {

using namespace platform::gui;

namespace {
// Item data holds the slot number in the low 12 bits and the status in the four above. The highest
// slot, 2006, is 0x7D6 and so stays clear of the mask; slot 2000 with status 0x2000 is stored as
// 0x27D0.
constexpr int kStatusMask = 0xF000;
// Colour slots lie below 35, number slots above 35 (none lies between 33 and 2000).
bool IsColorSlot(int slot) {
    return slot < 35;
}
bool IsNumberSlot(int slot) {
    return slot > 35;
}
} // namespace

// A COLORREF has red in its low byte, so 0x0000FF becomes "#ff0000". The top byte is ignored: the
// 0xFFFFFFFF that GetEntryColor returns for a missing entry reads "#ffffff". The buffer fits seven
// characters and the terminator exactly.
std::string HashColorText(std::uint32_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(c & 0xFF), int((c >> 8) & 0xFF),
                  int((c >> 16) & 0xFF));
    return buf;
}

// Inverse of HashColorText, accepting exactly '#' and six hex digits. "#ff8000" gives red 255,
// green 128, blue 0, which is the COLORREF 0x0080FF.
std::optional<std::uint32_t> ParseHashColorText(std::string_view text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = platform::HexDigitValue(text[std::size_t(i) + 1])) < 0)
            return std::nullopt;
    return RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

// Takes an optional sign and one to nine digits, so the largest magnitude, 999999999, fits an int
// without an overflow check. Leading zeros count towards the nine. Empty text and a lone sign are
// refused here.
std::optional<int> ParseNumberText(std::string_view text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i == text.size() || text.size() - i > 9)
        return std::nullopt;
    int value = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (!platform::IsDigit(text[k]))
            return std::nullopt;
        value = value * 10 + (text[k] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// ---- TBListCtrl ----

std::uint32_t TBListCtrl::ItemColor(std::intptr_t data) {
    // Tests the status bits packed in the item data; 0x8000 wins over 0x2000. The results are
    // COLORREFs: red, black, otherwise blue. When the palette is edited the status is 0, so
    // unselected rows are blue.
    if (data & 0x8000)
        return 0x0000FF;
    if (data & 0x2000)
        return 0x000000;
    return 0xFF0000;
}

void TBListCtrl::DrawItem(DC& dc, const ListDrawItem& item) {
    const bool selected = item.state & ODS_SELECTED;
    dc.SetBkMode(TRANSPARENT);
    // Selection overrides the status colour: white text on dark blue.
    dc.SetTextColor(selected ? 0xFFFFFF : ItemColor(GetItemData(item.item)));
    dc.FillSolidRect(item.rect, selected ? 0x800000 : 0xFFFFFF);
    QRect r = item.rect.adjusted(3, 0, -3, 0);
    dc.DrawText(GetItemText(item.item, 0), r,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (IsRightToLeft() ? DT_RIGHT : DT_LEFT));
}

void TBListCtrl::OnClick(const QPoint& p) {
    const int item = HitTest(p);
    if (item >= 0 && onItemClick)
        onItemClick(item);
}

// ---- XThemEdit ----

XThemEdit::XThemEdit(QWidget* parent) : TD1(res::IDD_THEME_EDIT, parent) {
    // The message carries no position, so the cursor is read on arrival and mapped to dialog
    // coordinates, the ones the child geometries compared in ColorDropped use.
    OnMessage(WmColorDropped, [this](WPARAM w, LPARAM l) {
        return ColorDropped(w, std::uint32_t(l), mapFromGlobal(QCursor::pos()));
    });
}

QWidget* XThemEdit::CreateControl(const ControlTemplate& item) {
    if (item.id != res::IDC_THEME_EDIT_SLOTS)
        return Dialog::CreateControl(item);
    m_list = new TBListCtrl(this);
    // The editor works on one slot at a time; SelectedItem returns a single row.
    m_list->SetSingleSelection(true);
    m_list->onItemClick = [this](int i) { SelectItem(i); };
    return m_list;
}

bool XThemEdit::OnInitDialog() {
    TD1::OnInitDialog();
    ShowDlgItems({res::IDC_THEME_EDIT_CURRENT_SWATCH, res::IDC_THEME_EDIT_SAVED_SWATCH,
                  res::IDC_THEME_EDIT_TAKE_SAVED, res::IDC_THEME_EDIT_KEEP_CURRENT},
                 false);
    if (m_list)
        m_list->InsertColumn(0, {"Name", std::max(0, m_list->width() - 20)});
    // Bitmaps 320 and 321 on the swatch buttons; a text arrow when a bitmap is missing.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The fallback arrows swap in a right-to-left layout, where the dialog is mirrored.
    const struct {
        int control, bitmap;
        const char* fallback;
    } faces[] = {{res::IDC_THEME_EDIT_TAKE_SAVED, res::IDB_UP, rtl ? ">" : "<"},
                 {res::IDC_THEME_EDIT_KEEP_CURRENT, res::IDB_DOWN, rtl ? "<" : ">"}};
    for (const auto& f : faces) {
        auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(f.control));
        if (!button)
            continue;
        const QImage bitmap = Resources::LoadImage("BITMAP", f.bitmap);
        if (bitmap.isNull()) {
            button->setText(f.fallback);
        } else {
            button->setText(QString());
            button->setIcon(QIcon(QPixmap::fromImage(BitmapToIcon(bitmap, 1, 1))));
            button->setIconSize(bitmap.size());
        }
    }
    m_current = m_saved = 0;
    // Drops arrive as WmColorDropped, which the constructor routes to ColorDropped.
    m_colorDrop.SetFormat("KovColor", int(WmColorDropped));
    m_colorDrop.Register(this);
    return true;
}

// Both pointers are borrowed, so a target that is going away has to be detached through
// ReleaseTarget. The previous target is told before it is replaced. A null target switches the
// editor to the current palette.
void XThemEdit::SetTarget(Window* notify, XThemeBase* target) {
    if (m_target)
        m_target->NotifyEditorReleased();
    m_notify = notify;
    m_target = target;
}

// Detaches without calling NotifyEditorReleased, unlike SetTarget. A caller that is not the
// current target changes nothing and gets false.
bool XThemEdit::ReleaseTarget(XThemeBase* target) {
    if (target != m_target)
        return false;
    m_target = nullptr;
    m_notify = nullptr;
    return true;
}

int XThemEdit::SlotOf(int item) const {
    return int(m_list->GetItemData(item) & ~std::intptr_t(kStatusMask));
}

int XThemEdit::SelectedItem() const {
    return m_list ? m_list->GetNextSelectedItem() : -1;
}

// Requires m_target; both callers check it. The status is whatever the lookup returned, and
// callers keep only the bits in kStatusMask.
void XThemEdit::Status(int slot, std::string& value, int& status) const {
    value.clear();
    if (IsNumberSlot(slot)) {
        status = m_target->GetStringBySlot(slot, value);
        return;
    }
    int color = 0;
    status = m_target->GetColorBySlot(slot, color);
    value = HashColorText(std::uint32_t(color));
}

void XThemEdit::ShowSlots() {
    // Refilling the list leaves no row selected, so there is nothing to reset yet. The save button
    // belongs to palette editing alone, since OnOK writes no file for a target.
    if (QWidget* reset = GetDlgItem(res::IDC_THEME_EDIT_RESET))
        reset->hide();
    if (QWidget* save = GetDlgItem(IDOK))
        save->setVisible(!m_target);
    if (!m_list)
        return;
    m_list->DeleteAllItems();
    std::vector<SlotListItem> items;
    if (m_target) {
        m_source = "Local";
        // A target sees only slots within its own category; scope 0 below lists them all.
        FillSlotList(items, m_target->Category());
    } else {
        TPalette* palette = GetCurrentPalette();
        m_source.clear();
        if (palette)
            palette->GetName(m_source);
        FillSlotList(items, 0);
    }
    // Sorted by name, as the list sorts.
    std::sort(items.begin(), items.end(),
              [](const SlotListItem& a, const SlotListItem& b) { return a.text < b.text; });
    for (const SlotListItem& it : items) {
        int status = 0;
        if (m_target) {
            std::string value;
            Status(it.data, value, status);
        }
        // Appending at the current count keeps the sorted order. Without a target the status stays
        // 0.
        m_list->InsertItem(m_list->GetItemCount(), it.text, it.data | (status & kStatusMask));
    }
    ShowTexts();
    // Passing the current state leaves the controls' visibility alone and repaints the swatches if
    // they are shown.
    ShowSwatches(m_swatches);
    show();
}

// Reads the stored value back after a change, then refreshes the row's status bits, the reset
// button and the texts. Because m_value is overwritten, malformed input in the field gives way to
// the value actually stored.
void XThemEdit::UpdateItem(int item) {
    if (!m_list || item < 0 || item >= m_list->GetItemCount())
        return;
    const int slot = SlotOf(item);
    int status = 0;
    if (m_target) {
        Status(slot, m_value, status);
    } else if (TPalette* palette = GetCurrentPalette()) {
        m_value.clear();
        if (IsNumberSlot(slot))
            palette->GetStringBySlot(slot, m_value);
        else
            m_value = HashColorText(palette->GetEntryColor(slot));
    }
    m_list->SetItemData(item, slot | (status & kStatusMask));
    m_list->InvalidateItem(item);
    if (QWidget* reset = GetDlgItem(res::IDC_THEME_EDIT_RESET))
        reset->setVisible(status & kFoundLocal);
    ShowTexts();
}

// Loads the slot into the working state without writing anything. Only a colour slot changes
// m_current, and m_saved is never touched, so a saved colour can be carried from one slot to
// another.
void XThemEdit::SelectItem(int item) {
    if (!m_list || item < 0 || item >= m_list->GetItemCount())
        return;
    m_list->SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    const int slot = SlotOf(item);
    m_value.clear();
    if (m_target) {
        if (IsNumberSlot(slot)) {
            m_value = "0";
            m_target->GetStringBySlot(slot, m_value);
        } else {
            int color = 0;
            m_target->GetColorBySlot(slot, color);
            m_current = std::uint32_t(color);
            m_value = HashColorText(m_current);
        }
    } else if (TPalette* palette = GetCurrentPalette()) {
        if (IsNumberSlot(slot)) {
            palette->GetStringBySlot(slot, m_value);
        } else {
            m_current = palette->GetEntryColor(slot);
            m_value = HashColorText(m_current);
        }
    }
    // The status bits come from the item data, which ShowSlots and UpdateItem keep current, so no
    // second lookup is needed.
    if (QWidget* reset = GetDlgItem(res::IDC_THEME_EDIT_RESET))
        reset->setVisible(m_list->GetItemData(item) & kFoundLocal);
    ShowSwatches(IsColorSlot(slot));
    ShowTexts();
}

void XThemEdit::ShowTexts() {
    SetDlgItemText(res::IDC_THEME_EDIT_VALUE, m_value);
    SetDlgItemText(res::IDC_THEME_EDIT_SOURCE, m_source);
}

void XThemEdit::ShowSwatches(bool show) {
    // Visibility is switched only on a change, but a repaint follows whenever the swatches are
    // shown, because their colours may differ.
    if (show != m_swatches)
        ShowDlgItems({res::IDC_THEME_EDIT_CURRENT_SWATCH, res::IDC_THEME_EDIT_SAVED_SWATCH,
                      res::IDC_THEME_EDIT_TAKE_SAVED, res::IDC_THEME_EDIT_KEEP_CURRENT},
                     show);
    m_swatches = show;
    if (show)
        update();
}

// Posted rather than sent, so the window lays itself out after the current handler has returned.
void XThemEdit::Relayout(int slot) {
    if (m_notify)
        m_notify->PostMessage(WmThemeRelayout, WPARAM(slot), 0);
}

// At most one of color and number is set, because a slot cannot be both kinds. Numbers are stored
// in normalised form: "+007" is written as "7". The relayout is posted even if the text was
// refused.
void XThemEdit::Update() {
    m_value = GetDlgItemText(res::IDC_THEME_EDIT_VALUE);
    const int item = SelectedItem();
    if (item < 0)
        return;
    const int slot = SlotOf(item);
    // Only well-formed texts change a value; anything else still refreshes the item.
    const std::optional<std::uint32_t> color =
        IsColorSlot(slot) ? ParseHashColorText(m_value) : std::nullopt;
    const std::optional<int> number = IsNumberSlot(slot) ? ParseNumberText(m_value) : std::nullopt;
    if (m_target) {
        if (number)
            m_target->SetStringBySlot(slot, std::to_string(*number));
        else if (color)
            m_target->SetColorBySlot(slot, *color);
        UpdateItem(item);
    } else if (TPalette* palette = GetCurrentPalette()) {
        if (number)
            palette->SetStringBySlot(slot, std::to_string(*number));
        else if (color)
            palette->SetEntryColor(slot, GetRValue(*color), GetGValue(*color), GetBValue(*color));
        RealizeThemePalettes();
        UpdateItem(item);
    }
    Relayout(slot);
}

// Applies only to a target's own override, as marked by kFoundLocal. After the removal UpdateItem
// shows the value the lookup now finds.
void XThemEdit::Reset() {
    const int item = SelectedItem();
    if (item < 0 || !m_target || !(m_list->GetItemData(item) & kFoundLocal))
        return;
    const int slot = SlotOf(item);
    if (m_target->RemoveOverrideBySlot(slot)) {
        UpdateItem(item);
        Relayout(slot);
    }
}

// With what 0 it only answers whether a drop at this point would be taken; with 1 it performs the
// drop. Both need a selected colour slot. A drop on the saved swatch changes m_saved alone, while
// one on the value field or current swatch also rewrites the text. The slot itself changes only on
// Update.
LRESULT XThemEdit::ColorDropped(WPARAM what, std::uint32_t color, const QPoint& at) {
    const int item = SelectedItem();
    if (item < 0 || !IsColorSlot(SlotOf(item)))
        return 0;
    auto over = [&](int id) {
        QWidget* w = GetDlgItem(id);
        return w && w->geometry().contains(at);
    };
    if (what == 0)
        return over(res::IDC_THEME_EDIT_VALUE) || over(res::IDC_THEME_EDIT_CURRENT_SWATCH) ||
                       over(res::IDC_THEME_EDIT_SAVED_SWATCH)
                   ? 1
                   : 0;
    if (what != 1)
        return 0;
    if (over(res::IDC_THEME_EDIT_SAVED_SWATCH)) {
        m_saved = color;
    } else if (over(res::IDC_THEME_EDIT_VALUE) || over(res::IDC_THEME_EDIT_CURRENT_SWATCH)) {
        m_current = color;
        m_value = HashColorText(color);
        ShowTexts();
    } else {
        return 0;
    }
    ShowSwatches(true);
    return 1;
}

LRESULT XThemEdit::DefWindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == WM_COMMAND) {
        switch (int(w & 0xFFFF)) {
        case res::IDC_THEME_EDIT_UPDATE:
            Update();
            return 0;
        case res::IDC_THEME_EDIT_RESET:
            Reset();
            return 0;
        // This button and the next copy between the two swatches in opposite directions. Only this
        // one changes the text, since the text follows m_current.
        case res::IDC_THEME_EDIT_TAKE_SAVED:
            m_current = m_saved;
            m_value = HashColorText(m_current);
            ShowTexts();
            ShowSwatches(true);
            return 0;
        case res::IDC_THEME_EDIT_KEEP_CURRENT:
            m_saved = m_current;
            ShowSwatches(true);
            return 0;
        default:
            break;
        }
    }
    return TD1::DefWindowProc(msg, w, l);
}

void XThemEdit::PaintClient(DC& dc) {
    // The base paints first; otherwise its background would cover the swatches.
    TD1::PaintClient(dc);
    if (!m_swatches)
        return;
    if (QWidget* c = GetDlgItem(res::IDC_THEME_EDIT_CURRENT_SWATCH))
        dc.FillSolidRect(c->geometry(), m_current);
    if (QWidget* s = GetDlgItem(res::IDC_THEME_EDIT_SAVED_SWATCH))
        dc.FillSolidRect(s->geometry(), m_saved);
}

void XThemEdit::OnOK() {
    if (m_target) {
        m_target->NotifyEditorReleased();
    } else {
        const std::string path = RememberedThemeFilePath();
        // Cleared so that a nonzero value afterwards comes from the save attempt. It is copied
        // right after the failure because loading the message strings may change it. If it is
        // still 0, for example when there were no palettes to save, the message ends without a
        // reason.
        errno = 0;
        if (!SaveThemeFile(path)) {
            const int why = errno;
            std::string text = Resources::LoadStringOr(res::IDS_CANNOT_SAVE_THEMES,
                                                       "Cannot save the themes to %s");
            if (const std::size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, path);
            ThemedMessageBoxCaption(text + (why ? std::string(": ") + std::strerror(why) : ""),
                                    Resources::LoadStringOr(res::IDS_THEMES_CAPTION, "Themes"),
                                    platform::gui::MB_OK | platform::gui::MB_ICONHAND);
        }
    }
    // The dialog is hidden, not destroyed, so the borrowed pointers are dropped here, after the
    // target has been notified through them.
    m_target = nullptr;
    m_notify = nullptr;
    hide();
}

// Undoes nothing: values already written by Update stay in the target or in the palette in memory.
// It differs from OnOK in leaving the theme file unwritten.
void XThemEdit::OnCancel() {
    if (m_target)
        m_target->NotifyEditorReleased();
    m_target = nullptr;
    m_notify = nullptr;
    hide();
}

} // namespace olbem
