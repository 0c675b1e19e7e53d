#pragma once

#include <cstdint>

#include <QObject>
#include <QPointer>
#include <QRect>

#include "platform/gui/DC.h"
#include "platform/gui/Messages.h"

class QPaintEvent;
class QWidget;

// Taking over a control: an object attached to a control (built from a template or bound
// by its owner) sees the control's messages first and may paint it, while the control
// keeps its own keyboard, focus and click behaviour. At most one object per control.
namespace platform::gui {

// What a control asks its colours with (the reflected WM_CTLCOLOR, wParam points to it).
struct CtlColor {
    COLORREF text = 0;
    COLORREF background = 0xFFFFFF;
    bool hollow = false; // the null brush: the parent shows through
    bool answered = false;
};

// The owner-draw request a control with BS_OWNERDRAW paints itself through.
struct DrawItemStruct {
    DC* dc = nullptr;
    QRect rect;
    std::uint32_t state = 0;  // ODS_
    std::uint32_t action = 0; // ODA_
    int controlId = -1;
};

class ControlHook : public QObject {
    Q_OBJECT

public:
    // Attaches to the control; a previous object of the control lets go of it.
    explicit ControlHook(QWidget* control);
    ~ControlHook() override;

    QWidget* Control() const { return m_control; }
    // The object attached to the control, null when none.
    static ControlHook* Of(const QWidget* control);

    // Messages to the control arrive here first; unhandled ones go to DefControlProc.
    virtual LRESULT WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam);
    // The standard control's own answer.
    LRESULT Default(std::uint32_t msg, WPARAM wParam, LPARAM lParam);

    // The control's painting: when PaintsItself, OnPaint paints it and the control's own
    // painting is skipped. Owner-drawn buttons arrive at DrawItem instead.
    virtual bool PaintsItself() const { return false; }
    virtual void OnPaint(DC& dc) {}
    virtual void DrawItem(DrawItemStruct& item) {}
    // Asks WM_CTLCOLOR again and gives the control those colours.
    void RefreshColors();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> m_control;
};

// A message to a control: its attached object first, else the standard control's answer
// (BM_GETCHECK, BM_SETCHECK, WM_GETDLGCODE).
LRESULT SendControlMessage(QWidget* control, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
LRESULT DefControlProc(QWidget* control, std::uint32_t msg, WPARAM wParam, LPARAM lParam);

// The check box and radio glyphs of DrawFrameControl (DFC_BUTTON), in the current style.
constexpr std::uint32_t DFC_BUTTON = 4;
constexpr std::uint32_t DFCS_BUTTONCHECK = 0x0000;
constexpr std::uint32_t DFCS_BUTTONRADIO = 0x0004;
constexpr std::uint32_t DFCS_INACTIVE = 0x0100;
constexpr std::uint32_t DFCS_PUSHED = 0x0200;
constexpr std::uint32_t DFCS_CHECKED = 0x0400;
bool DrawFrameControl(DC& dc, const QRect& rect, std::uint32_t type, std::uint32_t state,
                      const QWidget* styleOf = nullptr);

} // namespace platform::gui
