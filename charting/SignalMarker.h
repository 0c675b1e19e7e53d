#pragma once

#include <cstdint>
#include <vector>

#include <QPoint>
#include <QSize>

#include "platform/gui/DC.h"

// A closed polygon described for a design size and computed for the size a signal draws at.
// Each vertex has an x and a y rule: a 32-bit code and a value. Codes (low byte the
// rule; S the actual size, D the design size, P the vertices so far; "scale" v x S / D rounded
// half up, 0 for D = 0):
//   1  truncate(value), scaled unless 0x10000 is set
//   2  scale(truncate(value)) + the previous vertex's coordinate
//   4  x: prev x + value x (this y - prev y); y: prev y + value x (this x - prev x);
//      -1 while the other coordinate of this vertex is still -1
//   8  copy P[j] (j = truncate(value)): its x, or its y with 0x100
//   otherwise by flag, tested in this order: 0x20 mirror 2 x (S / 2) - P[j] on the axis;
//   0x10 centre S / 2; 0x40 with 0x100 S.x - P[j].y - 1, else S.y - P[j].x - 1; 0x80 as 8;
//   anything else -1.
// An index j that names no computed vertex gives -1.
namespace vantrel {

struct SignalMarker {
    struct Rule {
        std::uint32_t code = 0;
        double value = 0;
    };
    struct Vertex {
        Rule x, y;
    };
    int designWidth = 0, designHeight = 0;
    std::vector<Vertex> vertices;
    std::vector<QPoint> cache; // made on the first drawing

    // Every vertex for the actual size, then rotated about its centre by angle degrees.
    void Compute(std::vector<QPoint>& out, QSize actual, int angle) const;
    // Fills and outlines the polygon at the actual size made even; false without vertices.
    bool Draw(platform::gui::DC& dc, QSize actual, const platform::gui::Pen& pen,
              const platform::gui::Brush& brush, int bkMode, platform::gui::COLORREF bkColour,
              int angle);
};

} // namespace vantrel
