#pragma once

#include "workstation/resources/ResourceIds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QRegion>

#include "platform/gui/Window.h"
#include "workstation/toolkit/ColorPickers.h"

class QEventLoop;

// The tool balloon: a top-most rounded pop-up with a tail pointing at a spot of a target
// window, holding a colour swatch, two line-width buttons and, when the target offers one, a
// style list. Every choice reaches the target as a property change: through its property
// object when it has one, else as WmPickerValue. It closes when the mouse leaves it.
namespace olbem {

constexpr std::uint32_t WmQueryPickerData = res::WmQueryPickerData;
constexpr std::uint32_t WmOpenToolBubble = res::WmOpenToolBubble;
constexpr int kPropStyleList = 35;

// The property operations of a target object.
class PickerTarget {
public:
    virtual ~PickerTarget() = default;
    virtual long GetValue(int id, long value) = 0;
    virtual void SetValue(int id, long value) = 0;
};

// What a target hands out for the style list (1563, 35); the balloon owns it afterwards.
struct OptionListRecord {
    int current = 0;
    std::vector<std::string> names;
    std::vector<int> values;
};

// The body and tail of a balloon of `rect`'s size: tail side 0 top, 1 left, 2 bottom,
// 3 right; position a fraction of that side; length in pixels.
struct BubbleShape {
    QRegion region;
    QPoint tip;
};
BubbleShape MakeBubbleShape(const QRect& rect, int side, double position, int length);

class Bubble : public platform::gui::Window {
    Q_OBJECT

public:
    static constexpr int kFirstPickerId = 200;
    // Tail lengths, sides and positions in the order placement tries them.
    static const std::vector<int>& TailLengths();
    static const std::vector<int>& Sides();
    static const std::vector<double>& Positions();

    explicit Bubble(PickerTarget* object = nullptr);
    ~Bubble() override;

    // Builds the pickers for the target (what message 1598 does).
    int BuildPickers(platform::gui::Window* target);
    // Picks a shape whose tip lies on the point, inside the owner's client area (`allowed`,
    // screen coordinates) and, unless mode 1, overlapping the target's region by less than
    // 20 x 20 pixels. False, with no region kept, when none fits.
    bool Place(const QPoint& point, const QRect& allowed, const QRegion& targetScreenRegion,
               int mode);
    // Places when needed, moves the tip onto the point, shows and runs until the mouse
    // leaves. `allowed` is the main window's client area in screen coordinates.
    int ShowModalAt(const QPoint& point, const QRect& allowed, int mode);
    void EndModal(int result = 0);

    int TailSide() const { return m_tailSide; }
    double TailPosition() const { return m_tailPosition; }
    int TailLength() const { return m_tailLength; }
    QPoint TailTip() const { return m_tailTip; }
    bool HasRegion() const { return m_hasRegion; }
    const QRegion& Region() const { return m_region; }
    const std::vector<QWidget*>& Pickers() const { return m_pickers; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QPointer<platform::gui::Window> m_target;
    PickerTarget* m_object;          // not owned: the target's
    std::vector<QWidget*> m_pickers; // children, deleted with the balloon
    QRegion m_region;
    bool m_hasRegion = false;
    bool m_tracking = false;
    QPoint m_tailTip;
    int m_tailLength = 20;
    int m_tailSide = 0;
    double m_tailPosition = 0.25;
    QRect m_closing;
    QEventLoop* m_loop = nullptr;
    int m_result = 0;
};

} // namespace olbem
