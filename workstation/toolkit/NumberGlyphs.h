#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>

namespace olbem {

// The glyphs of the characters numbers, prices, dates and times are written with, laid out
// once per font, so that a live list's changing figures are drawn without shaping each new
// text again. Each character's glyph and advance and each pair's distance come from Qt's own
// layout of that character or pair; a text put together from them has the glyphs and
// positions its own layout gives, since such fonts adjust these characters in pairs at most
// (kerning). A character or pair that the layout does not give as glyphs of the font itself
// (a ligature, a fallback font) sends every text holding it the long way.
class NumberGlyphs {
public:
    // The characters drawn this way.
    static constexpr std::string_view kCharacters = "0123456789.,-+%:/ ";

    // Forgets all it learnt when `font` differs from the last.
    void SetFont(const QFont& font);
    // The glyphs of `text` from x 0, their y the baseline below a line's top at 0, and the
    // text's width; false for an empty text, one with a character or pair not drawn this way,
    // or one that starts or ends with a blank (its layout leaves those out of the width). The
    // run points into this object: it holds until the next call.
    bool Make(std::string_view text, const QGlyphRun*& run, double& width);

private:
    static constexpr int kCount = int(kCharacters.size());
    enum class Known : std::uint8_t { Unknown, Yes, No };
    struct Glyph {
        Known known = Known::Unknown;
        std::uint32_t index = 0;
        QPointF position; // alone: where its layout puts it
        double advance = 0;
    };
    const Glyph* Single(int slot);
    // The second glyph's x less the first's when the pair is laid out; NaN when the pair is
    // not drawn this way.
    double PairStep(int first, int second);

    QFont m_font;
    bool m_hasFont = false;
    QRawFont m_raw; // the font the first character was laid out with; every glyph is of it
    bool m_hasRaw = false;
    std::array<Glyph, kCount> m_glyphs{};
    std::array<double, kCount * kCount> m_steps{};
    std::array<Known, kCount * kCount> m_stepsKnown{};
    std::vector<std::uint32_t> m_indexes;
    std::vector<QPointF> m_positions;
    QGlyphRun m_run;
};

} // namespace olbem
