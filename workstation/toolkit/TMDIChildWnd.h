#pragma once

#include "platform/gui/MDIFrameWnd.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/Workspaces.h"
#include "workstation/toolkit/XThemeBase.h"

// The themed MDI child frame: caption and border painted in the theme's frame colours, the
// document's name in the caption, and the workspaces the child shows on.
namespace olbem {

class TMDIChildWnd : public platform::gui::MDIChildWnd, public XThemeBase {
public:
    explicit TMDIChildWnd(QWidget* parent = nullptr);
    ~TMDIChildWnd() override;

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    // Paints border and caption on the window's frame.
    void PaintNonClient(bool active);

    const WorkspaceRules& Workspaces() const { return m_workspaces; }
    int CaptionHeight() const { return m_caption; }
    int BorderWidth() const { return m_border; }
    // The caption's title: the window text without its extension.
    std::string CaptionTitle() const;

private:
    bool IsActiveChild() const;
    void LeaveWorkspace();

    WorkspaceRules m_workspaces;
    int m_border = 2;
    int m_caption = 20;
};

// The document frame: may be pinned under the other children (a wallpaper). A pinned frame
// can still be the active one, but goes back to the bottom whenever it is activated or its
// caption is pressed.
class CChildFrame : public TMDIChildWnd {
public:
    explicit CChildFrame(QWidget* parent = nullptr) : TMDIChildWnd(parent) {}

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    bool Pinned() const { return m_pinned; }

private:
    void BackToBottom(bool queued);

    bool m_pinned = false;
};

} // namespace olbem
