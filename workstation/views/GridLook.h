#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/Window.h"
#include "workstation/toolkit/TList.h"

namespace olbem {

class GridViewCore;

// How a grid view paints: its cells' styles, the view font, the list's colours and lines, and
// the tool windows' changes to them. Each change marks the view's document.
class GridLook {
public:
    // What the look needs of its view: the core with the definition and the cells' paint, the
    // list, the widget whose resolution sizes the font, whether the view is fixed, the column
    // change to pass on (true: the list refilled) and a way to mark the document changed.
    struct Host {
        GridViewCore& core;
        std::function<TList&()> list;
        QWidget* widget = nullptr;
        std::function<int()> isFixed;
        std::function<void(bool)> columnChanged;
        std::function<void()> markModified;
    };

    explicit GridLook(Host host) : m_host(std::move(host)) {}

    // How a cell paints: its highlight, colours and alignment.
    int CellStyleOf(int row, int column, CellStyle& style) const;
    // The definition's font onto the list; nothing without one.
    void ApplyFont();
    // The view font by points (the ribbon's bigger and smaller); nothing without a font.
    void StepFontSize(int points);
    void SetAlternateBackColour(int first, std::uint32_t colour);
    // The list's colours: 0 mono background 1, 1 mono background 2, 2 mono text, 3 lines.
    void SetListColour(int which, std::uint32_t colour);
    // One of the list's switches (mono colours, horizontal or vertical lines) flipped.
    void Toggle(int TListVisuals::*flag);
    // The 16 custom colours of a colour dialog opened with Shift held.
    std::vector<std::uint32_t> CustomColours(std::vector<std::uint32_t> custom) const;
    // A column's format and colours; a column the view lacks changes nothing.
    void SetColumnFormat(int column, const std::string& format);
    void SetColumnBackColour(int column, std::uint32_t colour);
    void SetColumnTextColour(int column, std::uint32_t colour);
    // The tool windows' messages: an attribute set (wParam = command * 256 + column), and the
    // state of a list visuals command asked.
    platform::gui::LRESULT SetVisualAttribute(std::uintptr_t wParam, std::intptr_t lParam);
    platform::gui::LRESULT AnswerListVisuals(std::uintptr_t wParam);

private:
    Host m_host;
};

} // namespace olbem
