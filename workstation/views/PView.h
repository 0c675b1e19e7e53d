#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "workstation/views/CellHighlights.h"
#include "workstation/views/SplitFrm.h"
#include "workstation/views/ZorvView.h"

// The market depth view: one symbol's order book as a grid whose rows are the depth levels and
// whose columns are the sides of the book. The table holds one record per symbol with every
// level in its fields, so the view queries that one record and spreads it over the grid:
// the cell of level i and grid column j is query column 2 + j * levels + i (columns 0 and 1
// are the symbol and the ticker time).
namespace olbem {

class ZRset;

class PView : public ZorvView, public DepthModeTarget {
public:
    static constexpr int kByPrice = 0x20, kFrameIcon = 0x40, kFixedFrame = 0x01;
    static constexpr std::uint32_t kUpColour = 0xFFFF00, kDownColour = 0x0000FF,
                                   kTextChangeColour = 0x808080;
    static constexpr int kHighlightTicks = olbem::kHighlightTicks;

    explicit PView(QWidget* parent = nullptr);
    ~PView() override;

    // The mode flags (0x20 by price, else by order); the table and the local database of the
    // mode, and its column definitions: those of the list kept when their ids are the mode's
    // (0 .. n - 1, each once), the mode's default for every id missing, in id order.
    void SetDepthMode(int flags) override;
    // The mode flags are the view flags, kept in the view file.
    int DepthMode() const;
    bool ByPrice() const { return (DepthMode() & kByPrice) != 0; }
    int Levels() const { return ByPrice() ? 5 : 10; }
    int GridColumns() const { return ByPrice() ? 6 : 4; }
    // The symbol is bound to the query's marker (ZRset::Open), so any symbol reads as it is.
    static std::string QueryFor(bool byPrice);
    std::string HelpTopic() const { return ByPrice() ? "PositionLists.htm" : "OrdersLists.htm"; }
    const std::string& Symbol() const;
    const std::string& LastTime() const { return m_lastTime; }

    bool OpenQuery() override;
    void InitialUpdate() override;
    void SetLanguage(platform::Language language) override;
    int FollowSymbol(int code, std::string& symbol) override;
    // The title of the mode in the view's language over the symbol's name and the time as
    // hh:mm:ss (none for a time of five characters or fewer). Unforced, the same time again
    // changes nothing.
    void UpdateTitle(const std::string& time, bool forced);

    // The shown text of a cell; false outside the grid.
    bool ShownText(int level, int column, std::string& out) const;
    // The highlight of a cell; false when none.
    bool Highlight(int level, int column, std::uint32_t& colour) const;

    int GetCellStyle(int row, int column, CellStyle& style) override;
    int EnsureRowLoaded(int row) override;
    int GetDisplayText(int row, int column, std::string& out) override;
    void OnTimer(std::uint32_t id) override;
    // A dropped "symbol@" shows that symbol; with Shift the view follows the source view.
    bool Drop(const platform::gui::DataObject& data, const QPoint& point,
              std::uint32_t keys) override;

protected:
    void SerializeExtra(platform::Archive& ar) override;
    void SymbolDropped() override;

private:
    static int OnWatchEvent(long, unsigned long event, void* context, void* sender, void* item,
                            void* extra);
    void CloseQuery();
    void ShowSymbol(const std::string& symbol);
    void Announce();
    void EnsureColumns();
    void ReloadPage();
    void RefreshRows();
    void CellChanged(int level, int column, const std::string& now);
    std::string QueryColumnText(int index) const;
    std::string FormattedCell(int level, int column) const;
    const ColumnDef* GridColumn(int column) const;

    std::string m_lastTime;
    std::vector<int> m_savedOrder; // column ids in display order, until the first show
    std::unique_ptr<ZRset> m_set;
    void* m_watch = nullptr;
    std::vector<std::string> m_shown; // levels x columns, row by row
    FadingMarks m_marks;              // place: levels * column + level
};

// The trades list, of the whole market or of one symbol it follows from a linked view.
class TradesAllView : public ZorvView {
public:
    explicit TradesAllView(QWidget* parent = nullptr);
    // Without columns of its own, the layout file of the market-by-price stream (or not)
    // from the data folder; then the first show.
    void InitialUpdate() override;
    // A new symbol: caption, filter and query; the same symbol again changes nothing.
    int FollowSymbol(int code, std::string& symbol) override;
    // "TradeByPrice.sav" while the market-by-price stream is on (pass flags bit 1), else
    // "TradesAll.sav".
    static std::string LayoutFileName();
};

} // namespace olbem
