#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QImage>

#include "platform/gui/ControlHook.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Gdip.h"
#include "workstation/toolkit/Shapes.h"
#include "workstation/toolkit/XThemeBase.h"

// The themed dialog: caption and border painted in the theme's colours, a gradient client,
// a close button with a tool-tip in the caption, the theme's dialog font, and every push
// button, check box, radio button, group box, edit and static taken over by a themed control.
namespace olbem {

class MoverBit;
class TBut1;

// Gives the client background instead of the theme's gradient; the caller owns the brush.
class BackgroundProvider {
public:
    virtual ~BackgroundProvider() = default;
    virtual std::unique_ptr<platform::gui::gdip::Brush> BrushFor(const QRectF& rect) = 0;
};

// The caption machinery the themed dialogs and pages share: caption buttons, hot and pressed
// button, tool-tip, non-client tracking and the animated title.
class CaptionHost {
public:
    static constexpr int kButtonWidth = 23, kButtonHeight = 17, kButtonStep = 27;

    CaptionHost(platform::gui::Window& window, XThemeBase& theme);
    ~CaptionHost();

    void CreateCaptionButtons(int standardCount);
    // Paints caption, border and caption buttons on the window's frame; `mayAnimate` lets an
    // animated title start.
    void PaintNonClient(bool mayAnimate);
    int CaptionButtonAt(int screenX, int screenY) const;
    // Handles the caption's messages; false leaves the message to the window.
    bool HandleMessage(std::uint32_t msg, platform::gui::WPARAM w, platform::gui::LPARAM l,
                       platform::gui::LRESULT& result);
    // What a themed dialog and a themed page answer alike: the frame painted (`mayAnimate` as
    // PaintNonClient), the title stopped on WM_DESTROY, a themed button toggled on its
    // WM_COMMAND, then the caption's messages. False leaves the message to the window.
    bool HandleDialogMessage(platform::gui::Dialog& dialog, bool mayAnimate, std::uint32_t msg,
                             platform::gui::WPARAM w, platform::gui::LPARAM l,
                             platform::gui::LRESULT& result);
    // The caption band's height; below 17 there are no caption buttons.
    int CaptionHeight() const;
    bool HasCaptionButtons() const { return CaptionHeight() >= kButtonHeight; }
    void StopAnimation();

    int animatedTitle = 0;
    int Hot() const { return m_hot; }
    int Pressed() const { return m_pressed; }
    TTooltip* Tooltip() const { return m_tooltip.get(); }
    MoverBit* Animation() const { return m_animation; }
    QRect ButtonRect(int i) const { return m_rects[std::size_t(i)]; }
    TShapeButton* Button(int i) const { return m_buttons[std::size_t(i)].get(); }

private:
    void DrawButton(int index, int state);
    // Clears the hot and the pressed button and the tool-tip; `shown` is drawn normal again.
    void LeaveHot(int shown);

    platform::gui::Window& m_window;
    XThemeBase& m_theme;
    std::array<QRect, 15> m_rects{};
    std::vector<std::unique_ptr<TShapeButton>> m_buttons;
    int m_hot = -1;
    int m_pressed = -1;
    int m_tooltipButton = -1;
    std::unique_ptr<TTooltip> m_tooltip;
    bool m_tracking = false;
    QImage m_titleBitmap;
    MoverBit* m_animation = nullptr;
};

// Takes over the dialog's controls as the themed dialogs do: template items by class (buttons
// unless BS_ICON or BS_BITMAP; OK green and Cancel pink), then statics and group boxes
// without an id. Controls that already carry a themed object are left alone.
void SubstituteControls(platform::gui::Dialog& dialog, const QFont& editFont,
                        std::vector<std::unique_ptr<platform::gui::ControlHook>>& out);
// The client fill of the themed dialogs and pages. The theme's gradient is drawn once per
// size and colours into `cache` and copied from there.
void PaintThemedClient(platform::gui::DC& dc, const QRect& client, const XThemeBase& theme,
                       BackgroundProvider* provider, QImage* cache = nullptr);
// WM_COMMAND of a themed check box or radio button: toggles it, or checks the radio and
// clears the others of its group. True when the control was one.
bool ToggleThemedButton(platform::gui::Dialog& dialog, int id);
// The process-wide 8-point dialog font.
const QFont& SharedDialogFont();

class TD1 : public platform::gui::Dialog, public XThemeBase {
    Q_OBJECT

public:
    explicit TD1(int templateId, QWidget* parent = nullptr);
    ~TD1() override;

    void SetBackgroundProvider(BackgroundProvider* provider) { m_provider = provider; }
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    virtual void PaintClient(platform::gui::DC& dc);
    virtual void CreateCaptionButtons();
    void PaintNonClient(bool mayAnimate) { m_caption.PaintNonClient(mayAnimate); }
    int CaptionButtonAt(int x, int y) const { return m_caption.CaptionButtonAt(x, y); }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    // The font WM_GETFONT hands out.
    const QFont& DialogFont();

    CaptionHost& Caption() { return m_caption; }
    const std::vector<std::unique_ptr<platform::gui::ControlHook>>& Substituted() const {
        return m_substituted;
    }
    // 1: a grey caption whose title is shown by the animation.
    void SetAnimatedTitle(int on) { m_caption.animatedTitle = on; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    std::vector<std::unique_ptr<platform::gui::ControlHook>> m_substituted;
    BackgroundProvider* m_provider = nullptr;
    CaptionHost m_caption;
    QImage m_background;
    bool m_frameComputed = false;
    std::optional<QFont> m_font;
};

} // namespace olbem
