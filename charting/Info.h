#pragma once

#include <string>

#include <QPoint>
#include <QRect>

#include "charting/PaneLayout.h"
#include "platform/gui/Window.h"

namespace vantrel {

// The floating read-out box of a pane or the view: a point's values or a free text, in
// 8-point Arial. A child of the view; closing only hides it. Right to left it writes its
// lines from the right edge in right-to-left reading.
class Info : public platform::gui::Window, public Readout {
    Q_OBJECT
public:
    explicit Info(QWidget* parent = nullptr);

    // Text mode with the text; the same text already shown changes and repaints nothing.
    // With m_AutoSize the box takes the text's size widened by 5 on each side.
    int SetText(const std::string& text);
    void SetPos(QPoint p) { m_Pos = p; }
    QPoint GetPos() const { return m_Pos; }
    int IsShown() const { return m_Shown; }
    void SetBgColor(platform::gui::COLORREF c);
    platform::gui::COLORREF GetBgColor() const { return m_BgColor; }
    // Hiding sets the position to (-1, -1) and repaints the parent where the box was.
    void ShowInfo(int show);
    // Moves p to where the box goes near it in the parent's client area.
    void PlaceNear(QPoint& p) const;
    // The rectangle's bottom becomes its top plus the text height plus 9. Returns 1.
    int MeasureText(QRect& r) const;
    std::string Text() const { return ReadoutText(*this); }
    // Repaints asked for so far (tests count them).
    int RepaintCount() const { return m_Repaints; }

    int m_AutoSize = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

private:
    void Repaint();
    platform::gui::COLORREF m_BgColor = 0x00FFFF;
    QPoint m_Pos{-1, -1};
    int m_Shown = 0;
    int m_Repaints = 0;
};

} // namespace vantrel
