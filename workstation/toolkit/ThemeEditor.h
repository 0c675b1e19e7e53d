#pragma once

#include "workstation/resources/ResourceIds.h"

#include <cstdint>
#include <optional>
#include <string>

#include <QPointer>

#include "platform/gui/ListCtrl.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/TD1.h"

// The theme editor: a modeless dialog in which the user changes the theme slots of one window
// (its own overrides), or, without a target, the current palette. Items are coloured by where
// their value comes from: blue the window's own override, black the palette, red nowhere.
namespace olbem {

constexpr std::uint32_t WmThemeRelayout = res::WmThemeRelayout;
constexpr std::uint32_t WmColorDropped = res::WmColorDropped;

// "#rrggbb" of a COLORREF (the editor's form; overrides store PropDefs' ColorText).
std::string HashColorText(std::uint32_t color);
// The COLORREF of "#" and exactly six hex digits; nothing for any other text.
std::optional<std::uint32_t> ParseHashColorText(std::string_view text);
// A decimal integer, an optional sign and digits only; nothing for any other text.
std::optional<int> ParseNumberText(std::string_view text);

// A report list whose items take their text colour from their data: bit 0x8000 red, else
// bit 0x2000 black, else blue.
class TBListCtrl : public platform::gui::ListCtrl {
    Q_OBJECT

public:
    using ListCtrl::ListCtrl;
    static std::uint32_t ItemColor(std::intptr_t data);
    std::function<void(int item)> onItemClick;

protected:
    void DrawItem(platform::gui::DC& dc, const platform::gui::ListDrawItem& item) override;
    void OnClick(const QPoint& p) override;
};

class XThemEdit : public TD1 {
    Q_OBJECT

public:
    explicit XThemEdit(QWidget* parent = nullptr);
    bool OnInitDialog() override;

    // Releases the previous target (it hears WmOpenThemeEditor (0, 0)) and keeps the new one.
    void SetTarget(platform::gui::Window* notify, XThemeBase* target);
    // True when it was the target (the owner then hides the editor).
    bool ReleaseTarget(XThemeBase* target);
    void ShowSlots();
    void UpdateItem(int item);
    // What selecting an item does (a click on the list).
    void SelectItem(int item);
    // What a dragged colour does (the drop target's notification; 0 over, 1 dropped) at a
    // point in client coordinates.
    platform::gui::LRESULT ColorDropped(platform::gui::WPARAM what, std::uint32_t color,
                                        const QPoint& at);

    TBListCtrl* Slots() const { return m_list; }
    XThemeBase* Target() const { return m_target; }
    std::uint32_t CurrentColor() const { return m_current; }
    std::uint32_t SavedColor() const { return m_saved; }
    bool SwatchesShown() const { return m_swatches; }
    int SelectedItem() const;

    void OnOK() override;
    void OnCancel() override;
    platform::gui::LRESULT DefWindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                         platform::gui::LPARAM l) override;
    void PaintClient(platform::gui::DC& dc) override;

protected:
    QWidget* CreateControl(const platform::gui::ControlTemplate& item) override;

private:
    int SlotOf(int item) const;
    void Status(int slot, std::string& value, int& status) const;
    void ShowSwatches(bool show);
    void ShowTexts();
    void Update();
    void Reset();
    void Relayout(int slot);

    QPointer<platform::gui::Window> m_notify;
    XThemeBase* m_target = nullptr; // not owned: the window's mixin
    std::uint32_t m_current = 0;
    std::uint32_t m_saved = 0;
    bool m_swatches = false;
    TBListCtrl* m_list = nullptr;
    GOleDropTarget m_colorDrop; // colours dragged from the palette and the column tools
    std::string m_value;
    std::string m_source;
};

} // namespace olbem
