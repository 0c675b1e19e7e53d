#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/OleDate.h"

// Our VARIANT: empty, null, integer, double, text, date, bool or bytes. The VT code of each
// kind is kept where the system exposes it.
namespace platform {

enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYTES = VT_ARRAY | VT_UI1, // a byte array (bookmarks, blobs)
};

// A failed conversion, in place of the COM error exception.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Variant {
public:
    using Bytes = std::vector<std::uint8_t>;

    Variant() = default; // VT_EMPTY
    static Variant Null();
    // An integer kind (VT_I1 .. VT_UINT, VT_ERROR); the value is the int32 read as that
    // type (VT_UI4 of -1 is 4294967295). Any other code gives VT_I4.
    Variant(std::int32_t v, VarType vt = VT_I4);
    Variant(std::int64_t v) : m_vt(VT_I8), m_value(v) {}
    // VT_R8, VT_R4 (held at single precision), VT_CY, or VT_DATE (held as an OleDate of the
    // raw value). Any other code gives VT_R8.
    Variant(double v, VarType vt = VT_R8);
    Variant(bool v) : m_vt(VT_BOOL), m_value(v) {}
    Variant(std::string text) : m_vt(VT_BSTR), m_value(std::move(text)) {}
    Variant(const char* text) : Variant(std::string(text ? text : "")) {}
    Variant(const OleDate& date) : m_vt(VT_DATE), m_value(date) {}
    Variant(Bytes bytes) : m_vt(VT_BYTES), m_value(std::move(bytes)) {}

    VarType Type() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }
    bool IsNull() const { return m_vt == VT_NULL; }
    bool IsText() const { return m_vt == VT_BSTR; }
    bool IsNumeric() const; // integers, doubles, currency, bool
    bool IsDate() const { return m_vt == VT_DATE; }
    bool IsBytes() const { return m_vt == VT_BYTES; }

    // Stored values, no conversion. Another kind throws ConversionError.
    std::int64_t Int() const;
    double Double() const;
    bool Bool() const;
    const std::string& Text() const;
    const OleDate& Date() const;
    const Bytes& ByteArray() const;

    // Conversions in the C locale. Throw ConversionError when the value cannot convert:
    // a text is a number only when all of it (blanks around allowed) is a decimal number;
    // an empty (or all blank) text gives 0; empty gives 0; null and bytes throw; True is -1
    // as in automation; a date is its OLE double, an invalid date throws.
    double ToDouble() const;
    // Rounds half to even; out of the 32-bit range or NaN throws.
    std::int32_t ToInt32() const;
    // Doubles "%.15g" (VT_R4 "%.7g"), dates "%Y-%m-%d %H:%M:%S" (a null date "", an invalid
    // one throws), bools "True"/"False", empty and null "", bytes throw.
    std::string ToString() const;
    // Texts through OleDate::Parse, numbers as OLE values (invalid ones throw), empty is
    // 1899-12-30.
    OleDate ToDate() const;
    // Texts "True"/"False" in any case, else as numbers; numbers are true when not 0.
    bool ToBool() const;

    bool operator==(const Variant& o) const { return m_vt == o.m_vt && m_value == o.m_value; }

private:
    VarType m_vt = VT_EMPTY;
    std::variant<std::monostate, std::int64_t, double, bool, std::string, OleDate, Bytes> m_value;
};

} // namespace platform
