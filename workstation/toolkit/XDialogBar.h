#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gui/ControlHook.h"
#include "platform/gui/DC.h"
#include "platform/gui/ToolBar.h"
#include "workstation/toolkit/XThemeBase.h"

class QPaintEvent;

// The themed dialog bar at the top left of the main frame: its controls on the theme's
// ribbon colour, their texts in blue.
namespace olbem {

class TBut1;

class XDialogBar : public platform::gui::DialogBar, public XThemeBase {
    Q_OBJECT

public:
    XDialogBar(int templateId, QWidget* parent = nullptr);
    ~XDialogBar() override;

    // Makes the workspace button (control 1326) a themed button, once; false when the bar
    // has no such control.
    bool AttachWorkspaceButton();

    platform::gui::COLORREF BackgroundColor() const { return m_color; }
    const platform::gui::Brush& BackgroundBrush() const { return m_brush; }
    // How many background brushes the bar has made (1 after construction).
    int BrushesMade() const { return m_brushesMade; }
    // The controls the bar took over (it owns them).
    int AttachedCount() const { return int(m_attached.size()); }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    platform::gui::COLORREF ThemeBackground() const;
    void MakeBrush(platform::gui::COLORREF color);

    platform::gui::Brush m_brush;
    platform::gui::COLORREF m_color = 0;
    int m_brushesMade = 0;
    std::vector<std::unique_ptr<platform::gui::ControlHook>> m_attached;
};

} // namespace olbem
