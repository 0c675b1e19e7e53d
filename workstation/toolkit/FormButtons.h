#pragma once

#include "workstation/resources/ResourceIds.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>

#include "platform/core/Archive.h"
#include "platform/core/Language.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/ControlHook.h"
#include "platform/gui/Window.h"

// Form buttons: push buttons of a form's template whose window text describes them, turned
// into owner-painted, command-bound buttons. A click posts the command id to the main window;
// enabled, checked, colour, text and icon come from the command-update handlers, which may
// set colour, text and icon on the TCmdUI they receive.
//
// Window text: "#" NAME (a stored description), or a caption (English "=" Arabic) alone, or a
// caption, "|" and key=value pairs each ended by ';' (a last pair without ';' is not read).
namespace olbem {

// Pairs "key=value;" one after another: a piece without '=' or starting with it is skipped,
// the value trimmed; reading stops at an empty piece or a missing ';'. A later key wins.
std::map<std::string, std::string> ParseKeyValues(std::string_view text, char separator);
// English "=" Arabic: the part by interface language; without '=' the whole caption.
std::string PickCaptionLanguage(std::string_view caption, platform::Language language);

enum class FormButtonKind { Button, Icon, Tick, Menu, Label };

struct FormButtonText {
    std::string caption;
    bool hasPairs = false;
    std::map<std::string, std::string> pairs;
    std::string typeLetters; // "t", or the whole text after '|' when there is no "t"
    FormButtonKind kind = FormButtonKind::Button;
    bool Has(char letter) const { return typeLetters.find(letter) != std::string::npos; }
    const std::string* Value(const std::string& key) const;
    static FormButtonText Parse(std::string_view text);
};

// A stored button description.
class TButtonInfo : public platform::Serializable {
    QEB_DECLARE_SERIAL(TButtonInfo)

public:
    std::string unused, captionEnglish, captionArabic, type, tipEnglish, tipArabic, group, flags,
        image;
    int popupToMain = 0;
    int c1 = 0, c2 = 0, s1 = 0, s2 = 0;
    int commandId = 0; // not archived
    std::string placement;

    // The window text this description stands for; every pair ends with ';'.
    std::string BuildSpec() const;
    void Serialize(platform::Archive& ar) override;
};

// The registry of stored descriptions (nothing adds to it); null when the name is unknown.
TButtonInfo* FindButtonInfo(const std::string& name);
void DeleteAllButtonInfos();

// The update record of a form button: a CmdUI that also takes a colour, a text and an icon.
class TCmdUI : public platform::gui::CmdUI {
public:
    TCmdUI();
    ~TCmdUI();
    TCmdUI(const TCmdUI&) = delete;
    TCmdUI& operator=(const TCmdUI&) = delete;
    // The TCmdUI an update handler received, null for a plain CmdUI.
    static TCmdUI* From(platform::gui::CmdUI& ui);

    void SetColor(std::uint32_t color);
    int SetText(const std::string& text);
    int SetIcon(const QImage& icon);
    int GetColor(std::uint32_t& out) const;
    int GetText(std::string& out) const;
    int GetIcon(QImage& out) const;
    int TakeChanged();
    // Back to a fresh record for the next update pass (colour, text and icon stay).
    void Restart(std::uint32_t id);

private:
    std::uint32_t m_color = 0;
    std::string m_textValue;
    int m_mask = 0;
    int m_changed = 0;
    QImage m_icon;
};

// The command-bound button over a push-button control.
class TButton : public platform::gui::ControlHook {
    Q_OBJECT

public:
    static constexpr std::uint32_t WmGetButtonIcon = res::WmGetButtonIcon;
    // Reads the control's text, makes the button of its kind and applies the description. The
    // caller owns the result (the form deletes it with itself).
    static std::unique_ptr<TButton> CreateForControl(QWidget* control);

    explicit TButton(QWidget* control);
    void ApplySpec();
    int GetCommandId() const {
        return m_commandOverride > 0 ? m_commandOverride : platform::gui::ControlId(Control());
    }
    // 1 when something visible changed; `main` routes the update (the main window).
    int UpdateState(platform::gui::CmdTarget* main);
    virtual void Fire();
    virtual void Draw(platform::gui::DC& dc);
    int SetValue(const std::string& text);
    int GetTooltipText(std::string& out) const;
    int GetGroup(std::string& out) const;

    bool IsInert() const { return m_inert & 1; }
    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }
    bool IsHovered() const { return m_hover; }
    int Routing() const { return m_routing; }
    FormButtonKind Kind() const { return m_parsed.kind; }
    const FormButtonText& Parsed() const { return m_parsed; }
    TCmdUI& Ui() { return m_ui; }
    const QImage& Image() const { return m_image; }

    bool PaintsItself() const override { return true; }
    void OnPaint(platform::gui::DC& dc) override { Draw(dc); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    std::string Caption() const;
    void DrawCaption(platform::gui::DC& dc, QRect r, std::uint32_t format, bool disabledLook);
    void LoadImageFromSpec();

    int m_hover = 0;
    int m_checked = 0;
    int m_tick = 0;
    int m_pressed = 0;
    int m_routing = -1;
    int m_enabled = 1;
    int m_inert = 0;
    int m_commandOverride = 0;
    QImage m_image;
    TCmdUI m_ui;
    FormButtonText m_parsed;
};

class TIcon : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;
    void Draw(platform::gui::DC& dc) override;
};

class TTick : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;
    void Draw(platform::gui::DC& dc) override;
};

class TMenu : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;
    void Draw(platform::gui::DC& dc) override;
    void Fire() override;
};

class TLabel : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;
    void Draw(platform::gui::DC& dc) override;
};

} // namespace olbem
