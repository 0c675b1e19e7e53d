/*
 * Keeps, sizes and paints a small text box over its parent. Changes to the text or background go
 * through Repaint, which counts them and asks Qt for a later paint. Measuring and painting share
 * one font and one line-break filter, so a computed size fits what is drawn.
 */
#include "charting/Info.h"

#include <QFontMetrics>
#include <QPaintEvent>

#include "charting/ChartHelpers.h"
#include "platform/gui/DC.h"

namespace vantrel {

using namespace platform::gui;

namespace {

QFont BoxFont() {
    QFont f("Arial");
    f.setPointSize(8);
    return f;
}

// The platform's line breaks become the layout's.
std::string Lines(const std::string& text) {
    return WithoutChar(text, '\r');
}

} // namespace

Info::Info(QWidget* parent) : Window(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_Point = 0;
}

void Info::Repaint() {
    ++m_Repaints;
    update();
}

int Info::SetText(const std::string& text) {
    // The mode is compared too: the same text must still repaint when the box was not in text
    // mode.
    if (m_TextMode && m_Text == text)
        return 1;
    m_TextMode = 1;
    m_Text = text;
    if (m_AutoSize) {
        QFontMetrics fm(BoxFont());
        const QRect bound = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft,
                                            QString::fromStdString(Lines(text)));
        // The 10 matches the 5-pixel inset in paintEvent: text of 60 by 24 gives a box of 70 by
        // 34.
        resize(bound.width() + 10, bound.height() + 10);
    }
    Repaint();
    return 1;
}

void Info::SetBgColor(COLORREF c) {
    m_BgColor = c;
    Repaint();
}

void Info::ShowInfo(int show) {
    m_Shown = show;
    if (show) {
        this->show();
        raise();
        return;
    }
    // Taken before the box is hidden; geometry() is in the parent's coordinates, as repaint needs.
    const QRect was = geometry();
    hide();
    m_Pos = QPoint(-1, -1);
    if (QWidget* parent = parentWidget())
        parent->repaint(was);
}

void Info::PlaceNear(QPoint& p) const {
    const QWidget* parent = parentWidget();
    IntSize area{parent ? parent->width() : 0, parent ? parent->height() : 0};
    int x = p.x(), y = p.y();
    // Qualified because the member of the same name would hide the free function.
    vantrel::PlaceNear(x, y, IntSize{width(), height()}, area);
    p = QPoint(x, y);
}

int Info::MeasureText(QRect& r) const {
    QFontMetrics fm(BoxFont());
    const QRect bound = fm.boundingRect(QRect(0, 0, std::max(r.width(), 1), 100000), Qt::AlignLeft,
                                        QString::fromStdString(Lines(Text())));
    // QRect's bottom is inclusive: top 20 and text height 24 give bottom 53, a height of 34, the
    // same 10 pixels of margin as in SetText.
    r.setBottom(r.top() + bound.height() + 9);
    return 1;
}

void Info::paintEvent(QPaintEvent*) {
    DC dc(this);
    dc.FillSolidRect(rect(), m_BgColor);
    dc.SelectFont(BoxFont());
    dc.SetBkMode(TRANSPARENT);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const std::uint32_t format =
        DT_NOPREFIX | DT_LEFT | (rtl ? DT_RTLREADING : 0); // from the reading start
    const std::string text = Lines(Text());
    QRect r(5, 5, width() - 10, height() - 10);
    QRect measure = r;
    // Measures into a copy, so r keeps its inset origin and width.
    dc.DrawText(text, measure, format | DT_CALCRECT);
    r.setHeight(std::max(measure.height(), r.height()));
    dc.DrawText(text, r, format);
}

LRESULT Info::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        ShowInfo(0);
        return 0;
    }
    return Window::WindowProc(msg, wParam, lParam);
}

} // namespace vantrel
