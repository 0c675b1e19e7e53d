#pragma once

#include "workstation/resources/ResourceIds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>

#include "platform/gui/Dialog.h"
#include "platform/gui/Window.h"

class QEventLoop;

// The small pickers: the hover base of the balloon's square buttons, the line-width buttons,
// the colour swatch with its pop-up palette of 27 colours, and the dialog of 16 custom
// colours. A swatch, a palette and a size button report a choice with WmPickerValue
// (wParam a property id: 5 colour, 15 line width; lParam the value), so the receiver treats it
// as a property change.
namespace olbem {

using platform::gui::COLORREF;

constexpr std::uint32_t WmPickerValue = res::WmPickerValue;
constexpr int kPropColor = 5;
constexpr int kPropLineWidth = 15;
// WM_MOUSELEAVE as a host relays it to the control under the mouse.
constexpr std::uint32_t WM_MOUSELEAVE_RELAYED = 0x02A3;

// Tracks hover and press and repaints itself on its parent. It asks for no leave
// notifications: its host relays WM_MOUSELEAVE.
class TWinBase : public platform::gui::Window {
    Q_OBJECT

public:
    explicit TWinBase(QWidget* parent = nullptr);
    // The window that receives the control's messages: the owner when set, else the parent.
    void SetOwner(platform::gui::Window* owner) { m_owner = owner; }
    platform::gui::Window* Owner() const;

    virtual void Redraw();
    virtual void Click(int flags, int x, int y);
    virtual void Paint(platform::gui::DC& dc);

    bool IsHot() const { return m_hot; }
    bool IsPressed() const { return m_pressed; }
    // The frame colour as it shows now: 30 % towards red while pressed, towards black while hot.
    COLORREF ShownFrameColor() const;

    int m_border = 3;
    COLORREF m_frameColor = 0xC0C0C0;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool m_hot = false;
    bool m_pressed = false;
    QPointer<platform::gui::Window> m_owner;
};

// Three black squares growing (step 1) or shrinking (step -1); a click asks the owner for a
// line one step wider (-1) or narrower (-2).
class SizeBut : public TWinBase {
    Q_OBJECT

public:
    explicit SizeBut(int step, QWidget* parent = nullptr);
    void Paint(platform::gui::DC& dc) override;
    void Click(int flags, int x, int y) override;
    int Step() const { return m_step; }

private:
    int m_step;
};

// The nested loop a pop-up picker runs while it holds the mouse.
class PopupLoop {
public:
    // Runs until End.
    void Run();
    // Ends the loop when it runs and lets the pop-up's mouse grab go.
    void End(QWidget& popup);
    bool Running() const { return m_loop != nullptr; }

private:
    QEventLoop* m_loop = nullptr;
};

// The pop-up palette: 9 columns x 3 rows of 30-pixel cells; column c holds one red-green pair
// with the three blue levels from top to bottom.
class ColorPad : public platform::gui::Window {
    Q_OBJECT

public:
    static constexpr int kColumns = 9, kRows = 3, kCell = 30;
    explicit ColorPad(int propertyId = kPropColor);
    ~ColorPad() override;

    void SetReportWindow(platform::gui::Window* w) { m_report = w; }
    // Sizes the window, shows it and remembers the closing rectangle (the window and a 2 x 2
    // square at the cursor, screen coordinates).
    void Open(const QPoint& cursor);
    // Runs until the mouse leaves the closing rectangle or EndModal.
    void RunModal();
    void EndModal();
    bool IsModalRunning() const { return m_loop.Running(); }

    COLORREF ColorAt(int column, int row) const;
    // The cell under a client point: (x / (cell + 1), y / (cell + 1)).
    static QPoint CellAt(const QPoint& p) { return {p.x() / (kCell + 1), p.y() / (kCell + 1)}; }
    QRect ClosingRect() const { return m_closing; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    std::array<COLORREF, kColumns * kRows> m_colors{};
    bool m_tracking = false;
    QPoint m_hot;
    bool m_hasHot = false;
    QRect m_closing;
    int m_propertyId;
    QPointer<platform::gui::Window> m_report;
    PopupLoop m_loop;
};

// A square swatch of its colour that opens the palette below itself.
class ColorBut : public TWinBase {
    Q_OBJECT

public:
    explicit ColorBut(COLORREF color = 0, QWidget* parent = nullptr, int propertyId = kPropColor);
    void Paint(platform::gui::DC& dc) override;
    void Click(int flags, int x, int y) override;
    COLORREF Color() const { return m_color; }
    ColorPad* OpenPad() const { return m_pad.get(); }

private:
    std::unique_ptr<ColorPad> m_pad;
    COLORREF m_color;
    int m_propertyId;
};

// The dialog of 16 custom colours: cells 1031 to 1046 show entries 0 to 15; a cell click
// asks for a new colour. The table changes only on OK.
class Colors : public platform::gui::Dialog {
    Q_OBJECT

public:
    Colors(std::array<COLORREF, 16>& table, QWidget* parent = nullptr);
    const std::array<COLORREF, 16>& Editing() const { return m_copy; }
    void OnOK() override;
    platform::gui::LRESULT DefWindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                         platform::gui::LPARAM l) override;

protected:
    QWidget* CreateControl(const platform::gui::ControlTemplate& item) override;

private:
    std::array<COLORREF, 16>& m_table;
    std::array<COLORREF, 16> m_copy;
};

} // namespace olbem
