#pragma once

#include <cstdint>
#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

// One band of the main frame's rebars as the frame records it: what the band holds, so a
// workspace can rebuild it.
namespace olbem {

enum BandKind : std::int32_t {
    kBandNamedBar = 0,          // a designer banner's tool bar, or the index bar ("$Index")
    kBandInformation = 1,       // the information bar
    kBandMainToolBar = 2,       // the main tool bar
    kBandNewsTicker = 3,        // the news tape
    kBandSymbolTicker = 4,      // the symbol tape
    kBandServerButton = 0x8000, // made from the server's parameters; never stored
};

struct ReBarInfo {
    std::string name;
    std::int32_t kind = kBandNamedBar;
    QRect rect;               // the band's rectangle, read from the rebar when stored
    QPointer<QWidget> window; // the band's child; not stored
    std::string buttonName;   // a server button's name; not stored
};

} // namespace olbem
