/*
 * Stores and restores one band record by position, so both branches of Serialize must keep the
 * same field order.
 */
#include "workstation/shell/ReBarInfo.h"

namespace olbem {

QEB_IMPLEMENT_SERIAL_NAMED(ReBarInfo, void, "ReBarInfo", 0)

void ReBarInfo::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(name);
        // The flag shares the number with the kind: kind 2 with a font is written as 0x102.
        ar.WriteLong(kind | (hasFont ? kFontFollows : 0));
        ar.WriteLong(rect.left());
        ar.WriteLong(rect.top());
        // QRect::right() would be one less: left 10, width 50 writes 60, read back as 60 - 10.
        ar.WriteLong(rect.left() + rect.width());
        ar.WriteLong(rect.top() + rect.height());
        if (hasFont)
            font.Serialize(ar);
        return;
    }
    name = ar.ReadString();
    const std::int32_t k = ar.ReadLong();
    hasFont = (k & kFontFollows) != 0;
    kind = k & ~kFontFollows;
    const std::int32_t left = ar.ReadLong(), top = ar.ReadLong();
    const std::int32_t right = ar.ReadLong(), bottom = ar.ReadLong();
    rect = QRect(left, top, right - left, bottom - top);
    if (hasFont)
        font.Serialize(ar);
}

} // namespace olbem
