#pragma once

#include <limits>
#include <string>
#include <vector>

#include "charting/PictureCache.h"
#include "platform/core/Archive.h"
#include "platform/core/OleDate.h"
#include "platform/gui/Color.h"
#include "platform/gui/DC.h"
#include "recordsets/records/Watcher.h"
#include "series/PGraph.h"

namespace vantrel {

// Client rectangle of a pane, inclusive of right and bottom as the graphs count them.
struct PaneRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class GGraph;

// What a graph needs from the pane that shows it.
class GraphOwner {
public:
    virtual ~GraphOwner() = default;
    virtual PaneRect GraphClientRect() const = 0;
    // Invalidate, erase and update at once.
    virtual void RepaintAll() = 0;
    virtual int NewGraphID() { return 0; }
    virtual GGraph* FindGraph(int /*gid*/) { return nullptr; }
    virtual plintar::Source* FindSource(int /*sid*/) { return nullptr; }
};

// Carrier of the property protocol of the chart property sheet; both answer 0 here.
// Serialisable; stores nothing.
class Target : public platform::Serializable {
    QEB_DECLARE_SERIAL(Target)
public:
    void Serialize(platform::Archive& ar) override;
    virtual long GetValue(unsigned id, long value);
    virtual long SetValue(unsigned id, long value);
};

// One plotted series of a pane: maps its points to pixels and back and chooses its limits.
// The graph holds one user of its series while subscribed (AddGraphWatch) and owns an
// unsubscribed one. Its watchers get 3 (point added), 33 (limits changed) and 129 (cleared),
// the graph as sender. User-interface thread only.
class GGraph : public Target {
    QEB_DECLARE_SERIAL(GGraph)
public:
    enum Limit { AutoMax = 0x01, FixedMax = 0x02, AutoMin = 0x10, FixedMin = 0x20 };
    enum Style { Histogram = 1, Curve = 2, Point = 4, Bar = 8, Candle = 16 };

    GGraph();
    ~GGraph() override;
    GGraph(const GGraph&) = delete;
    GGraph& operator=(const GGraph&) = delete;

    long GetValue(unsigned id, long value) override;
    long SetValue(unsigned id, long value) override;
    // The graph record, then the series definition (never its points). Loading reads the
    // whole record into a new, unsubscribed series before anything changes; a failure throws
    // ArchiveError and leaves the graph as it was.
    void Serialize(platform::Archive& ar) override;

    int SetColor(platform::gui::COLORREF c) {
        m_Color = c;
        return 1;
    }
    platform::gui::COLORREF GetColor() const { return m_Color; }
    int SetStyle(unsigned style) {
        m_Style = style;
        return 1;
    }
    unsigned GetStyle() const { return m_Style; }
    void Select(int on) { m_Selected = on; }
    int IsSelected() const { return m_Selected; }
    // A resolution below 1 counts as 1.
    void SetHRez(int hRez) { m_HRez = hRez < 1 ? 1 : hRez; }
    int GetHRez() const { return m_HRez; }
    int SetLag(int lag) {
        const int old = m_Lag;
        m_Lag = lag;
        return old;
    }
    plintar::PGraph* GetPGraph() const { return m_Series; }
    int GetGid() const { return m_Series ? m_Series->GetGid() : 0; }
    void SetMainGraph(GGraph* main, int sameScale) {
        m_MainGraph = main;
        m_SameScale = sameScale;
    }
    GGraph* GetMainGraph() const { return m_MainGraph; }
    int SetMargins(int left, int bottom, int lag, int baseLag);
    // Where the graph starts in the pane: the points left of it are not drawn.
    int GetLeftMargin() const { return m_LeftMargin; }
    int SetStartGraph(const platform::OleDate& date);
    const platform::OleDate& GetStartGraph() const { return m_StartDate; }
    const platform::OleDate& GetRefDate() const { return m_RefDate; }
    void SetOwner(GraphOwner* owner) { m_Owner = owner; }
    void SetLevelOnly(int on) { m_LevelOnly = on; }
    // Indicator graphs: the start date and lag do not apply.
    void ClearStart() { m_HasStart = 0; }
    bool HasStart() const { return m_HasStart != 0; }
    void SetLimitFlags(int flags) { m_Limits = flags; }
    kelmora::Watcher& GetWatcher() { return m_Watcher; }

    // Scale and limits.
    void Reset(const PaneRect* rect);
    int SetMaxVal(double v);
    int SetMinVal(double v);
    int GetLimits() const { return m_Limits; }
    double GetMaxVal() const { return m_MaxVal; }
    double GetMinVal() const { return m_MinVal; }
    int GetExponent() const { return m_Exponent; }
    double GetYFactor() const { return m_YFactor; }
    int GetFactorCount() const { return m_FactorCount; }
    void SetScale(int value, int which);
    int IsLinear() const { return m_Linear; }
    int IsPercent() const { return m_Percent; }
    // Both answer 0 while the reference value is 0.
    double ValueToPercent(double v) const;
    double PercentToValue(double p) const;
    // 0, changing nothing, when the series has no point at the date.
    int SetRefDate(const platform::OleDate& date);
    double GetRefValue() const { return m_RefValue; }
    // Everything Display draws from apart from the scroll offset: equal keys before and after
    // a scroll mean the picture only moved.
    void AddDrawState(PictureKey& key) const;
    // The scale of the points in sight at the offset, as Display finds it before drawing;
    // the first point in sight.
    int ScaleToSight(const PaneRect& rect, int xShift);
    void GetMinMax(int from, int to, int highField, int lowField, double& max, double& min) const;
    void AdjustMinMax(int from, int to, int highField, int lowField, double& max,
                      double& min) const;
    int AddDependent(GGraph* g);
    int RemoveDependent(GGraph* g);
    void RemoveGraph();
    void MakeFactor(const PaneRect& rect);

