#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <QFont>
#include <QPoint>
#include <QRect>

#include "platform/gui/Window.h"

namespace platform::gui {
class DC;
}

// One symbol of the position display: its best five levels a side, last price, day range,
// volume, change and trade time, painted as depth bars around the mid price. And the popup
// that shows one cell's levels as a table while the mouse rests on it.
namespace olbem {

struct DepthLevel {
    double quantity = 0;
    double price = 0;
};
using DepthSide = std::array<DepthLevel, 5>;

// A setting of the application read as "%08lx"; the default when missing or not hexadecimal.
std::uint32_t ReadPosColour(const std::string& name, std::uint32_t fallback);
// The cells per row: the setting when it is 1 to 6, else 4.
int ReadPosPerRow();

// The 8-point Arial the cells and the popup draw with.
QFont PosFont();

class PosCell {
public:
    static constexpr std::uint32_t kDefaultAsk = 0xFF0000, kDefaultBid = 0x00FF00,
                                   kDefaultPrice = 0x0000FF, kDefaultBackground = 0xA0F0F0,
                                   kDefaultRange = 0xC0C0C0, kDefaultText = 0;

    PosCell();

    void SetDepth(const DepthSide& asks, const DepthSide& bids, const std::string& time);
    // r in the view's content coordinates; the context's origin already holds the offsets.
    void Paint(platform::gui::DC& dc, const QRect& r, int dx, int dy) const;
    std::string FormatDepthText() const;
    void PaintDepthTable(platform::gui::DC& dc, const QRect& r) const;

    // The pixels one price step takes is 5; the step for the largest distance from the mid
    // (d) and the last price's (s, whole units counted). A non-finite or tiny distance gives 0.01.
    static double PriceStep(double d, double s);
    double Mid() const { return (asks[0].price + bids[0].price) / 2; }

    std::uint32_t askColour, bidColour, priceColour, backColour, rangeColour, textColour;
    double volume = 0;
    std::string time;
    double high = -1;
    double low = -1;
    DepthSide asks{};
    DepthSide bids{};
    int position = 0;
    double last = -1;
    std::string name;
    int hasData = 0;
    std::string change;
};

// The hover popup: a child of the main window, over its other children.
class Info2 : public platform::gui::Window {
public:
    explicit Info2(QWidget* parent = nullptr);

    void SetBackColor(std::uint32_t colour) { m_back = colour; }
    std::uint32_t BackColor() const { return m_back; }
    void SetAnchor(QPoint p) { m_anchor = p; }
    QPoint GetAnchor() const { return m_anchor; }
    bool IsShown() const { return m_shown; }
    void Show(bool show);
    // Sizes the popup to the cell's text; the popup does not own the cell.
    void SetCell(const PosCell* cell);
    const PosCell* Cell() const { return m_cell; }
    // A cell going away: the popup forgets it and hides.
    void ForgetCell(const PosCell* cell);
    QRect MeasureText(QRect r) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::uint32_t m_back = 0xFFFF;
    QPoint m_anchor{-1, -1};
    bool m_shown = false;
    const PosCell* m_cell = nullptr;
};

} // namespace olbem
