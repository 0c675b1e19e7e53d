/*
 * Turns a record's columns into texts by name, evaluates expressions over those texts and writes
 * doubles with a fixed number of decimals. Names become ordinals through ColumnOfName, whether the
 * texts come from a live record or from a detached copy. Eval wraps a record as named texts and
 * passes them to EvalTexts, while EvalVariantText has the tree call back into ResolveText for each
 * name. The formatters share Fixed, which tries integer arithmetic first and falls back to the
 * general conversion.
 */
#include "recordsets/queries/RecordEval.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/core/Variant.h"
#include "recordsets/records/WRset.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kelmora {

namespace {

// The context must be the TextValues given to EvalVariantText, whose constness is cast away for
// the callback and restored here.
int ResolveText(std::string_view name, std::string& text, void* context) {
    return static_cast<const TextValues*>(context)->GetText(name, text) ? 1 : 0;
}

} // namespace

std::string_view StripBrackets(std::string_view name) {
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    return name;
}

int ColumnOfName(const WRset* set, std::string_view name) {
    if (!set)
        return -1;
    name = StripBrackets(name);
    if (name.empty())
        return -1;
    const ColDef* col = set->GetColumnDef(std::string(name));
    return col ? col->ordinal : -1;
}

bool RecordValues::GetText(std::string_view name, std::string& text) const {
    const int ordinal = ColumnOfName(set_, name);
    // On failure text is left as the caller had it, since it is cleared only after this check.
    if (ordinal < 0 || !record_)
        return false;
    text.clear();
    set_->GetData(record_, ordinal, text);
    return true;
}

std::string CopyValues::Get(int ordinal) const {
    std::string text;
    const ColDef* col = set_ ? set_->GetColumnDef(ordinal) : nullptr;
    if (!col || !copy_)
        return text;
    // Only columns with code -1 go on to the lookup below; the others are read straight from the
    // copy.
    if (col->code != -1) {
        copy_->Lookup(ordinal, text);
        return text;
    }
    if (copy_->Lookup(ordinal, text)) // the value saved before the key changed
        return text;
    std::string key;
    copy_->Lookup(col->lookupKey, key);
    text.clear();
    WRset::Lookup(col->lookup, key, text);
    return text;
}

bool CopyValues::GetText(std::string_view name, std::string& text) const {
    const int ordinal = ColumnOfName(set_, name);
    if (ordinal < 0)
        return false;
    // A known column counts as found even without a copy, and its text is then empty.
    text = Get(ordinal);
    return true;
}

double Eval(PNode* tree, const WRecord* record) {
    if (!tree || !record)
        return 0.0;
    return EvalTexts(tree, RecordValues(record->GetOwner(), record));
}

double Eval(const WRecord* record, const std::string& expression) {
    if (!record)
        return 0.0;
    return EvalTexts(RecordValues(record->GetOwner(), record), expression);
}

std::string EvalVariantText(const PNode* tree, const TextValues& values) {
    if (!tree)
        return std::string();
    try {
        platform::Variant result;
        tree->EvalVariant(result, &ResolveText, const_cast<TextValues*>(&values));
        return result.ToString();
    } catch (const platform::ConversionError&) {
        return std::string();
    }
}

namespace {

// The scaled value rounded to an integer the way the exact decimal expansion would round, when
// the product's own rounding cannot change the answer; false near a half (and for large or
// odd values), which the general conversion then settles.
bool RoundScaled(double magnitude, int precision, std::uint64_t& out) {
    static constexpr double kScale[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Written as a negated comparison so that NaN is refused too.
    if (precision < 0 || precision > 8 || !(magnitude < 1e9))
        return false;
    const double s = magnitude * kScale[precision]; // within half an ulp of the exact product
    if (!(s < 17592186044416.0))                    // 2^44: an ulp stays below 1/256
        return false;
    const double whole = std::floor(s);
    // The product's error here is under 0.001, so outside this margin the rounding direction is
    // certain: 1.237 at precision 2 gives 123.7 and rounds to 124, while 2.345 gives about 234.5
    // and is refused.
    if (std::fabs(s - whole - 0.5) < 0.01)
        return false;
    out = static_cast<std::uint64_t>(whole) + (s - whole > 0.5 ? 1 : 0);
    return true;
}

// As printf "%.<precision>f" in the C locale (to_chars is defined to match it).
std::string Fixed(double value, int precision) {
    std::uint64_t scaled;
    if (RoundScaled(std::fabs(value), precision, scaled)) {
        char digits[32];
        char* end = digits + sizeof digits;
        char* at = end;
        // Digits are written from the right, zeros included: 5 at precision 2 becomes "0.05".
        for (int i = 0; i < precision; ++i, scaled /= 10)
            *--at = static_cast<char>('0' + scaled % 10);
        if (precision > 0)
            *--at = '.';
        // Runs at least once, so a value below 1 still gets its leading zero.
        do {
            *--at = static_cast<char>('0' + scaled % 10);
            scaled /= 10;
        } while (scaled);
        // Tests the sign bit rather than value < 0, so negative zero keeps its minus, as in
        // printf.
        if (std::signbit(value))
            *--at = '-';
        return std::string(at, end);
    }
    char buf[400];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    if (ec != std::errc())
        return platform::FormatC("%.*f", precision, value);
    return std::string(buf, end);
}

} // namespace

std::string Format2(double value) {
    return Fixed(value, 2);
}
std::string Format4(double value) {
    return Fixed(value, 4);
}
std::string Format8(double value) {
    return Fixed(value, 8);
}

} // namespace kelmora
