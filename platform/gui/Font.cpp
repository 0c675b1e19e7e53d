/*
 * Turns system font names into installed faces, builds fonts from them, and converts dialog units
 * to pixels. MakePointFont resolves its face through MapFaceName; a font measured by BaseUnitsOf
 * yields the base units that MapDialogRect scales by, using MulDiv for each edge. Nothing is
 * cached, so MapFaceName asks the font database again on each call.
 */
#include "platform/gui/Font.h"

#include <algorithm>
#include <cstdint>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include "platform/core/Text.h"

namespace platform::gui {

namespace {
// The list runs in order of preference. The fallback comes back without a check that it is
// installed.
QString FirstInstalled(std::initializer_list<const char*> faces, const QString& fallback) {
    const QStringList families = QFontDatabase::families();
    for (const char* f : faces)
        if (families.contains(QString::fromLatin1(f), Qt::CaseInsensitive))
            return QString::fromLatin1(f);
    return fallback;
}
} // namespace

QString MapFaceName(const std::string& face) {
    const std::string lower = platform::AsciiLower(face);
    if (lower == "traditional arabic" || lower == "simplified arabic")
        return FirstInstalled({"Noto Naskh Arabic", "Noto Sans Arabic", "DejaVu Sans"},
                              QStringLiteral("Sans Serif"));
    // These names are replaced even when a face of that name is installed, and an empty name lands
    // here too.
    if (lower == "arial" || lower == "ms sans serif" || lower == "ms shell dlg" ||
        lower == "ms shell dlg 2" || lower == "system" || lower == "tahoma" || lower == "verdana" ||
        lower.empty())
        return FirstInstalled({"Liberation Sans", "Arimo", "DejaVu Sans", "Noto Sans"},
                              QStringLiteral("Sans Serif"));
    if (lower == "courier new" || lower == "courier" || lower == "fixedsys")
        return FirstInstalled({"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"},
                              QStringLiteral("Monospace"));
    if (lower == "times new roman")
        return FirstInstalled({"Liberation Serif", "DejaVu Serif", "Noto Serif"},
                              QStringLiteral("Serif"));
    QString q = QString::fromStdString(face);
    return QFontDatabase::families().contains(q, Qt::CaseInsensitive)
               ? q
               : FirstInstalled({"DejaVu Sans", "Noto Sans"}, QStringLiteral("Sans Serif"));
}

QFont MakePointFont(const std::string& face, int tenthsOfPoint, int weight) {
    QFont f(MapFaceName(face));
    f.setPointSizeF(std::max(1, tenthsOfPoint) / 10.0);
    // The platform's 100..1000 weights onto Qt's 100..900; 1000 means "the heaviest".
    int w = std::clamp(weight <= 0 ? 400 : weight, 100, 900);
    f.setWeight(QFont::Weight(w));
    return f;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    QFontMetrics fm(font);
    int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding one before halving rounds the average: 338 pixels for 52 letters gives 338 / 26 = 13,
    // then 14 / 2 = 7 for 6.5.
    return DialogBaseUnits{(width / 26 + 1) / 2, fm.height()};
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // 64 bits hold the product of any two ints; 7 * 6 / 4 becomes (42 + 2) / 4 = 11.
    std::int64_t p = std::int64_t(a) * b;
    std::int64_t half = (c > 0 ? c : -c) / 2;
    std::int64_t q =
        (p >= 0) == (c > 0) ? (p + (p >= 0 ? half : -half)) / c : (p - (p >= 0 ? half : -half)) / c;
    return int(q);
}

QRect MapDialogRect(const DluRect& r, const DialogBaseUnits& base) {
    // Shared edges stay shared: with base.x 7, x 10 and cx 5 give edges 18 and 26, width 8, where
    // cx alone would give 9.
    int left = MulDiv(r.x, base.x, 4);
    int right = MulDiv(r.x + r.cx, base.x, 4);
    int top = MulDiv(r.y, base.y, 8);
    int bottom = MulDiv(r.y + r.cy, base.y, 8);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace platform::gui
