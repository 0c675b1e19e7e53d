#include "platform/core/Variant.h"

#include <cmath>
#include <string_view>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace platform {
namespace {

// The kinds stored as int64. VT_BOOL is not among them, since it is stored as a bool.
bool IsIntegerType(VarType vt) {
    switch (vt) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        return true;
    default:
        return false;
    }
}

// Being noreturn, it can end a case or a value-returning function without a return after it.
[[noreturn]] void Fail(const std::string& what) {
    throw ConversionError(what);
}

// Rounds half to even without depending on the floating-point environment.
double RoundHalfEven(double x) {
    // Floor also serves negative numbers: -2.5 gives f = -3 and diff 0.5, -3 is odd, so the result
    // is -2; 2.5 gives 2.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5)
        return f;
    if (diff > 0.5)
        return f + 1.0;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

} // namespace

// The storage stays as in an empty variant; only the kind tells the two apart, also in operator==.
Variant Variant::Null() {
    Variant v;
    v.m_vt = VT_NULL;
    return v;
}

Variant::Variant(std::int32_t v, VarType vt) {
    // The value is the int32 read as the named type, as a VARIANT of that type would hold it.
    switch (vt) {
    case VT_I1:
        m_value = std::int64_t{static_cast<std::int8_t>(v)};
        break;
    case VT_I2:
        m_value = std::int64_t{static_cast<std::int16_t>(v)};
        break;
    case VT_UI1:
        m_value = std::int64_t{static_cast<std::uint8_t>(v)};
        break;
    case VT_UI2:
        m_value = std::int64_t{static_cast<std::uint16_t>(v)};
        break;
    case VT_UI4:
    case VT_UINT:
    case VT_UI8:
        // The 32 bits are widened without sign, for VT_UI8 too: -1 becomes 4294967295, not the
        // largest 64-bit value.
        m_value = std::int64_t{static_cast<std::uint32_t>(v)};
        break;
    default:
        // Signed 32-bit and wider kinds and VT_ERROR keep their code and the sign; a code that is
        // no integer kind must not be stored with an int64, so it becomes VT_I4.
        if (!IsIntegerType(vt))
            vt = VT_I4;
        m_value = std::int64_t{v};
        break;
    }
    m_vt = vt;
}

Variant::Variant(double v, VarType vt) {
    if (vt == VT_DATE) {
        m_vt = VT_DATE;
        m_value = OleDate(v);
    } else if (vt == VT_R4) {
        m_vt = VT_R4;
        // The trip through float drops the digits that single precision cannot hold, so equal
        // floats compare equal later.
        m_value = static_cast<double>(static_cast<float>(v));
    } else {
        m_vt = vt == VT_CY ? VT_CY : VT_R8;
        m_value = v;
    }
}

bool Variant::IsNumeric() const {
    return IsIntegerType(m_vt) || m_vt == VT_R4 || m_vt == VT_R8 || m_vt == VT_CY ||
           m_vt == VT_BOOL;
}

std::int64_t Variant::Int() const {
    if (const auto* p = std::get_if<std::int64_t>(&m_value))
        return *p;
    Fail("variant holds no integer");
}

double Variant::Double() const {
    // Serves VT_R4, VT_R8 and VT_CY alike; a date is stored as an OleDate and so throws here.
    if (const auto* p = std::get_if<double>(&m_value))
        return *p;
    Fail("variant holds no double");
}

bool Variant::Bool() const {
    if (const auto* p = std::get_if<bool>(&m_value))
        return *p;
    Fail("variant holds no bool");
}

const std::string& Variant::Text() const {
    if (const auto* p = std::get_if<std::string>(&m_value))
        return *p;
    Fail("variant holds no text");
}

const OleDate& Variant::Date() const {
    if (const auto* p = std::get_if<OleDate>(&m_value))
        return *p;
    Fail("variant holds no date");
}

const Variant::Bytes& Variant::ByteArray() const {
    if (const auto* p = std::get_if<Bytes>(&m_value))
        return *p;
    Fail("variant holds no bytes");
}

