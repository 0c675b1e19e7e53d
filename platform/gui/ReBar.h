#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QRect>

#include "platform/gui/ToolBar.h"
#include "platform/gui/Window.h"

// A rebar: a strip of bands side by side, each holding one child window (a tool bar, a
// dialog bar), with the platform's band model read and written through REBARBANDINFO.
namespace platform::gui {

constexpr std::uint32_t RBBIM_STYLE = 0x0001;
constexpr std::uint32_t RBBIM_COLORS = 0x0002;
constexpr std::uint32_t RBBIM_TEXT = 0x0004;
constexpr std::uint32_t RBBIM_CHILD = 0x0010;
constexpr std::uint32_t RBBIM_CHILDSIZE = 0x0020;
constexpr std::uint32_t RBBIM_SIZE = 0x0040;
constexpr std::uint32_t RBBIM_ID = 0x0100;
constexpr std::uint32_t RBBS_HIDDEN = 0x0008;
constexpr std::uint32_t RBBS_NOGRIPPER = 0x0100;
constexpr std::uint32_t RBS_AUTOSIZE = 0x2000;
constexpr std::uint32_t RBS_VARHEIGHT = 0x0200;

struct REBARBANDINFO {
    std::uint32_t fMask = 0; // which fields below are read or written
    std::uint32_t fStyle = 0;
    QColor clrBack;
    std::string text;
    QWidget* hwndChild = nullptr; // not owned by the structure; the rebar owns it once added
    int cxMinChild = 0, cyMinChild = 0;
    int cx = 0; // the band's width
    std::uint32_t wID = 0;
};

class ReBarCtrl : public Window {
    Q_OBJECT

public:
    explicit ReBarCtrl(QWidget* parent = nullptr, std::uint32_t style = RBS_AUTOSIZE);
    ~ReBarCtrl() override;

    // Inserts before `index` (-1: at the end); the band's child becomes the rebar's child
    // window. False for a null child.
    bool InsertBand(int index, const REBARBANDINFO& band);
    // Adds a bar as a band sized to it (the class library's AddBar).
    bool AddBar(QWidget* bar, std::uint32_t style = RBBS_NOGRIPPER);
    int GetBandCount() const { return int(m_bands.size()); }
    // RB_GETBANDINFO: fills the fields the mask asks for; false out of range.
    bool GetBandInfo(int index, REBARBANDINFO& out) const;
    bool SetBandInfo(int index, const REBARBANDINFO& in);
    // RB_SHOWBAND: clears or sets the band's RBBS_HIDDEN; false out of range.
    bool ShowBand(int index, bool show);
    // RB_DELETEBAND: the band goes; its child stays the rebar's child, hidden, for its owner.
    bool DeleteBand(int index);
    // The band under the point (rebar coordinates), -1 when none.
    int HitTestBand(QPoint p) const;
    QRect BandRect(int index) const;

    void SetBkColor(const QColor& colour);
    QColor GetBkColor() const { return m_background; }
    // The height of the rows of bands: each row as tall as the tallest visible band. A band
    // that does not fit beside the ones before it starts a new row.
    int GetBarHeight() const;
    QSize sizeHint() const override;

    // Lays the bands out again (children moved to their bands).
    void RecalcLayout();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Band {
        REBARBANDINFO info;
        QPointer<QWidget> child;
        QRect rect;
    };
    // The row of each band at the width (-1 for a band not shown), and the number of rows.
    std::vector<int> BandRows(int width, int* rows = nullptr) const;
    int RowHeight() const;

    std::vector<Band> m_bands;
    QColor m_background;
    std::uint32_t m_style;
    bool m_laying = false;
};

} // namespace platform::gui
