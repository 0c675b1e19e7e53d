#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QCursor>
#include <QPainterPath>
#include <QRect>
#include <QRegion>

#include "charting/ChartMessages.h"
#include "charting/FontDef.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/Archive.h"
#include "platform/core/OleDate.h"
#include "platform/gui/Window.h"

// Drawing objects of a chart pane: transparent child windows of the pane whose window region
// is their own outline (stroked 8 pixels wide), so the mouse reaches them only on their lines.
// The shape is a set of control points held as ratios of the bounding rectangle (deflated by
// the margins), joined by edges; dragging a point's handle applies that point's rules to the
// others. The object is anchored by two (date, value) pairs so it follows the pane's scale.
//
// Record ("Shape", schema 0; int32 little-endian, doubles IEEE 64-bit, dates int32 status then
// the double):
//   drawing mode, point count, kind, line colour, pen back colour, line width, pen style,
//   fill style, fill colour, fill back colour, CString name, CString description,
//   date anchor 0, date anchor 1, double value 0, double value 1, double angle, fixed size,
//   resolution, anchor offset x, y, point count again, window control id,
//   then per point: double x ratio, double y ratio, handle lock, visible,
//                   edges (int32 count, int32 values), rules (int32 count, int32 values).
// Loading refuses, changing nothing: point counts that differ, edges or rule points (bits 0-3
// target, 4-7 reference) that name no point, counts past the bytes left, non-finite ratios.
// User-interface thread only.
namespace vantrel {

class Handle;
class XWnd;

// One control point. The handle is not owned (the object's handle list owns it).
struct ShapeDesc {
    double xRatio = 0, yRatio = 0;
    int handleLock = 0; // 1 moves only vertically, 2 only horizontally, 3 never
    int ratioLock = 0;  // 1 keeps the x ratio, 2 the y ratio, 3 both (not saved)
    int visible = 1;
    std::vector<std::int32_t> edges;
    std::vector<std::int32_t> rules;
    vantrel::Handle* handle = nullptr;
};

// Messages between a drawing object, its handles and the pane (the crosshair relay, tool
// query and colour are the chart's own, in ChartMessages.h).
enum ShapeMessage : std::uint32_t {
    SM_NEWHANDLE = 0x5FA,   // object to pane: show flag, Handle*
    SM_TRACKHANDLE = 0x5FB, // handle to object: flags (bit 0 final, 1 from a ring), Handle*
    SM_ADJUSTSHAPE = 0x5FC, // object to pane: 1 re-place from anchors, 0 re-anchor; GShape*
    SM_MOUSEMOVESHAPE = 0x604,
    SM_CLICKSHAPE = 0x608,
    SM_CROSSHAIR = 0x60B,  // 1 show, 0 hide
    SM_SELECT = 0x60D,     // select flag, object or pane
    SM_VERTLINE = 0x60F,   // id << 4, QPoint* screen point
    SM_ONSHAPE = 0x610,    // 0, GShape*: describe me
    SM_REMOVE = 0x611,     // 0, GShape*: being removed
    SM_SIGNALTEXT = 0x614, // signal id, SignalMarker** ; answers a std::string* or 0
    SM_SETHREZ = 0x61E,    // new resolution, QPoint* {first unit, y}
};

// Moves the DC's origin by a distance in logical units, so that it holds under a printer's
// mapping scale too; returns the previous origin.
QPoint OffsetLogicalOrg(platform::gui::DC& dc, int dx, int dy);

// The record {keys, screen point, sender} of relayed mouse messages.
struct ShapeRelay {
    int keys = 0;
    QPoint* screen = nullptr;
    QWidget* sender = nullptr;
};

class GShape : public platform::gui::Window, public platform::Serializable {
    Q_OBJECT
    QEB_DECLARE_SERIAL(GShape)
public:
    enum Kind {
        Line = 1,
        HorzLine = 2,
        VertLine = 3,
        Rect = 4,
        Triangle = 5,
        Ellipse = 6,
        SignalKind = 8,
        Zoom = 9,
        TextKind = 10,
        Fib = 11
    };

    explicit GShape(QWidget* parent = nullptr);
    ~GShape() override;

    // A Text for kind 10, a GShape for every other kind; never null. The caller owns it.
    static GShape* CreateForKind(int kind);

    // Makes the window a child of the pane on rect (pane client coordinates), hidden.
    bool CreateWindow(platform::gui::Window* pane, const QRect& rect, int id);
    // Builds the control points, name and drawing mode of the kind; returns 1.
    int SetupKind(const QRect& rect, int kind, const QPoint& start);
    int SetAnchor(int n, const platform::OleDate& date, double value);
    int GetKind() const { return m_Kind; }
    int IsSelected() const { return m_Selected; }
    void SetResolution(int r) { m_Resolution = r; }
    void DropPicture() { m_RegionCurrent = false; }
    QPoint RatioToPoint(double rx, double ry, const QRect& rect) const;
    void ToggleSelect();
    // Hides the object and its ring, tells the pane (which deletes them after the command).
    void Remove();
    int SetLineWidth(int width);
    int SendToLinked(std::uint32_t msg, platform::gui::WPARAM w, platform::gui::LPARAM l);
    int MoveLinked(int x, int flags);
    void PlaceHandles();
    // The outline region (stroked 8 wide) in the object's client coordinates.
    QRegion OutlineRegion();
    // Shows the window unless its outline is empty (an empty mask would mean no mask).
    void ShowObject();

