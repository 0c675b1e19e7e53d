/*
 * Draws one centred line of text in a box of fixed size, over the base shape when a fill style is
 * set, and stores and restores the box. Place takes only a position from its caller, so the size
 * changes through the fields themselves, as on loading. ReadExtra mirrors WriteExtra field by
 * field and delays every change until the function it returns is run.
 */
#include "charting/Text.h"

#include "charting/ChartMessages.h"
#include "platform/gui/MessageBox.h"

namespace vantrel {

using namespace platform::gui;

QEB_IMPLEMENT_SERIAL(Text, GShape, 0)

Text::Text(QWidget* parent) : GShape(parent) {
    // COLORREF keeps blue in the high byte, so this is blue.
    m_TextColor = 0xFF0000;
    m_FixedSize = 1;
    m_DrawMode = 1;
    m_Name = "Text box";
    AddCommand(res::ID_SHAPE_TEXT, [this] { MessageBox(this, m_Text, "", MB_OK); });
}

void Text::Draw(DC& dc, const QRect& rect, COLORREF colour, bool clear, bool printing) {
    std::optional<QFont> font = m_Font.CreateFont();
    // Without a usable font, Arial 10 is stored in m_Font, so later drawings and the saved record
    // use it too.
    if (!font) {
        QFont arial("Arial");
        arial.setPointSize(10);
        m_Font.SetLogFont(LogFontFromQFont(arial));
        font = m_Font.CreateFont();
    }
    const QFont oldFont = dc.SelectFont(font ? *font : QFont("Arial", 10));
    // While m_Busy is set, the base class draws alone and the text is left out.
    if (m_Busy) {
        GShape::Draw(dc, rect, colour, clear, printing);
    } else {
        if (clear)
            dc.FillSolidRect(rect, 0);
        // A style whose two low bits are 0 has no shape behind the text. The base gets false for
        // clear because the rectangle has been cleared above if that was asked for.
        if ((m_FillStyle & 3) != 0)
            GShape::Draw(dc, rect, colour, false, printing);
        const COLORREF oldText = dc.SetTextColor(m_TextColor);
        const int style = m_FillStyle & 3;
        const int oldMode = dc.SetBkMode(style == 3 ? OPAQUE : TRANSPARENT);
        const COLORREF oldBk = dc.GetBkColor();
        if (style == 1 || style == 2)
            dc.SetBkColor(m_FillColor);
        QRect r = rect;
        dc.DrawText(m_Text, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        dc.SetBkColor(oldBk);
        dc.SetBkMode(oldMode);
        dc.SetTextColor(oldText);
    }
    dc.SelectFont(oldFont);
}

// Uses only the top-left corner of rect. Handles of a selected box are placed after the move, so
// they follow it.
void Text::Place(const QRect& rect) {
    MoveWindowTo(QRect(rect.topLeft(), QSize(m_Width, m_Height)));
    if (m_Selected)
        PlaceHandles();
}

void Text::Refresh() {
    RedrawPaneUnder();
    update();
}

void Text::WriteExtra(platform::Archive& ar) {
    ar.WriteDword(m_TextColor);
    ar.WriteString(m_Text);
    ar.WriteLong(m_Width);
    ar.WriteLong(m_Height);
    m_Font.Serialize(ar);
}

std::function<void()> Text::ReadExtra(platform::Archive& ar) {
    const COLORREF colour = ar.ReadDword();
    std::string text = ar.ReadString();
    const int w = ar.ReadLong();
    const int h = ar.ReadLong();
    FontDef font;
    font.Serialize(ar);
    return [this, colour, text = std::move(text), w, h, font]() mutable {
        m_TextColor = colour;
        m_Text = std::move(text);
        // Negative sizes in a record become 0.
        m_Width = std::max(w, 0);
        m_Height = std::max(h, 0);
        if (const LogFont* lf = font.GetLogFont())
            m_Font.SetLogFont(*lf);
        else
            m_Font = FontDef();
    };
}

} // namespace vantrel
