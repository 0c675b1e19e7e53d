/*
 * Applies changes to a grid's look and answers what the look is now. Column colours, formats and
 * the font live in the view's definition, while the list's own colours and switches live in its
 * TListVisuals, which is read, altered in one field and written back whole. Messages from the tool
 * windows are decoded in SetVisualAttribute and end in the same setters that direct callers use.
 * Cell styles are taken from the core's paint result at each call.
 */
#include "workstation/views/GridLook.h"

#include "charting/FontDef.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridPrinter.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

void GridLook::Toggle(int TListVisuals::*flag) {
    TListVisuals v;
    m_host.list().GetVisuals(v);
    // The negation turns any nonzero value into 0 and 0 into 1, so the flag stays a plain switch.
    v.*flag = !(v.*flag);
    m_host.list().SetVisuals(v);
    m_host.list().viewport()->update();
    m_host.markModified();
}

// Only carries the definition's font to the list. Callers change the record first and mark the
// document themselves, so applying a stored font does not count as an edit.
void GridLook::ApplyFont() {
    const FontRecord& f = m_host.core.Definition().font;
    if (f.IsEmpty())
        return;
    QFont font(QString::fromStdString(f.face));
    // Either sign gives a pixel size, so -12 and 12 both mean 12 pixels. A height of 0 leaves Qt's
    // default size, since Qt accepts only positive pixel sizes.
    if (f.height < 0)
        font.setPixelSize(-f.height);
    else if (f.height > 0)
        font.setPixelSize(f.height);
    // Weights are reduced to two: 400 becomes normal and 700 bold, with the border at 600. A
    // weight of 0 keeps the default.
    if (f.weight > 0)
        font.setWeight(f.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    m_host.list().SetListFont(font, true);
}

void GridLook::StepFontSize(int points) {
    FontRecord& f = m_host.core.Definition().font;
    if (f.IsEmpty())
        return;
    // A point is 1/72 inch, so at 96 dpi three points are four pixels; 96 also stands in when the
    // widget reports no resolution. The host's widget must be set by now.
    const int dpi = m_host.widget->logicalDpiY() > 0 ? m_host.widget->logicalDpiY() : 96;
    f.height = StepFontHeight(f.height, points, dpi);
    ApplyFont();
    m_host.markModified();
}

void GridLook::SetAlternateBackColour(int first, std::uint32_t colour) {
    // The qualifier is needed because this method hides the free function of the same name.
    // Repaint and document mark follow only when that function returns true.
    if (olbem::SetAlternateBackColour(m_host.core.Definition().columns, first, colour)) {
        m_host.list().viewport()->update();
        m_host.markModified();
    }
}

void GridLook::SetListColour(int which, std::uint32_t colour) {
    TListVisuals v;
    m_host.list().GetVisuals(v);
    switch (which) {
    case 0:
        v.background = colour;
        break;
    case 1:
        v.background2 = colour;
        break;
    case 2:
        v.text = colour;
        break;
    case 3:
        v.grid = colour;
        break;
    default:
        // Leaves before anything is written, so an unknown number neither repaints nor marks the
        // document.
        return;
    }
    m_host.list().SetVisuals(v);
    m_host.list().viewport()->update();
    m_host.markModified();
}

// Works on its own copy of the colours, so the caller's vector is untouched and the view is not
// marked as changed.
std::vector<std::uint32_t> GridLook::CustomColours(std::vector<std::uint32_t> custom) const {
    TListVisuals v;
    m_host.list().GetVisuals(v);
    RefillCustomColours(m_host.core.Definition().columns,
                        {v.background, v.background2, v.text, v.grid}, custom);
    return custom;
}

platform::gui::LRESULT GridLook::SetVisualAttribute(std::uintptr_t wParam, std::intptr_t lParam) {
    const VisualAttribute a = DecodeVisualAttribute(wParam);
    // What lParam holds depends on the command: a colour in most cases, a pointer in the font
    // case, where this value is not used.
    const auto colour = static_cast<std::uint32_t>(lParam);
    switch (a.command) {
    case res::ID_COND_FONT: {
        // An in-process message: lParam is the font record the tool window holds.
        const auto* font = reinterpret_cast<const vantrel::LogFont*>(lParam);
        if (font == nullptr)
            return 0;
        // The fields are copied one by one, so the sender's record is needed only during the
        // message.
        FontRecord& f = m_host.core.Definition().font;
        f.height = font->height;
        f.width = font->width;
        f.weight = font->weight;
        f.italic = font->italic;
        f.underline = font->underline;
        f.strikeOut = font->strikeOut;
        f.charSet = font->charSet;
        f.face = font->faceName;
        ApplyFont();
        m_host.markModified();
        break;
    }
    case res::ID_COLUMNS_BACKGROUND:
        SetColumnBackColour(a.column, colour);
        break;
    case res::ID_COLUMNS_FOREGROUND:
        SetColumnTextColour(a.column, colour);
        break;
    case res::ID_MAIN_LIST_MONOCOLORS_BG1:
    case res::CmdVisualsMonoBackground2:
    case res::ID_MAIN_LIST_MONOCOLORS_FG:
        // The difference is the slot of SetListColour, 0, 1 or 2, so the three command numbers
        // must stay consecutive and in this order.
        SetListColour(a.command - res::ID_MAIN_LIST_MONOCOLORS_BG1, colour);
        break;
    case res::ID_MAIN_LIST_COLCOLORS_EVEN:
    case res::ID_MAIN_LIST_COLCOLORS_ODD:
        SetAlternateBackColour(a.command - res::ID_MAIN_LIST_COLCOLORS_EVEN, colour);
        break;
    case res::ID_MAIN_LIST_LINECOLOR:
        SetListColour(3, colour);
        break;
    default:
        break;
    }
    return 0;
}

platform::gui::LRESULT GridLook::AnswerListVisuals(std::uintptr_t wParam) {
    const ColumnList& columns = m_host.core.Definition().columns;
    switch (wParam) {
    case res::ID_COND_FIX:
        return m_host.isFixed();
    case res::ID_MAIN_LIST_COLCOLORS_EVEN:
    case res::ID_MAIN_LIST_COLCOLORS_ODD: {
        // The alternating colours have no store of their own: column 0 answers for even and the
        // column at the odd command's offset for odd. A missing column gives 0, which a caller
        // cannot tell from the colour 0.
        const ColumnDef* c =
            FindColumnDef(columns, static_cast<int>(wParam - res::ID_MAIN_LIST_COLCOLORS_EVEN));
        return c != nullptr ? static_cast<platform::gui::LRESULT>(c->m_backColor) : 0;
    }
    case res::ID_MAIN_SETBG:
        return m_host.core.Definition().pinned;
    default:
        return 0;
    }
}

int GridLook::CellStyleOf(int row, int column, CellStyle& style) const {
    const GridCellPaint paint = m_host.core.Paint(row, column);
    style.highlight = paint.highlighted;
    style.background = paint.background;
    // The text's background equals the cell's, so no differently coloured box shows behind the
    // text.
    style.textBackground = paint.background;
    style.textColor = paint.textColour;
    style.format = CellDrawFormat(paint.align);
    return 1;
}

void GridLook::SetColumnFormat(int column, const std::string& format) {
    ColumnDef* def = FindColumnDef(m_host.core.Definition().columns, column);
    if (def == nullptr)
        return;
    def->m_format = format;
    // The cell texts are made with the format, so the list has to be refilled.
    m_host.columnChanged(true);
}

void GridLook::SetColumnBackColour(int column, std::uint32_t colour) {
    if (ColumnDef* def = FindColumnDef(m_host.core.Definition().columns, column)) {
        def->SetBackColor(colour);
        // False because a colour leaves the cell texts as they are, so no refill is needed; the
        // same holds for the text colour.
        m_host.columnChanged(false);
    }
}

void GridLook::SetColumnTextColour(int column, std::uint32_t colour) {
    if (ColumnDef* def = FindColumnDef(m_host.core.Definition().columns, column)) {
        def->SetTextColor(colour);
        m_host.columnChanged(false);
    }
}

} // namespace olbem
