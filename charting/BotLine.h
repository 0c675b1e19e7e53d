#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QToolBar>

#include <cstdint>
#include <vector>

#include "charting/resources/ResourceIds.h"
#include "platform/gui/Dialog.h"

namespace vantrel {

// The bottom bar of the chart view: a borderless strip (res::IDD_BOTTOM_LINE) holding
// the horizontal scroll bar and, at its right end, the zoom tool bar (res::IDR_BOTTOM_BAR).
// Scrolling is passed to the parent view as WM_HSCROLL with the same code and position.
class BotLine : public platform::gui::Dialog {
    Q_OBJECT
public:
    enum { kToolBarId = 5556 };
    explicit BotLine(QWidget* parent = nullptr);
    // Builds the strip from the library's template and the tool bar in it; false when the
    // library's resources lack it.
    bool CreateBar();
    bool OnInitDialog() override;

    // The bar at the view's bottom, the tool bar at its right, the scroll bar beside it.
    void PlaceBar(unsigned type, int cx, int cy);
    // Bar 0 is the scroll bar; any other bar, or no scroll bar yet, does nothing.
    virtual void SetBarRange(int bar, int min, int max, bool redraw);
    virtual void GetBarRange(int bar, int* min, int* max);
    virtual void SetBarPos(int bar, int pos, bool redraw);

    QScrollBar* ScrollBar() const { return m_ScrollBar.data(); }
    QToolBar* ToolBar() const { return m_ToolBar.data(); }
    // The tool bar's tips again from the library's resources, in its current language.
    void ReloadTips();

    int m_BarHeight;
    int m_ToolWidth = 50;

private:
    void Scrolled(int action);
    QPointer<QToolBar> m_ToolBar;
    QPointer<QScrollBar> m_ScrollBar;
    std::vector<std::uint32_t> m_TipIds; // of the tool bar's buttons, in order
};

} // namespace vantrel
