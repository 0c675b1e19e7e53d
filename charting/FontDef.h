#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QFont>

#include "platform/core/Archive.h"

// A serialisable font definition shared by the drawing objects and the workstation's lists.
// Record (written inline by its owner, no class tag):
//   int32 height, width, escapement, orientation, weight
//   byte  italic, underline, strike-out, char set, out precision, clip precision, quality,
//         pitch and family
//   CString face name (at most 31 characters are kept on loading)
// The font is a value made from the definition on first use and made again after SetLogFont,
// so a holder of an earlier font never holds a dangling one.
namespace vantrel {

struct LogFont {
    std::int32_t height = 0; // < 0: character height in pixels; > 0: cell height
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0; // 0-1000, 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName; // UTF-8, at most kMaxFaceChars characters
    static constexpr int kMaxFaceChars = 31;
    bool operator==(const LogFont&) const = default;
};

// The definition of a font, and back (height as -pixel size; the face as Qt names it).
LogFont LogFontFromQFont(const QFont& font);
QFont QFontFromLogFont(const LogFont& logFont);

class FontDef : public platform::Serializable {
    QEB_DECLARE_SERIAL(FontDef)

public:
    FontDef() = default;
    // Copies the definition (the face cut to 31 characters); the next CreateFont makes a new
    // font. Returns 1.
    int SetLogFont(const LogFont& logFont);
    // Null while the face name is empty.
    const LogFont* GetLogFont() const;
    // The font made from the definition, kept until the definition changes; nothing while the
    // face name is empty.
    std::optional<QFont> CreateFont();
    bool IsEmpty() const { return m_logFont.faceName.empty(); }

    void Serialize(platform::Archive& ar) override;

private:
    LogFont m_logFont;
    std::optional<QFont> m_font;
};

} // namespace vantrel
