#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/XThemeBase.h"

// The index bar: a thin band window showing the exchange's three main indexes side by side,
// each with its last value, its change in points and in percent, coloured by direction.
namespace olbem {

class ZRset;

// What one index shows: the pieces after the symbol's ": " and whether an arrow follows.
struct IndexPieces {
    std::string last, change, percent;
    std::uint32_t valueColour = 0x008000;
    int arrow = 0; // 1 up, -1 down, 0 none
};
// From the last value and the previous close texts: a last of 0 or less shows the close; a
// close of 0 (or either text empty) gives no change texts and no arrow.
IndexPieces MakeIndexPieces(const std::string& last, const std::string& yestClose);

class IndexBar : public platform::gui::View, public XThemeBase {
public:
    static constexpr int kThemeCategory = 11;
    static constexpr int kSlotBackground = 21, kSlotText = 22;
    enum Field {
        LastTradePrice,
        DailyHighPrice,
        DailyLowPrice,
        YestClose,
        TodaysVol,
        TodaysValue,
        SymbolID,
        kFields
    };

    explicit IndexBar(QWidget* parent = nullptr);
    ~IndexBar() override;

    // Opens the query and takes its rows; 0 when a row other than the three stopped the fill.
    int OpenQuery();
    void SetField(int field, const std::string& text, int row);
    const std::string& Field(int row, int field) const;
    // The arrow's three corners for the index drawn from x (its last piece's right edge + 1)
    // in a bar whose client rows span top to bottom.
    static std::array<QPoint, 3> ArrowPoints(int up, int x, int top, int bottom);
    // Where each index's drawing ended (for tests); -1 when not drawn.
    int DrawnRight(int row) const { return m_drawnRight[std::size_t(row)]; }
    // The band commands: the bar's band hidden (the rebar stays), removed (the last one
    // takes the rebar away), and the main window asked to show the hidden bands.
    void HideBand();
    void RemoveBand();
    void ShowHidden();
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    static int OnEvent(long a, unsigned long event, void* context, void* sender, void* item,
                       void* extra);
    void LoadField(int field, const void* record);
    int DrawIndex(QPainter& p, int row, int left);

    std::unique_ptr<ZRset> m_query;
    void* m_watch = nullptr;
    std::array<std::array<std::string, kFields>, 3> m_rows;
    std::array<int, 3> m_drawnRight{-1, -1, -1};
};

} // namespace olbem