    // Coordinates. Value2Y counts pixels up from the bottom margin.
    double Value2Y(double v) const;
    double Y2Value(double y) const;
    int GetLag() const;
    // x of point i of the series (before the caller's scroll offset), saturated.
    int XOfPoint(int i) const;
    // Screen row of a value: rect bottom - bottom margin - Value2Y, saturated.
    int RowOf(double v, const PaneRect& rect) const;
    // Point index under x (dir: where to look when its unit has none); -1 for none.
    int SeqFromX(int x, int dir) const;
    int XFromSeq(int seq) const;
    // 1 when row y is within tolerance of point i; distance gets the pixel distance.
    int OnPoint(int i, int y, const PaneRect& rect, int tolerance, int* distance) const;

    // Time units and dates. DateFromX: the series' first date x units on, less the lag;
    // XFromDate: the units to the date plus the lag. A null date and 0 without a series.
    platform::OleDate DateFromX(int x) const;
    int XFromDate(const platform::OleDate& date) const;
    platform::OleDate PositionToValue(int x, int y, double& value) const;
    int ValueToPosition(const platform::OleDate& date, double value, int& y) const;
    // The series' span in units, plus the lag while the start applies; 0 without a series.
    int GetSpan() const;
    // Label of X tick index with step units per tick; 0 while the start date is not set.
    int GetTickString(int step, int index, std::string& text) const;
    // What the labels depend on, as a text that changes when they may: the start and the
    // series' unit and calendar. Empty without a series.
    std::string GetTickKey() const;
    // The point under x (FindPoint's dir), null without a factor.
    plintar::PObj* FindObjectFromX(int x, int dir) const;
    plintar::PObj* GetLastPoint() const;
    // Distance to the point under (x, y) in a client of width x height, its description in
    // text; 0 without a factor, -1 without a point within 5 pixels.
    int GetDescription(int x, int y, int width, int height, std::string& text) const;

    // Fills the graph's series (made empty with a new id when there is none) from source
    // through func, following it when follow; the source becomes the main graph.
    int FillGraph(GGraph* source, const plintar::GFunc* func, int follow);
    // After loading: owner = pane; refilled from the graph of its parent id, or subscribed to
    // the source of its source id.
    int MakeLinks(GraphOwner* pane);
    int GetSameScale() const { return m_SameScale; }

    // Draws the visible points in the graph's style; rect is the pane's client rectangle
    // (inclusive), xShift the scroll offset. 0 without a series or points, else 1. Stops after
    // the first point past the right edge.
    // Draws the points in sight; with a column range (pane pixels) only the points whose
    // marks reach it, for a picture that is drawn again in strips under a clip.
    int Display(const PaneRect& rect, platform::gui::DC& dc, int xShift,
                int fromX = std::numeric_limits<int>::min(),
                int toX = std::numeric_limits<int>::max());
    // Time unit offset of point i (in range), from the columns.
    int OffsetOf(int i) const;
    // Inverts a cx x cy block at (x, y) with green, as an exclusive-or copy (image DCs).
    static void DrawSel(platform::gui::DC& dc, int x, int y, int cx, int cy);

    // Series. Lets go of the previous series (one user dropped when subscribed, else deleted).
    void AddGraphWatch(plintar::PGraph* series);
    plintar::PGraph* Replace(plintar::PGraph* series);

private:
    static int OnSeries(long a, unsigned long event, void* context, void* sender, void* item,
                        void* extra);
    void ReleaseSeries();
    void Repaint();
    // The start at the first point's day (its session's open) and the lag from there to it.
    void StartAtDay();
    // Time units from this graph's first point to the other's, in this graph's calendar.
    long UnitsToFirstOf(const GGraph& other) const;

    plintar::PGraph* m_Series = nullptr;
    platform::gui::COLORREF m_Color = 0xFF0000;
    platform::gui::COLORREF m_BackColor = 0;
    double m_YFactor = 0;
    int m_LeftMargin = 5;
    int m_BottomMargin = 5;
    int m_FactorCount = 0;
    double m_XFactor = 0;
    double m_MaxVal = 0;
    double m_MinVal = 0;
    int m_Exponent = 0;
    double m_RefValue = 0;
    platform::OleDate m_RefDate;
    platform::OleDate m_StartDate;
    int m_Lag = 0;
    int m_BaseLag = 0;
    GGraph* m_MainGraph = nullptr;
    unsigned m_Style = Curve;
    kelmora::Watcher m_Watcher;
    kelmora::WatchList m_Watches;
    void* m_Watch = nullptr;
    int m_HRez = 1;
    int m_Limits = AutoMax | AutoMin;
    int m_Selected = 0;
    int m_SelStep = 10;
    std::string m_Sight; // what the first point in sight was last found for
    int m_SightFirst = -1;
    int m_HasStart = 1;
    int m_Linear = 1;
    int m_Percent = 0;
    int m_SameScale = 0;
    int m_LineWidth = 1;
    int m_PenStyle = 0;
    int m_Relative = 0;
    int m_FirstSeq = 0;
    std::vector<GGraph*> m_Dependents;
    GraphOwner* m_Owner = nullptr;
    int m_LevelOnly = 0;
    plintar::TradeDate m_Start; // calendar date of the graph's first time unit
    // Extremes of the own series' points [first, end), all before its last point.
    struct ExtremesCache {
        bool valid = false;
        int first = 0, end = 0, high = 0;
        double max = -std::numeric_limits<double>::infinity();
        double min = std::numeric_limits<double>::infinity();
    } m_Extremes;
};

} // namespace vantrel
