#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "platform/gui/Window.h"

// The main frame's status bar: panes laid out from the left (from the right in a
// right-to-left frame), each with an id, a style and a width in pixels; a stretching pane
// takes what the others leave. Texts are UTF-8.
namespace olbem {

class MainFrameStatusBar : public platform::gui::Window {
    Q_OBJECT

public:
    static constexpr unsigned SBPS_NOBORDERS = 0x0100;
    static constexpr unsigned SBPS_STRETCH = 0x0800;

    explicit MainFrameStatusBar(QWidget* parent = nullptr);

    // Replaces the panes: one per id, each with no style and the default width (a quarter of
    // the screen's width for the separator id 0, else the width of the id's text).
    bool SetIndicators(const std::vector<unsigned>& ids);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    void GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const;
    void SetPaneInfo(int index, unsigned id, unsigned style, int width);
    bool SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    void SetPaneIcon(int index, const QImage& icon);
    void SetPaneTip(int index, const std::string& tip);
    std::string GetPaneTip(int index) const;
    // The pane's rectangle in the bar, as painted (borders included).
    QRect GetItemRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Pane {
        unsigned id = 0;
        unsigned style = 0;
        int width = 0;
        std::string text;
        std::string tip;
        QImage icon;
        mutable int textWidth = -1; // measured once per text and font
    };
    int PaneWidth(const Pane& p) const;
    // Every pane's rectangle in one pass: a paint asks for all of them.
    std::vector<QRect> ItemRects() const;

    std::vector<Pane> m_panes;
};

// The widths of the frame's panes 1 to 6 from the default width of pane 0.
std::vector<int> MainFramePaneWidths(int pane0Width);

} // namespace olbem
