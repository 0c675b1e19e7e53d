#pragma once

#include <string>
#include <vector>

#include <QPointer>

#include "charting/AxisMath.h"
#include "charting/InvertOverlay.h"
#include "charting/PictureCache.h"
#include "charting/Trackers.h"
#include "platform/core/Archive.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Window.h"

namespace vantrel {

// A small plotting window over an array of values; the base of the axes. Serialisable
// ("GObj"), storing nothing of its own.
class GObj : public platform::gui::Window, public platform::Serializable {
    Q_OBJECT
    QEB_DECLARE_SERIAL(GObj)
public:
    explicit GObj(QWidget* parent = nullptr);
    void Serialize(platform::Archive& ar) override;

    // 1 X axis, 2 Y axis; anything else is refused (0) and the type kept.
    int SetType(int type);
    int GetType() const { return m_Type; }
    double GetMaxVal() const { return m_MaxVal; }
    double GetMinVal() const { return m_MinVal; }

    virtual void Size(unsigned type, int cx, int cy);
    virtual void MakeFactor();
    virtual void Redisplay();
    // Index of the value under x; -1 without a factor or left of the plot.
    virtual int GetPoint(int x);
    virtual int SetMaxVal(double max, double min);
    virtual void SetHRez(int hRez);

    // Values plotted (not owned; null for none).
    void SetData(const std::vector<double>* data);
    // Moving averages of period n, truncated to whole numbers: count - n + 1 of them, none
    // for n < 1 or n > count. Returns 1.
    int MakeMa(int n);
    const std::vector<double>& GetMa() const { return m_Ma; }

    int m_Type = 0;
    double m_MaxVal = 0;
    double m_MinVal = 0;
    int m_HRez = 1;
    const std::vector<double>* m_Data = nullptr;
    double m_ValuePerPixel = 0;
    double m_PixelsPerPoint = 1;
    int m_DrawCount = 0;
    std::vector<double> m_Ma;
    int m_MaPeriod = 0;
    InvertOverlay& Overlay() { return m_Overlay; }
    // 0x5F6 (a move relayed with a QPoint*) reports the point as a move does.
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // A Ctrl-drag tracks a band and reports the indices under its edges (0x5F5).
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    InvertOverlay m_Overlay;
    XTracker m_Tracker;
};

// The axis window of a pane: a Y axis along the pane's left edge with value ticks and labels,
// or an X axis along its bottom with time ticks and date labels. A child of the view whose
// owner is the pane; it takes its limits and labels from the pane. Serialisable ("GAxis").
class GAxis : public GObj {
    Q_OBJECT
    QEB_DECLARE_SERIAL(GAxis)
public:
    explicit GAxis(QWidget* parent = nullptr);
    // The axis record. Storing writes 0 alone for an axis without a window; loading reads the
    // fields when the first is non-zero and otherwise keeps the defaults.
    void Serialize(platform::Archive& ar) override;
    // The record read apart from the axis, so that a pane applies it only once its whole
    // record has read.
    // One division is at least a pixel row of the tallest pane a screen holds.
    static constexpr int kMaxDivisions = platform::Archive::kMaxScreenExtent;
    struct Record {
        bool hasWindow = false;
        platform::gui::COLORREF fg = 0, back = 0;
        int linear = 1, percent = 0, divisions = 4, thickness = 30;
    };
    static Record ReadRecord(platform::Archive& ar);
    void ApplyRecord(const Record& r);

    // Places the axis over its owner pane in the view's coordinates and repaints.
    void Size(unsigned type, int cx, int cy) override;
    void SetHRez(int hRez) override;
    // Line, page and thumb scrolling of an X axis; returns the amount scrolled.
    virtual int ScrollAxis(unsigned code, unsigned position);
    // Refused (0) while locked; limits are given as values and kept as mantissas of
    // 10^exponent.
    virtual int SetLimits(double max, double min, int exponent);

    // The scale commands: flip the flag and tell the owner pane (0x617).
    void ToggleLog();
    void TogglePercent();
    // Fixes both limits of every graph of the owner (0x600 min, then max) and repaints; the
    // Limits command gets them from the Min/Max dialog.
    void ApplyLimits(double min, double max);
    // The property protocol of the axis (0x61B get, 0x61C set).
    long GetValue(unsigned id, long value);
    long SetValue(unsigned id, long value);
    // Sub-menu "Axis" as the context menu shows it: the scale items greyed on an X axis,
    // checked by the scale flags on a Y axis.
    platform::gui::Menu AxisMenu();

    // Y: -1 divisions, -2 spacing, -3 bottom, 0..n rows; X: 0..count-1 positions; -1 else.
    int GetTick(int i);
    // Takes a date offered by the pane; 1 when the axis must repaint.
    // The X ticks whose position, as GetTick answers it, lies within [from, to]: a frame
    // asks for the ticks it can show without a walk over the whole series. first > last
    // when none does.
    void XTicksWithin(int from, int to, int& first, int& last);
    int OfferDate(const platform::OleDate& date);
    // Label texts of a Y axis by division, bottom first (none while the maximum is 0), and the
    // power-of-ten label ("" for exponent 0).
    std::vector<std::string> YLabels() const;
    std::string ExponentText() const;
    // Draws the axis in rect; printing draws unclipped and unshifted.
    void DrawAxis(platform::gui::DC& dc, const QRect& rect, int xShift, bool printing);

    void SetOwner(platform::gui::Window* pane) { m_Owner = pane; }
    platform::gui::Window* GetOwner() const { return m_Owner; }
    void SetThickness(int t) { m_Thickness = t; }
    void SetDivisions(int n) { m_Divisions = n; }
    void SetOffsets(int leftOffset, int bottomMargin) {
        m_LeftOffset = leftOffset;
        m_BottomMargin = bottomMargin;
    }
    void SetBackColor(platform::gui::COLORREF c);
    void SetScaleFlags(int linear, int percent) {
        m_Linear = linear;
        m_Percent = percent;
    }
    void SetXShift(int shift) { m_XShift = shift; }
    // The window exists for the pane (made by it); an axis without one is stored as 0.
    bool HasWindow() const { return m_HasWindow; }
    void SetHasWindow(bool on) { m_HasWindow = on; }
    // The cached label texts, by tick index.
    const std::vector<std::string>& Labels() const { return m_Labels; }

    int m_Thickness = 30;
    int m_Divisions = 4;
    AxisDates m_Dates;
    int m_BottomMargin = 40;
    int m_LeftOffset = 40;
    int m_XShift = 0;
    int m_TickUnits = 0;
    int m_Locked = 0;
    int m_Linear = 1;
    int m_Percent = 0;
    int m_Exponent = 0;
    std::vector<std::string> m_Labels = std::vector<std::string>(50);
    std::string m_LabelKey; // what the cached labels were made for
    platform::gui::COLORREF m_BackColor = 0xFFFFFF;
    platform::gui::COLORREF m_FgColor = 0xFF0000;

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    // Empties the label cache when the step or the owner's answer to CM_GETTICKKEY changed.
    void DropStaleLabels();
    void mouseMoveEvent(QMouseEvent* e) override;

public:
    // The ticks the owner counts for the current step.
    int TickCount() { return TickCountFromOwner(); }
    // The axis window's last picture, drawn again only when what it shows changed.
    const PictureCache& Picture() const { return m_Picture; }

private:
    PictureKey PictureState();
    void ComputeTickUnits();
    int TickCountFromOwner();
    QPointer<platform::gui::Window> m_Owner;
    bool m_HasWindow = false;
    PictureCache m_Picture;
    bool m_LabelsMissing = false;
};

} // namespace vantrel
