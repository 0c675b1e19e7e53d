#include "charting/FontDef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/ArchiveFields.h"
#include "platform/core/Text.h"
#include "platform/gui/Font.h"

namespace vantrel {

QEB_IMPLEMENT_SERIAL_NAMED(FontDef, void, "FontDef", 0)

LogFont LogFontFromQFont(const QFont& font) {
    LogFont lf;
    int pixels = font.pixelSize();
    if (pixels <= 0) // a point-sized font at 96 dots per inch
        pixels = int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    lf.height = -pixels;
    // Qt's 100-900 weights are the platform's 0-1000 scale without its ends.
    lf.weight = std::clamp(int(font.weight()), 0, 1000);
    lf.italic = font.italic() ? 1 : 0;
    lf.underline = font.underline() ? 1 : 0;
    lf.strikeOut = font.strikeOut() ? 1 : 0;
    lf.faceName = platform::CharLeft(font.family().toStdString(), LogFont::kMaxFaceChars);
    return lf;
}

QFont QFontFromLogFont(const LogFont& lf) {
    QFont font(platform::gui::MapFaceName(lf.faceName));
    // A positive height is the cell; the character height is about 7/8 of it.
    int pixels = lf.height < 0 ? -lf.height : (lf.height * 7 + 4) / 8;
    if (pixels <= 0)
        pixels = 16;
    font.setPixelSize(pixels);
    if (lf.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(int(lf.weight), 1, 1000)));
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strikeOut != 0);
    return font;
}

int FontDef::SetLogFont(const LogFont& logFont) {
    m_logFont = logFont;
    m_logFont.faceName = platform::CharLeft(logFont.faceName, LogFont::kMaxFaceChars);
    m_font.reset();
    return 1;
}

const LogFont* FontDef::GetLogFont() const {
    return IsEmpty() ? nullptr : &m_logFont;
}

std::optional<QFont> FontDef::CreateFont() {
    if (IsEmpty())
        return std::nullopt;
    if (!m_font)
        m_font = QFontFromLogFont(m_logFont);
    return m_font;
}

void FontDef::Serialize(platform::Archive& ar) {
    // Read whole before applying, so a short record leaves the definition as it was.
    LogFont lf = ar.IsStoring() ? m_logFont : LogFont();
    platform::SerializeFields(ar, lf.height, lf.width, lf.escapement, lf.orientation, lf.weight,
                              lf.italic, lf.underline, lf.strikeOut, lf.charSet, lf.outPrecision,
                              lf.clipPrecision, lf.quality, lf.pitchAndFamily, lf.faceName);
    if (ar.IsLoading())
        SetLogFont(lf);
}

} // namespace vantrel
