#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QCursor>
#include <QImage>
#include <QPointer>

#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/Info.h"
#include "charting/InvertOverlay.h"
#include "charting/PaneGraphCommands.h"
#include "charting/PaneIndicators.h"
#include "charting/PaneLayout.h"
#include "charting/PaneMarks.h"
#include "charting/PaneMouse.h"
#include "charting/PaneShapes.h"
#include "platform/core/Archive.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Window.h"
#include "recordsets/records/Watcher.h"

namespace plintar {
class GFunc;
class PObj;
class Source;
} // namespace plintar

namespace vantrel {

class GShape;

// The options of a graph's style that the property sheet lists (property 35).
struct OptionList {
    int current = -1;
    std::vector<std::string> names;
    std::vector<int> values;
};

// A band of the view repainted with whatever of its panes and axes lies in it: Qt leaves a
// child that paints opaquely out of its parent's update, so each child meeting the band is
// told itself.
void UpdateViewBand(QWidget& view, const QRect& band);

// One horizontal band of a chart: a child of the chart view that plots its graphs over a
// shared time axis, with a Y axis and an X axis window beside it (children of the view that
// the pane owns and stacks) and a read-out box. It has a small caption (title, close box) and
// a thick frame; it is placed with its frame outside the view's client area and sizes only by
// its lower edge. Serialisable ("XWnd"). User-interface thread only.
class XWnd : public platform::gui::Window, public platform::Serializable, public GraphOwner {
    Q_OBJECT
    QEB_DECLARE_SERIAL(XWnd)
public:
    enum AxisId { kYAxisId = 1010, kXAxisId = 1020, kInfoId = 99 };

    explicit XWnd(QWidget* parent = nullptr);
    ~XWnd() override;

    // Makes the pane a child of the view at rect (view coordinates) with its axes and
    // read-out box, as the view's creation of a pane does.
    bool Create(platform::gui::Window* view, const QRect& rect, int id);
    // The pane record. Loading reads the whole record before anything changes; a wrong class
    // in the graph list, drawing objects (not known yet) or a short record throw ArchiveError
    // and leave the pane as it was.
    void Serialize(platform::Archive& ar) override;

    // ---- graphs ----
    virtual GGraph* NewGraph(plintar::PGraph* series, int lag, int lead);
    virtual GGraph* NewGraph(GGraph* source, const plintar::GFunc* func, int follow, int sameScale);
    // An overlay of the main graph; lag -1 takes the units between both first dates.
    GGraph* NewGraph(int lag, plintar::PGraph* series);
    GGraph* ShowGraph(plintar::PGraph* series);
    GGraph* SetMainPGraph(plintar::PGraph* series);
    GGraph* AddFuncGraph(const plintar::GFunc* func);
    void SetParentGraph(GGraph* graph);
    int RemoveGraph(GGraph* graph);
    void Clean();
    void Reset();
    int MakeLinks();
    int GraphCount() const { return static_cast<int>(m_Graphs.size()); }
    GGraph* GetMainGGraph() const { return m_Graphs.empty() ? nullptr : m_Graphs.front(); }
    plintar::PGraph* GetMainPGraph() const;
    const std::vector<GGraph*>& Graphs() const { return m_Graphs; }
    int GetSpan() const;
    std::string GetDateFormatA() const;
    double Liquidity(const platform::OleDate& date) const;
    // The graph on the clipboard as format "Graph"; false without a graph.
    bool Copy(GGraph* graph);
    // The pasted graph's source (owned by the view after 0x61D; the caller's otherwise), or
    // null, changing nothing, unless the whole block reads.
    plintar::Source* Paste();

    // ---- layout ----
    virtual int Size(unsigned type, int cx, int cy, int top, int bottomGap);
    virtual void Redraw();
    virtual int GetLocation(int cx, int cy, PaneRect& rect);
    virtual void OnHScroll(unsigned code, unsigned pos);
    virtual int ExtraLen() { return 0; }
    virtual int ToolTipText(unsigned id, std::string& text);
    PaneKind Kind() const { return m_Kind; }