    // ---- virtual operations ----
    virtual void BuildPicture();
    // Draws into rect of the DC; colour 0 is not special here.
    virtual void Draw(platform::gui::DC& dc, const QRect& rect, platform::gui::COLORREF colour,
                      bool clear, bool printing);
    // rect: the anchor rectangle in pane client coordinates.
    virtual void Place(const QRect& rect);
    virtual int PrepareMenu() { return 0; }
    virtual int OnPaneSize(int, int, int) { return 0; }
    virtual int Describe(std::string& out, const std::string& dateFormat);
    virtual int TrackHandle(int flags, vantrel::Handle* handle);
    virtual void AfterCreate() {}
    virtual void SetSignal(int, int, const QPoint&) {}
    virtual QPoint GetAnchorOffset() const;
    virtual void Refresh() {}
    // The outline as a path in rect's coordinates (segments for mode 1, an ellipse for 2).
    QPainterPath BuildPath(const QRect& rect) const;

    void Serialize(platform::Archive& ar) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

    // The window rectangle in pane client coordinates.
    QRect PaneRectOfWindow() const;
    void MoveWindowTo(const QRect& paneRect);
    platform::gui::Window* Pane() const;
    const std::vector<ShapeDesc>& Points() const { return m_Points; }
    const std::vector<vantrel::Handle*>& Handles() const { return m_Handles; }
    GShape* RingNext() const { return m_Link; }
    // Joins other's ring right after this object.
    void LinkAfter(GShape* other);
    int SavedId() const { return m_SavedId; }
    platform::OleDate AnchorDate(int n) const { return m_Dates[n & 1]; }
    double AnchorValue(int n) const { return m_Values[n & 1]; }
    bool IsRemoving() const { return m_Removing != 0; }
    QSize FixedSize() const { return QSize(m_Width, m_Height); }
    int DrawingMode() const { return m_DrawMode; }
    const QRect& DragOutline() const { return m_DragOutline; }

    // Fields with the defaults of a new object.
    int m_Busy = 0;
    int m_Width = 0, m_Height = 0;
    int m_SigOffX = 0, m_SigOffY = 0, m_DesignW = 0, m_DesignH = 0;
    int m_MarginX = 3, m_MarginY = 3;
    platform::gui::COLORREF m_TextColor = 0;
    FontDef m_Font;
    std::string m_Name;
    std::string m_Description;
    int m_Hot = 0;
    QCursor m_HotCursor;
    int m_Resolution = 1;
    int m_Forwarded = 0;
    int m_FixedSize = 0;
    int m_CursorUpdate = 1;
    int m_Tracking = 0;
    double m_Angle = 0;
    int m_SignalBitmap = 0, m_SignalId = 0;
    platform::gui::COLORREF m_LineColor = 0xFF0000;
    platform::gui::COLORREF m_PenBkColor = 0;
    int m_LineWidth = 1;
    int m_PenStyle = 0;
    platform::gui::COLORREF m_FillColor = 0x00FF00;
    platform::gui::COLORREF m_FillBkColor = 0xFFFFFF;
    int m_FillStyle = 0;
    int m_AnchorOffX = 0, m_AnchorOffY = 0;

protected:
    // Subclasses' fields after the shape record: storing writes them; loading reads them and
    // returns what applies them once the whole record has read.
    virtual void WriteExtra(platform::Archive&) {}
    virtual std::function<void()> ReadExtra(platform::Archive&) { return {}; }
    // The text a text or signal shows, whose font, text and colour items the shape's window
    // answers (TextItemMessage); null for a shape without one.
    virtual std::string* ItemText() { return nullptr; }
    // The font, text and text colour items of the property protocol that texts and signals
    // share (9, 11, 12; 33 and 34 answer 1); false for any other message or item.
    bool TextItemMessage(std::uint32_t msg, platform::gui::WPARAM wParam,
                         platform::gui::LPARAM lParam, std::string& text,
                         platform::gui::LRESULT& result);
    // Painting through an off-screen picture; the handles' squares stay clipped out.
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The object's pop-up at a screen point while hot; else the request goes to the pane.
    void ContextMenuAt(QPoint screen);
    void OnTimer(std::uint32_t id) override;
    void MouseMove(QPoint client, int keys);
    void ButtonDown(QPoint client, int keys);
    void RedrawPaneUnder();
    void ApplyRules(int moved);
    void SetCursorFromTool();

    std::vector<ShapeDesc> m_Points;
    std::vector<vantrel::Handle*> m_Handles; // owned
    int m_SavedId = 0;
    bool m_RegionCurrent = false;
    int m_Selected = 0;
    QRect m_DragOutline{-1, 0, 0, 0};
    int m_DrawMode = 1;
    int m_Kind = 0;
    std::uint8_t m_Removing = 0;
    platform::OleDate m_Dates[2];
    double m_Values[2] = {0, 0};
    GShape* m_Link = nullptr;

private:
    friend class vantrel::Handle;
    void DestroyHandles();
    // A handle going away on its own (its window deleted with the pane).
    void ForgetHandle(vantrel::Handle* h);
    void Unlink();
    // The property CM_GETVALUE asks for (text, value and date ones written through lParam),
    // and CM_SETVALUE's change, passed on to the linked objects unless it came from them.
    platform::gui::LRESULT PropertyValue(unsigned id, platform::gui::LPARAM lParam);
    void SetProperty(platform::gui::WPARAM wParam, platform::gui::LPARAM lParam);
};

} // namespace vantrel
