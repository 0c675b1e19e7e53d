#pragma once

#include <cstdint>
#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "charting/FontDef.h"
#include "platform/core/Archive.h"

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

// Archived as an object (class "ReBarInfo", schema 0):
//   CString name
//   int32   kind, plus 0x100 when a font record follows
//   int32   left, top, right, bottom (right and bottom one past the band)
//   [FontDef record, by its own Serialize, only with 0x100]
class ReBarInfo : public platform::Serializable {
    QEB_DECLARE_SERIAL(ReBarInfo)

public:
    static constexpr std::int32_t kFontFollows = 0x100;

    std::string name;
    std::int32_t kind = kBandNamedBar;
    QRect rect;               // the band's rectangle, read from the rebar when stored
    QPointer<QWidget> window; // the band's child; not stored
    std::string buttonName;   // a server button's name; not stored
    bool hasFont = false;     // the font below is stored with the record
    vantrel::FontDef font;

    void Serialize(platform::Archive& ar) override;
};

} // namespace olbem