    void SetHRez(int hRez);
    int GetHRez() const { return m_HRez; }
    int GetXShift() const { return m_XShift; }
    int SetXShift(int shift);
    int SetHeight(int height);
    void GetMargins(int& yAxisWidth, int& xAxisHeight) const;
    void SetRefDate(const platform::OleDate& date);
    // The date under a screen point becomes the reference date.
    void SetRefDate(const QPoint& screen);
    void SetBgColor(platform::gui::COLORREF c);
    void SetAxisColor(platform::gui::COLORREF c);
    platform::gui::COLORREF GetColor();
    void SetTitle(const std::string& title);
    std::string GetTitle();
    GAxis* GetXAxis();
    GAxis* GetYAxis() const { return m_YAxis.data(); }
    Info* GetInfo() const { return m_Info.data(); }
    // Stacks the pane and its axes directly above this pane's axes; returns the previous one.
    XWnd* SetCover(XWnd* pane);
    platform::OleDate PositionToValue(int x, int y, double& value);
    int ValueToPosition(const platform::OleDate& date, double value, int& y);
    GGraph* GetPtDescription(int x, int y, std::string& text);
    void SetCurrGraph(GGraph* g) { m_CurrGraph = g; }
    GGraph* GetCurrGraph() const { return m_CurrGraph; }
    // The series of the graph (or the main graph) becomes its ratio to the other; the old
    // series is let go. The other series stays the caller's.
    void PriceRatio(plintar::PGraph* other);
    void MakeRelative(GGraph* graph, plintar::PGraph* other);
    // Property 35's list for the current graph (null without one).
    std::unique_ptr<OptionList> StyleOptions() const;

    // ---- the pane's parts: drawing objects (owned by the pane; child windows of it), graph
    // commands, indicator commands, pattern marks ----
    const std::vector<GShape*>& Shapes() const { return m_Shapes; }
    PaneShapes& Objects() { return m_ShapeObjects; }
    PaneGraphCommands& GraphCommands() { return m_GraphCommands; }
    PaneIndicators& Indicators() { return m_Indicators; }
    PaneMarks& Marks() { return m_Marks; }
    int m_NextChildId = 100;

    // ---- the mouse: tools, crosshair and read-out ----
    PaneMouse& Mouse() { return m_Mouse; }
    const PaneMouse& Mouse() const { return m_Mouse; }
    // The read-out box's timer: the description shows once the mouse rests.
    static constexpr std::uint32_t kInfoTimer = 1000;

    // Full repaints of the client (graphs drawn again), as opposed to overlay-only ones.
    int ContentPaints() const { return m_ContentPaints; }
    // Of those, the ones that moved the last picture and drew only the strips a scroll
    // uncovered.
    int ScrollPaints() const { return m_ScrollPaints; }

    // ---- painting ----
    // With a column range, the graphs draw only the points that reach it (see GGraph::Display).
    void DrawOnDC(platform::gui::DC& dc, const PaneRect& rect, int xShift,
                  int fromX = std::numeric_limits<int>::min(),
                  int toX = std::numeric_limits<int>::max());
    void DrawDC(platform::gui::DC& dc, const QRect& rect, bool printing);
    // What the client showed at the last paint (the overlay composes over it).
    const QImage& LastPaint() const { return m_LastPaint; }
    InvertOverlay& Overlay() { return m_Overlay; }
    // The incremental update of a point added to the main graph.
    void AddPoint();
    // Bands of the view invalidated by AddPoint, in view coordinates, while recording.
    void RecordInvalidations(bool on) {
        m_Recording = on;
        m_Invalidations.clear();
    }
    const std::vector<QRect>& Invalidations() const { return m_Invalidations; }
    int FullRepaints() const { return m_FullRepaints; }

    // GraphOwner.
    PaneRect GraphClientRect() const override;
    void RepaintAll() override;
    // Schedules a paint of the pane's own time axis (a window apart from the pane).
    void RepaintTimeAxis();
    int NewGraphID() override;
    GGraph* FindGraph(int gid) override;
    plintar::Source* FindSource(int sid) override;

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;
    long GetValue(unsigned id, long value);
    long SetValue(unsigned id, long value);

    // Over a graph, over a graph while the crosshair shows, elsewhere.
    QCursor m_GraphCursor;
    QCursor m_CrossCursor;
    QCursor m_ArrowCursor{Qt::ArrowCursor};

    // Members the workstation's chart window writes directly.
    std::string m_Title;
    int m_Linear = 1;
    int m_Percent = 0;
    PanePlace m_Place;
    platform::gui::COLORREF m_BgColor = 0xC0C0FF;
    PenCycle m_Pens;
    int m_XShift = 0;
    int m_HRez = 1;
    int m_CaptionIncluded = 1;
    int m_Sizing = 0;
    int m_LastRight = 0;
    int m_Closable = 1;
    int m_YAxisWidth = 60;
    int m_XAxisHeight = 40;
    int m_GridHorz = 1;
    int m_GridVert = 1;

