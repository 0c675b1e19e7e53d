#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/MDIFrameWnd.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/Shapes.h"
#include "workstation/toolkit/Workspaces.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/toolkit/XToolbar.h"

class QMouseEvent;

namespace platform {
class Archive;
}

// The themed MDI child frame: caption and border painted in the theme's frame colours, the
// document's name and icon in the caption, the caption buttons (close, maximise, minimise,
// bar toggle and the ones views add), a small tool bar in a rebar that the bar toggle shows,
// and the workspaces the child shows on.
namespace olbem {

class TMDIChildWnd : public platform::gui::MDIChildWnd, public XThemeBase {
    Q_OBJECT

public:
    static constexpr int kButtonWidth = 23, kButtonHeight = 17, kButtonStep = 27;
    static constexpr int kStandardButtons = 4;
    // The hit codes of the standard buttons 0 to 3 on a button release; 100 is the bar toggle.
    static constexpr int kBarToggleCode = 100;
    static constexpr std::uint32_t kToolBarId = 0xE800; // the class library's bar ids
    static constexpr std::uint32_t kReBarId = 0xE804;
    static constexpr int kEditedByThemeEditor = 0x4;

    explicit TMDIChildWnd(QWidget* parent = nullptr);
    ~TMDIChildWnd() override;

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    // Paints border, caption, caption buttons, icon and title on the window's frame.
    void PaintNonClient(bool active);

    // Called once the caption buttons, tool bar and rebar exist (the first show); derived
    // frames add their own buttons there.
    virtual void CustomizeBar() {}
    virtual void CreateCaptionButtons();
    // How many of the standard buttons (close, maximise, minimise, bar toggle) the frame
    // shows, from the first; set before the first show.
    void SetStandardButtonCount(int count) {
        m_standardButtons = std::clamp(count, 0, kStandardButtons);
    }
    int StandardButtonCount() const { return m_standardButtons; }

    // What the document template tells its frames: the template's resource id (the
    // caption's icon; 0 for none) and the file-new name of its documents ("Alert").
    void SetTemplateInfo(int iconId, std::string documentType);
    int IconId() const { return m_iconId; }
    const std::string& DocumentType() const { return m_documentType; }

    const WorkspaceRules& Workspaces() const { return m_workspaces; }
    int CaptionHeight() const { return m_caption; }
    int BorderWidth() const { return m_border; }
    int Flags() const { return m_flags; }
    // The caption's title: the active document's title (else the window text) without its
    // extension.
    virtual std::string CaptionTitle() const;

    // The caption buttons: the standard four, then the added ones.
    int CaptionButtonCount() const { return int(m_buttons.size()); }
    TShapeButton* CaptionButton(int i) const;
    // In window coordinates; null for a button not drawn in the last paint.
    QRect CaptionButtonRect(int i) const;
    int CaptionButtonAt(QPoint screen) const;
    TTooltip* Tooltip() const { return m_tooltip.get(); }
    int HotButton() const { return m_hot; }

    // A stored frame's place: left, top, right and bottom of its normal (restored) rectangle.
    void WriteFrameRect(platform::Archive& ar) const;
    // Throws when the rectangle is off any screen; `what` names the frame in the error.
    static std::array<int, 4> ReadFrameRect(platform::Archive& ar, const char* what);

    XToolbar* ToolBar() const { return m_toolBar; }
    TReBar* ReBar() const { return m_reBar; }
    bool IsReBarShown() const;
    void ShowReBar(bool show);
    // Pinned under the other children (a wallpaper), as the frame's pin message set it.
    bool Pinned() const { return m_pinned; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A language switch turns open frames too: the caption is laid out again from the other
    // side.
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The active document, null when none.
    platform::gui::Document* ActiveDocument() const;
    // A bar of the frame's own on its right edge: the view leaves it this width, and the
    // frame places it once the rebar and the view were laid out.
    virtual int RightBarWidth() const { return 0; }
    virtual void AfterLayoutBars() {}
    void SetPinned(bool pinned) { m_pinned = pinned; }
    // A pinned frame goes back to the bottom, now or once the area has raised the child it
    // activates; an unpinned one stays.
    void BackToBottom(bool queued);

private:
    bool IsActiveChild() const;
    void LeaveWorkspace();
    // The answer to one of the program's own frame messages (workspaces, theme, caption
    // buttons, the view's relay); none for any other message.
    std::optional<platform::gui::LRESULT>
    OnProgramMessage(std::uint32_t msg, platform::gui::WPARAM w, platform::gui::LPARAM l);
    void LayoutBars();
    void DrawCaptionButton(int index, int state);
    // Clears the hot and the pressed button and the tool-tip; `shown` is drawn normal again.
    void LeaveHot(int shown);
    bool OnCaptionCommand(std::uint32_t id);
    void OnButtonReleased(int code, int index);
    void TrackFrame(QPoint screen);
    // A right button on the frame goes to the window as `ncMessage` with its hit-test code;
    // false leaves the event to the base class.
    bool SendRightButtonOnFrame(QMouseEvent* e, std::uint32_t ncMessage);

    WorkspaceRules m_workspaces;
    int m_border = 2;
    int m_caption = 20;
    int m_flags = 0;
    bool m_created = false;

    int m_standardButtons = kStandardButtons;
    bool m_pinned = false;
    std::vector<std::unique_ptr<TShapeButton>> m_buttons;
    std::vector<QRect> m_rects; // window coordinates, as last painted
    int m_hot = -1;
    int m_pressed = -1;
    int m_tooltipButton = -1;
    std::unique_ptr<TTooltip> m_tooltip;
    bool m_tracking = false;

    XToolbar* m_toolBar = nullptr; // children of the frame
    TReBar* m_reBar = nullptr;

    int m_iconId = 0;
    std::string m_documentType;

    // Moving or sizing by the caption or the border: the hit code, where it began.
    int m_frameDrag = 0;
    QPoint m_dragStart;
    QRect m_dragGeometry;
};

// The document frame: may be pinned under the other children (a wallpaper). A pinned frame
// can still be the active one, but goes back to the bottom whenever it is activated or its
// caption is pressed. Its caption dragged with the right button offers the active document
// ("_MainDoc"); closing the default alert document only hides the frame.
class CChildFrame : public TMDIChildWnd {
    Q_OBJECT

public:
    explicit CChildFrame(QWidget* parent = nullptr) : TMDIChildWnd(parent) {}

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    // The last right drag's outcome (its drop effect).
    int LastDragEffect() const { return m_lastDragEffect; }

private:
    int m_lastDragEffect = 0;
};

} // namespace olbem
