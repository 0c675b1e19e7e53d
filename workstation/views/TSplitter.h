#pragma once

#include "platform/core/Archive.h"
#include "platform/gui/SplitterWnd.h"

// The splitter of every split window. Its layout archive, SplitterLayout, is a run of 32-bit
// little-endian signed integers without tags:
//   rows in use, columns in use, maximum rows R, maximum columns C,
//   R row records {minimum, ideal, current}, C column records {minimum, ideal, current}.
// A stored layout from outside is checked before it is taken: R and C from 1 to 16, rows and
// columns in use from 1 to R and C, every size from -1 to 32767; else an ArchiveError and the
// splitter is left as it was.
namespace olbem {

class TSplitter : public platform::gui::SplitterWnd {
    Q_OBJECT

public:
    explicit TSplitter(QWidget* parent = nullptr);

    // Writing takes each row's height from its pane in column 0 and each column's width from
    // its pane in row 0 (the record's current size where there is no pane).
    void Serialize(platform::Archive& ar);

    // Thin bars lay out by the own rule; `reverse` walks the rows bottom-up (the first row
    // then takes every change of height). A thick splitter not reversed lays out as the class
    // library does.
    virtual void LayoutPanes(bool reverse);
    // Bars 3 x 3, no border share, gaps 3 x 3, no border. Off changes nothing.
    virtual void SetThinBars(bool on);
    // A second row of `height` (column of `width`) with a pane of the class; the new pane, or
    // the first pane of it when that is a nested split frame. Null when it cannot split.
    virtual platform::gui::Window* SplitRowWithView(const platform::gui::WindowClass& paneClass,
                                                    int height);
    virtual platform::gui::Window* SplitColumnWithView(const platform::gui::WindowClass& paneClass,
                                                       int width);
    // The other's records and counts, each ideal size set to its current size.
    virtual void CopyLayout(const TSplitter& other);

    // Exchanges the first two panes (rows when more rows are in use, else columns) and their
    // records; the first record's ideal becomes its current size. The caller lays out.
    int SwapPanes();
    // Splits one of this splitter's panes: a lone pane directly, else a nested split frame
    // takes the pane's place and holds it beside (below) the new pane. The new pane, or null.
    platform::gui::Window* SplitPaneRight(QWidget* pane, const platform::gui::WindowClass& cls,
                                          platform::gui::CreateContext* context);
    platform::gui::Window* SplitPaneDown(QWidget* pane, const platform::gui::WindowClass& cls,
                                         platform::gui::CreateContext* context);
    // Puts the window into the cell, raising the rows and columns in use to reach it. A window
    // without a parent (read from an archive) is made there first: a view goes on the
    // context's document, a frame fills its client from the context. Returns the window that
    // held the cell, hidden and without parent (now the caller's), or null.
    QWidget* PlacePane(int row, int column, QWidget* window, platform::gui::CreateContext* context);

    void RecalcLayout() override { LayoutPanes(false); }

    bool IsThin() const { return m_cxBorder <= 0; }

protected:
    void OnDrawSplitter(platform::gui::DC* dc, SplitType type, const QRect& rect) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    platform::gui::Window* SplitPane(QWidget* pane, const platform::gui::WindowClass& cls,
                                     platform::gui::CreateContext* context, bool right);
};

} // namespace olbem