    // For the pane's parts.
    // The graph under the cursor becomes the current one when there is none; false without
    // either.
    bool EnsureCurrGraph();
    platform::gui::Window* View() const;
    void Invalidate();
    // The graph whose comparison the view is asked for.
    GGraph* m_CompareGraph = nullptr;
    std::vector<GShape*> m_Shapes;
    // The object being drawn with a tool, until the button is let go.
    GShape* m_PendingShape = nullptr;

protected:
    // What a kind of pane makes on creation: both axes here, a Y axis only for the others.
    virtual void CreateAxes(const QRect& rect);
    // The Y axis alone of an indicator or volume pane: two divisions in the pane's colour,
    // fixed at 0..100 where `percent`.
    void CreateSideAxis(int id, const QRect& rect, bool percent);
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // A double click on the pane's title strip shows the pane's properties.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void OnTimer(std::uint32_t id) override;

    PaneKind m_Kind = PaneKind::Price;
    QPointer<GAxis> m_YAxis;
    QPointer<GAxis> m_XAxis;
    QPointer<Info> m_Info;

private:
    static int OnMainGraph(long a, unsigned long event, void* context, void* sender, void* item,
                           void* extra);
    void Subscribe(GGraph* g);
    // A graph joins the pane: the pane's scales and resolution, the first one watched.
    void AddToGraphs(GGraph* g);
    void Restack();
    void PlaceAxes();
    void InvalidateYAxis();
    QRect CloseBox() const;
    int NcHitTest(const QPoint& windowPoint) const;
    void PaintFrame();
    // What the client's picture is drawn from, the scroll offset apart.
    PictureKey ContentState();
    // The client's picture: drawn, kept, or moved by a scroll with the strips it uncovers.
    void PaintContent(const QRect& client, bool dirty);
    bool ScrollContent(const QRect& client, int dx);

    void UpdateOverlay(const QRect& r);

    bool m_ContentDirty = true;
    bool m_OverlayOnly = false;
    int m_ContentPaints = 0;
    int m_ScrollPaints = 0;

    std::vector<GGraph*> m_Graphs;
    GGraph* m_CurrGraph = nullptr;
    XWnd* m_Cover = nullptr;
    kelmora::WatchList m_Watches;
    void* m_MainWatch = nullptr;
    QImage m_LastPaint;
    std::string m_PaintedState;
    int m_PaintedShift = 0;
    bool m_ScrollPending = false;
    InvertOverlay m_Overlay;
    bool m_Recording = false;
    std::vector<QRect> m_Invalidations;
    int m_FullRepaints = 0;
    bool m_ClosePressed = false;
    bool m_SizeDrag = false;
    int m_DragStartY = 0, m_DragStartHeight = 0;
    // Axis records of the last load, for a pane created after loading.
    GAxis::Record m_LoadedAxes[2];
    PaneGraphCommands m_GraphCommands{*this};
    PaneShapes m_ShapeObjects{*this};
    PaneIndicators m_Indicators{*this};
    PaneMarks m_Marks{*this};
    PaneMouse m_Mouse{*this};
    friend class PaneMouse;
};

// An indicator pane: full width, placed from the top; a Y axis of two divisions fixed at
// 0..100 to start; it uses the view's X axis. Serialisable ("XInd").
class XInd : public XWnd {
    Q_OBJECT
    QEB_DECLARE_SERIAL(XInd)
public:
    explicit XInd(QWidget* parent = nullptr);
    enum { kIndYAxisId = 1022 };

protected:
    void CreateAxes(const QRect& rect) override;
};

// The volume pane at the bottom of the view: its graphs are histograms whose minimum stays
// at 0. It archives as a plain pane (the view stores it in place, without a class tag).
class XVolume : public XWnd {
    Q_OBJECT
public:
    explicit XVolume(QWidget* parent = nullptr);
    enum { kVolYAxisId = 101 };
    GGraph* NewGraph(plintar::PGraph* series, int lag, int lead) override;
    using XWnd::NewGraph;
    int ExtraLen() override { return 2 * kFrameWidth; }

protected:
    void CreateAxes(const QRect& rect) override;
};

// Keeps a sibling directly above another in their parent's stacking order.
void StackAbove(QWidget* widget, QWidget* below);

} // namespace vantrel
