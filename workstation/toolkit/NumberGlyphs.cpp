/*
 * Builds glyph runs for short texts from cached measurements instead of laying out each text.
 * Single measures one character and PairStep the distance between two neighbours, both through
 * Qt's text layout on first use; Make then adds up the steps. Whatever the cache cannot reproduce
 * exactly makes Make return false. SetFont must come first, and changing the font discards the
 * measurements.
 */
#include "workstation/toolkit/NumberGlyphs.h"

#include <cmath>
#include <limits>

#include <QList>
#include <QString>
#include <QTextLayout>

namespace olbem {

namespace {

constexpr std::array<std::int8_t, 256> MakeSlots() {
    std::array<std::int8_t, 256> table{};
    // -1 marks characters outside the supported set, which Make refuses.
    for (auto& s : table)
        s = -1;
    for (std::size_t i = 0; i < NumberGlyphs::kCharacters.size(); ++i)
        table[static_cast<unsigned char>(NumberGlyphs::kCharacters[i])] = std::int8_t(i);
    return table;
}

constexpr std::array<std::int8_t, 256> kSlots = MakeSlots();

// One line of `text` as a prepared static text lays it out: its glyph runs, and its width.
QList<QGlyphRun> LayOut(const QString& text, const QFont& font, double& width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    width = line.naturalTextWidth();
    return layout.glyphRuns();
}

} // namespace

void NumberGlyphs::SetFont(const QFont& font) {
    // Setting the same font again keeps the cache; another font invalidates the glyph indexes,
    // positions and steps.
    if (m_hasFont && font == m_font)
        return;
    m_font = font;
    m_hasFont = true;
    m_raw = QRawFont();
    m_hasRaw = false;
    m_glyphs = {};
    m_stepsKnown = {};
}

const NumberGlyphs::Glyph* NumberGlyphs::Single(int slot) {
    Glyph& g = m_glyphs[std::size_t(slot)];
    if (g.known == Known::Unknown) {
        // Marked as failed before measuring, so a character that cannot be used is not laid out
        // again.
        g.known = Known::No;
        double width = 0;
        const QList<QGlyphRun> runs =
            LayOut(QString(QChar(kCharacters[std::size_t(slot)])), m_font, width);
        if (runs.size() == 1 && runs[0].glyphIndexes().size() == 1) {
            // The first usable character decides the raw font. One run can carry a single raw
            // font, so characters that Qt takes from another font are refused.
            if (!m_hasRaw) {
                m_raw = runs[0].rawFont();
                m_hasRaw = true;
            }
            if (runs[0].rawFont() == m_raw) {
                g.index = runs[0].glyphIndexes()[0];
                g.position = runs[0].positions()[0];
                g.advance = width;
                g.known = Known::Yes;
            }
        }
    }
    return g.known == Known::Yes ? &g : nullptr;
}

double NumberGlyphs::PairStep(int first, int second) {
    // One row per first character, one column per second.
    const std::size_t at = std::size_t(first * kCount + second);
    if (m_stepsKnown[at] == Known::Unknown) {
        m_stepsKnown[at] = Known::No;
        const Glyph* a = Single(first);
        const Glyph* b = Single(second);
        QString pair;
        pair += QChar(kCharacters[std::size_t(first)]);
        pair += QChar(kCharacters[std::size_t(second)]);
        double width = 0;
        const QList<QGlyphRun> runs = a && b ? LayOut(pair, m_font, width) : QList<QGlyphRun>();
        if (runs.size() == 1 && runs[0].rawFont() == m_raw) {
            const QList<quint32> indexes = runs[0].glyphIndexes();
            const QList<QPointF> positions = runs[0].positions();
            // The pair is accepted if it shows the same two glyphs as the single characters, at
            // the same height and start. A ligature or substituted glyph fails here, while kerning
            // is kept in the step.
            if (indexes.size() == 2 && indexes[0] == a->index && indexes[1] == b->index &&
                positions[0] == a->position && positions[1].y() == b->position.y()) {
                m_steps[at] = positions[1].x() - positions[0].x();
                m_stepsKnown[at] = Known::Yes;
            }
        }
    }
    // NaN stands for an unusable pair; it equals nothing, itself included, so callers test with
    // std::isnan.
    return m_stepsKnown[at] == Known::Yes ? m_steps[at] : std::numeric_limits<double>::quiet_NaN();
}

// On false, `run` and `width` are left as they were.
bool NumberGlyphs::Make(std::string_view text, const QGlyphRun*& run, double& width) {
    if (!m_hasFont || text.empty() || text.front() == ' ' || text.back() == ' ')
        return false;
    m_indexes.clear();
    m_positions.clear();
    int previous = -1;
    double x = 0, first = 0;
    const Glyph* last = nullptr;
    for (const char c : text) {
        const int slot = kSlots[static_cast<unsigned char>(c)];
        if (slot < 0)
            return false;
        const Glyph* g = Single(slot);
        if (!g)
            return false;
        // The first glyph starts at its own measured offset; later ones add the pair step to the
        // previous x.
        if (previous < 0) {
            x = first = g->position.x();
        } else {
            const double step = PairStep(previous, slot);
            if (std::isnan(step))
                return false;
            x += step;
        }
        m_indexes.push_back(g->index);
        m_positions.emplace_back(x, g->position.y());
        previous = slot;
        last = g;
    }
    // The layout's width runs from the first glyph's start to the end of the last's advance.
    width = x - first + last->advance;
    m_run.setRawFont(m_raw);
    // setRawData refers to the vectors without copying them, so the returned run holds until the
    // next Make refills them.
    m_run.setRawData(m_indexes.data(), m_positions.data(), int(m_indexes.size()));
    run = &m_run;
    return true;
}

} // namespace olbem