double Variant::ToDouble() const {
    switch (m_vt) {
    case VT_EMPTY:
        return 0.0;
    case VT_NULL:
        Fail("null has no number");
    case VT_BOOL:
        return Bool() ? -1.0 : 0.0;
    case VT_BSTR: {
        const std::string_view text = TrimBlanks(Text());
        // Blank text is settled before the parser sees it, so it gives 0 rather than an error.
        if (text.empty())
            return 0.0;
        if (const auto n = ParseWholeNumber(text))
            return *n;
        Fail("text is not a number: " + Text());
    }
    case VT_DATE:
        if (!Date().IsValid())
            Fail("date is not valid");
        return Date().Value();
    case VT_BYTES:
        Fail("bytes have no number");
    default:
        // Integer kinds come first, as Double() would throw on them; beyond 2^53 the result may be
        // rounded.
        if (const auto* p = std::get_if<std::int64_t>(&m_value))
            return static_cast<double>(*p);
        return Double();
    }
}

std::int32_t Variant::ToInt32() const {
    // Integers are checked as they are, without a detour through double: a VT_UI4 of 4294967295
    // throws instead of wrapping to -1.
    if (const auto* p = std::get_if<std::int64_t>(&m_value)) {
        if (*p < INT32_MIN || *p > INT32_MAX)
            Fail("integer out of the 32-bit range");
        return static_cast<std::int32_t>(*p);
    }
    const double d = ToDouble();
    if (std::isnan(d))
        Fail("NaN has no integer");
    // Rounding comes before the range check: 2147483647.4 becomes 2147483647 and passes,
    // 2147483647.5 becomes 2147483648 and throws. Infinity stays infinite and throws as well.
    const double r = RoundHalfEven(d);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Fail("number out of the 32-bit range");
    return static_cast<std::int32_t>(r);
}

std::string Variant::ToString() const {
    switch (m_vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_BOOL:
        return Bool() ? "True" : "False";
    case VT_BSTR:
        return Text();
    case VT_DATE: {
        const OleDate& d = Date();
        // Tested before validity, so that a null date gives empty text whatever IsValid says of
        // it.
        if (d.GetStatus() == OleDate::Null)
            return {};
        if (!d.IsValid())
            Fail("date is not valid");
        return d.Format("%Y-%m-%d %H:%M:%S");
    }
    case VT_BYTES:
        Fail("bytes have no text");
    case VT_R4: {
        // Single precision carries about 7 digits; more would show the float's noise.
        const double v = Double();
        if (!std::isfinite(v))
            return FormatDouble(v);
        return FormatSignificant(v, 7);
    }
    default:
        if (const auto* p = std::get_if<std::int64_t>(&m_value))
            return std::to_string(*p);
        return FormatDouble(Double());
    }
}

OleDate Variant::ToDate() const {
    switch (m_vt) {
    case VT_EMPTY:
        return OleDate();
    case VT_NULL:
        Fail("null has no date");
    case VT_DATE:
        return Date();
    case VT_BYTES:
        Fail("bytes have no date");
    case VT_BSTR: {
        if (auto d = OleDate::Parse(Text()))
            return *d;
        Fail("text is not a date: " + Text());
    }
    default: {
        // Integers, doubles and bools arrive here; True counts as -1, which is 1899-12-29.
        const OleDate d(ToDouble());
        if (!d.IsValid())
            Fail("number is not a valid date");
        return d;
    }
    }
}

bool Variant::ToBool() const {
    switch (m_vt) {
    case VT_EMPTY:
        return false;
    case VT_NULL:
        Fail("null has no truth value");
    case VT_BOOL:
        return Bool();
    case VT_BYTES:
        Fail("bytes have no truth value");
    case VT_BSTR: {
        const std::string_view text = TrimBlanks(Text());
        if (EqualsAsciiNoCase(text, "True"))
            return true;
        if (EqualsAsciiNoCase(text, "False"))
            return false;
        // Other text must read as a number: "0" and blank text are false, "-1" is true, "yes"
        // throws.
        return ToDouble() != 0.0;
    }
    default:
        return ToDouble() != 0.0;
    }
}

} // namespace platform
