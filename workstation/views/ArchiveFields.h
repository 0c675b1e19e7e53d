#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Archive.h"

namespace olbem {

// A record of plain texts and 32-bit numbers is stored and loaded in the same order; one list
// of its fields serves both directions, so the two can never drift apart.
inline void SerializeField(platform::Archive& ar, std::string& text) {
    if (ar.IsStoring())
        ar.WriteString(text);
    else
        text = ar.ReadString();
}

inline void SerializeField(platform::Archive& ar, std::int32_t& number) {
    if (ar.IsStoring())
        ar.WriteLong(number);
    else
        number = ar.ReadLong();
}

// The fields in the order the file holds them.
template <class... Fields> void SerializeFields(platform::Archive& ar, Fields&... fields) {
    (SerializeField(ar, fields), ...);
}

} // namespace olbem
