#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QRect>

#include "platform/gui/MenuHandle.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/views/PosCell.h"
#include "workstation/views/ScrollCodes.h"

class QScrollBar;

namespace platform {
class Archive;
}

namespace platform::gui {
class DropTarget;
}

// The position display: one painted cell per symbol, PerRow to a row, each a small picture
// of the symbol's order book that follows the market live. Symbols come by drop and by the
// follow-symbol message, move by dragging a cell inside the view and leave by dragging it out.
namespace olbem {

class ZRset;

inline constexpr std::uint32_t kPosRefreshTimer = 1000, kPosPopupTimer = 2000;
inline constexpr int kPosPopupId = 99;
inline constexpr std::uint32_t kPosPopupBack = 0xDCFFFF;

// A number from a cell's text: ',' removed, then read without inf, nan or hex.
double ParseNumber(const std::string& text);

class PosView : public platform::gui::View, public HelpBase {
public:
    static constexpr int kCellWidth = 200, kCellHeight = 100;
    static constexpr int kRowSize = 50;
    using Row = std::vector<std::string>;

    explicit PosView(QWidget* parent = nullptr);
    ~PosView() override;

    // --- cells ---
    int Count() const { return int(m_cells.size()); }
    int NextPosition() const { return m_nextPosition; }
    PosCell* CellOf(const std::string& key) const;
    bool FindKeyAt(int position, std::string& key) const;
    // The keys in position order.
    std::vector<std::string> KeysInOrder() const;
    // Each key quoted for the query (embedded quotes doubled), separated by commas.
    std::string BuildKeyList() const;
    bool GetCellRect(int position, QRect& r) const;
    // In client coordinates; null off every cell.
    PosCell* HitTest(QPoint client) const;
    // A new cell at the next position; false when the key is empty or has one.
    bool AddSymbol(const std::string& key);
    // The text of a symbol drop: each piece followed by '@' (blanks removed) not yet shown
    // gets a cell; the query is rebuilt when one was added. Returns how many were added.
    int AddSymbols(const std::string& text);
    // Removes the key's cell and closes the gap; false when the key has none.
    bool RemoveSymbol(const std::string& key);
    // The follow-symbol message: the lowest position goes, the symbol comes when new.
    void FollowSymbol(const std::string& symbol);

    // --- query ---
    int Requery();
    int RefreshAll();
    std::string ReadRow(Row& row);
    void UpdateCell(const std::string& key, const Row& row);
    ZRset* Query() const { return m_query.get(); }
    const std::string& SqlText() const { return m_sqlText; }
    void GetNameField(std::string& field) const;
    int NameKind() const { return m_nameKind; }
    void SetNameKind(int kind);
    int PerRow() const { return m_perRow; }

    // --- mouse, popup, scrolling ---
    Info2& Popup() { return *m_popup; }
    bool Dragging() const { return m_dragging; }
    void HidePopup();
    void OnHScroll(int code, int position);
    void OnVScroll(int code, int position);
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    QScrollBar* VerticalBar() const { return m_vBar; }
    // The client area without the scroll bars.
    QRect ClientArea() const;
    // How many cells the last paints drew (for the one-cell repaint checks).
    int PaintedCells() const { return m_paintedCells; }

    // --- document ---
    void SerializePositions(platform::Archive& ar);
    const QRect& FrameRect() const { return m_frameRect; }
    void SetFrameRect(const QRect& r) { m_frameRect = r; }
    // The first show: the popup, the frame's place, the query.
    void InitialUpdate();
    void OnTimer(std::uint32_t id) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;
    // The context menu as it would open, the item of the name kind checked; 0 without it.
    platform::gui::HMENU BuildContextMenu() const;

    // The upload of the display as a user object: unset until its dialog exists; while
    // unset the command stays disabled.
    using Uploader = std::function<void(PosView& view, const std::vector<std::uint8_t>& bytes)>;
    static void SetUploader(Uploader uploader);
    static bool HasUploader();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Where the cursor is, in screen coordinates (tests stand in for the mouse).
    virtual QPoint CursorPos() const;
    // The parent frame, null when the view is not in one.
    QWidget* Frame() const;

private:
    static int OnWatchEvent(long a, unsigned long event, void* context, void* sender, void* item,
                            void* extra);
    void RemoveWatch();
    void CloseQuery();
    void DeleteCell(const std::string& key);
    bool GetFieldText(const std::string& field, std::string& out) const;
    bool GetFieldTextAt(int column, std::string& out) const;
    void CopyDepthPairs(int a, int b, Row& row) const;
    void PaintCell(const PosCell& cell);
    void UpdateScrollBars();
    void Scroll(bool horizontal, int code, int position);
    void EndDrag();
    void MouseMove(QPoint p);
    void ButtonDown(QPoint p);
    void ButtonUp(QPoint p);
    void MouseLeft();
    void Upload();
    QWidget* MainWindow() const;

    std::map<std::string, std::unique_ptr<PosCell>> m_cells;
    int m_nextPosition = 0;
    std::unique_ptr<ZRset> m_query;
    bool m_depthOpened = false;
    std::string m_sqlText;
    QPointer<Info2> m_popup;
    void* m_watch = nullptr;
    bool m_dragging = false;
    PosCell* m_dragged = nullptr;
    int m_scrollX = 0, m_scrollY = 0;
    int m_nameKind = 2;
    int m_perRow = 4;
    QRect m_frameRect;
    std::unique_ptr<platform::gui::DropTarget> m_dropTarget;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    bool m_initialised = false;
    bool m_settingBars = false;
    int m_paintedCells = 0;
};

} // namespace olbem
