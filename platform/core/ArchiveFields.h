#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Archive.h"

namespace platform {

// A record of plain fields is stored and loaded in the same order; one list of its fields
// serves both directions, so the two can never drift apart.
inline void SerializeField(Archive& ar, std::string& text) {
    if (ar.IsStoring())
        ar.WriteString(text);
    else
        text = ar.ReadString();
}

inline void SerializeField(Archive& ar, std::int32_t& number) {
    if (ar.IsStoring())
        ar.WriteLong(number);
    else
        number = ar.ReadLong();
}

// Unsigned 32 bits: the same four bytes as a long.
inline void SerializeField(Archive& ar, std::uint32_t& number) {
    if (ar.IsStoring())
        ar.WriteDword(number);
    else
        number = ar.ReadDword();
}

// Signed 16 bits, stored as a word.
inline void SerializeField(Archive& ar, std::int16_t& number) {
    if (ar.IsStoring())
        ar.WriteWord(std::uint16_t(number));
    else
        number = std::int16_t(ar.ReadWord());
}

inline void SerializeField(Archive& ar, std::uint8_t& byte) {
    if (ar.IsStoring())
        ar.WriteByte(byte);
    else
        byte = ar.ReadByte();
}

inline void SerializeField(Archive& ar, double& number) {
    if (ar.IsStoring())
        ar.WriteDouble(number);
    else
        number = ar.ReadDouble();
}

inline void SerializeField(Archive& ar, OleDate& date) {
    if (ar.IsStoring())
        ar.WriteDate(date);
    else
        date = ar.ReadDate();
}

// The fields in the order the file holds them.
template <class... Fields> void SerializeFields(Archive& ar, Fields&... fields) {
    (SerializeField(ar, fields), ...);
}

} // namespace platform
