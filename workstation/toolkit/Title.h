#pragma once

#include <functional>
#include <string>

#include "platform/core/Archive.h"
#include "platform/gui/Window.h"
#include "workstation/resources/ResourceIds.h"

// The grid views' caption strip: a band of one colour with its text centred in another. The
// user picks both from its context menu; the view saves the strip.
// Record (written by the view): text (CString), background colour (int32), text colour (int32).
namespace olbem {

using platform::gui::COLORREF;

// Asks the user for a colour starting from `color`; true and the new colour on OK. The default
// opens the colour dialog; tests install their own.
using PickColorFn = std::function<bool(COLORREF& color, QWidget* parent)>;
PickColorFn SetColorPicker(PickColorFn picker);
bool HasColorPicker();
bool PickColor(COLORREF& color, QWidget* parent);

class Title : public platform::gui::Window, public platform::Serializable {
    Q_OBJECT
    QEB_DECLARE_SERIAL(Title)

public:
    explicit Title(QWidget* parent = nullptr);
    // Keeps the text only when the strip has none yet; the window is titled "Title".
    bool Create(const std::string& text, const QRect& rect, QWidget* parent, int id);

    const std::string& Text() const { return m_text; }
    COLORREF BackgroundColor() const { return m_background; }
    COLORREF TextColor() const { return m_textColor; }
    void SetColors(COLORREF background, COLORREF text);

    void Serialize(platform::Archive& ar) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_textColor = 0;
    std::string m_text;
};

} // namespace olbem
