#pragma once

#include <string>

#include <QFont>
#include <QRect>

#include "platform/gui/Resources.h"

// Fonts named as the system names them, mapped to installed faces, and the dialog-unit
// conversion that depends on them.
namespace platform::gui {

// "Arial", "MS Sans Serif", "MS Shell Dlg", "System", "Tahoma" -> an installed sans face;
// "Traditional Arabic" -> an installed Arabic face; other names are kept when installed.
QString MapFaceName(const std::string& face);

// A font of `tenthsOfPoint` tenths of a point; weight on the platform's 0-1000 scale
// (400 normal, 700 bold; 1000 is the heaviest the face has).
QFont MakePointFont(const std::string& face, int tenthsOfPoint, int weight = 400);

// The dialog base units of a font: the average width of the letters A-Z and a-z (rounded)
// and the font's height, in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Dialog units to pixels, each edge converted on its own as the platform does
// (x * base.x / 4, y * base.y / 8, rounded to nearest).
QRect MapDialogRect(const DluRect& rect, const DialogBaseUnits& base);

// MulDiv: a * b / c rounded to nearest, -1 when c is 0.
int MulDiv(int a, int b, int c);

} // namespace platform::gui
