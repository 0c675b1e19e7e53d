#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "platform/core/Archive.h"
#include "platform/gui/ControlHook.h"
#include "platform/gui/HeaderCtrl.h"
#include "platform/gui/View.h"
#include "workstation/toolkit/XThemeBase.h"

// The themed controls: objects that take over a dialog's buttons, edits and statics and give
// them the theme's look, the themed header, the red ring that marks a window and the named
// list of owned objects the grid views keep.
class QLineEdit;

namespace olbem {

// Palette slots the controls read.
enum ControlSlot {
    kSlotDialogButtonBg = 5,
    kSlotDialogButtonPen = 6,
    kSlotDialogPen1 = 7,
    kSlotHeaderOut = 14,
    kSlotHeaderIn = 15,
    kSlotHeaderText = 16,
    kSlotEditboxPen = 31,
    kSlotEditboxBg = 32,
    kSlotLabelPen = 33,
    kSlotDialogFontSize = 2006,
};

// The font a control's parent hands out (WM_GETFONT), else the control's own.
QFont ParentFont(const QWidget* control);

// A control's theme inherits from the themed window it sits in.
class ControlTheme : public XThemeBase {
public:
    explicit ControlTheme(QWidget* control) : XThemeBase(control, 0) {}
    XThemeBase* GetParentTheme() const override;
};

class TBut1 : public platform::gui::ControlHook, public ControlTheme {
    Q_OBJECT

public:
    // Takes over the button (or group box): it becomes owner-drawn, its kind the template's
    // low style byte.
    explicit TBut1(QWidget* control);

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void DrawItem(platform::gui::DrawItemStruct& item) override;
    virtual void Draw(platform::gui::DC& dc, bool pressed, bool active);

    int Kind() const { return m_kind; }
    int Type() const { return m_kind & 0xF; }
    bool IsRadio() const { return Type() == 4 || Type() == 9; }
    bool IsCheck() const { return Type() == 2 || Type() == 3; }
    int Checked() const { return m_checked; }
    void SetChecked(int checked);

private:
    int m_kind;
    bool m_rightText;
    int m_checked = 0;
    // The face and the text's size, kept while what they depend on stays.
    QImage m_face;
    std::uint64_t m_faceKey = 0;
    std::string m_extentText;
    QFont m_extentFont;
    QSize m_extent;
};

class TEdit : public platform::gui::ControlHook, public ControlTheme {
    Q_OBJECT

public:
    // The edit keeps drawing its own text (caret, selection and scrolling stay intact) in the
    // theme's colours, without a frame, '*' for a password.
    explicit TEdit(QWidget* control);
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void ApplyLook();

private:
    void PasswordSheet(QLineEdit* e);
};

class TStatic : public platform::gui::ControlHook, public ControlTheme {
    Q_OBJECT

public:
    explicit TStatic(QWidget* control);
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    bool PaintsItself() const override { return true; }
    void OnPaint(platform::gui::DC& dc) override;
    // Slot 33, else slot 7.
    platform::gui::COLORREF TextColor() const;
};

class THeaderCtrl : public platform::gui::HeaderCtrl, public XThemeBase {
    Q_OBJECT

public:
    static constexpr platform::gui::COLORREF kPressedColor = 0xC8C8FF;
    explicit THeaderCtrl(QWidget* parent = nullptr);
    XThemeBase* GetParentTheme() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A red 2-pixel ring over its parent's client area.
class TFrame : public platform::gui::View {
    Q_OBJECT

public:
    explicit TFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

class XList2 : public platform::Serializable {
    QEB_DECLARE_SERIAL(XList2)

public:
    XList2() = default;
    void Serialize(platform::Archive& ar) override;

    std::string m_name;
    std::vector<std::unique_ptr<platform::Serializable>> m_objects;
    int m_version = 1;
};

} // namespace olbem
