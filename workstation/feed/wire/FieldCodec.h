#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// The binary field record of coded rows ("C:" lines) and coded chart replies ("G:"), and the
// two code maps that the server fills during the session. All texts here are wire bytes
// (Windows-1256): decode before converting the row to the program's UTF-8.
//
// FieldRecordBinary: byte 0 the item count N (1..127), then N items:
//   0xFF, "field=value", ';'          a field without a code
//   code C (0..254), then the value:  0xFF, text, ';'   an unpacked value
//                                     0xF0, tagged value (date-time or symbol)
//                                     a packed number: header H, n value bytes (LSB first)
//   H bit 7: decimals (always set when negative); bits 6-5: n-1; bits 4-2: k, the decimals
//   or the stripped trailing zeros (negative: bit 4 set, k = bits 3-2); bits 1-0: bits 8n
//   and 8n+1 of the magnitude.
namespace olbem {

// Field number <-> one-byte code, set by the server's "FDef". Code 255 marks the uncoded
// form and is never assigned.
class FieldCode {
public:
    FieldCode();
    void ClearTable();
    // The code of a field, or -1.
    int Lookup(int field) const;
    // The field of a code, or -1.
    int FieldOf(int code) const {
        return code >= 0 && code < 256 ? m_fields[static_cast<std::size_t>(code)] : -1;
    }
    // False for a code outside 0..254. A field or code defined again loses its old pairing,
    // so the two directions always agree.
    bool Add(int field, int code);

    // "<field>=" of a code, for the decoder: the text and its length.
    const char* Prefix(int code, std::size_t* length) const {
        const auto& p = m_prefixes[static_cast<std::size_t>(code & 0xFF)];
        *length = static_cast<unsigned char>(p[15]);
        return p.data();
    }
    // FieldOf of every code, by code.
    const int* FieldSlots() const { return m_fields.data(); }
    // The 256 slots of Prefix in a row, 16 bytes each, the length in each slot's last byte.
    const char* PrefixSlots() const { return reinterpret_cast<const char*>(m_prefixes.data()); }

private:
    void SetPrefix(int code);

    std::map<int, int> m_codes;      // field -> code
    std::array<int, 256> m_fields{}; // code -> field, -1 when free
    // Per code: "<field>=" in the first bytes, its length in the last byte.
    std::array<std::array<char, 16>, 256> m_prefixes{};
};

// The payload of the server's "FDef": "<first code>|<field>,<field>,..." gives the fields
// the codes first, first+1, ... (codes outside 0..254 are skipped); a year alone, 2015 or
// later, becomes the base year of packed dates; a payload that begins with '|' changes
// nothing. Gives the number of fields entered.
int ApplyFieldDefinition(FieldCode& codes, std::string_view payload);

// Symbol <-> two-character short code, learned from the column SCode of "All_Symbols".
class SymbolCode {
public:
    SymbolCode() = default;
    SymbolCode(const SymbolCode& other);
    SymbolCode& operator=(const SymbolCode& other);
    // A[symbol] = code and B[code] = symbol. Codes are never removed.
    bool Add(const std::string& symbol, const std::string& code);
    // Map A; null when unknown.
    const std::string* CodeOf(std::string_view symbol) const;
    // Map B; null when unknown.
    const std::string* SymbolOf(std::string_view code) const {
        if (code.size() == 2 && m_twoByte) {
            auto at =
                static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]);
            return m_twoByte[static_cast<std::size_t>(at)];
        }
        return SymbolOfLong(code);
    }
    void Clear();

private:
    struct Free {
        void operator()(const std::string** p) const;
    };
    const std::string* SymbolOfLong(std::string_view code) const;
    void Index(std::map<std::string, std::string, std::less<>>::iterator entry);

    std::map<std::string, std::string, std::less<>> m_codeBySymbol; // A
    std::map<std::string, std::string, std::less<>> m_symbolByCode; // B
    // Map B's two-byte codes by their bytes, pointing into B (its nodes never move): the
    // decoder's look-up of every coded row. Made on the first Add.
    std::unique_ptr<const std::string*[], Free> m_twoByte;
};

// A decoded record as items: each value's field and its text, all values in one buffer that
// is kept from row to row.
struct FieldItem {
    int field;            // the code's field: -1 for an unknown code, -2 without a FieldCode
    bool coded;           // false for an item without a code: its text is "field=value"
    std::uint32_t offset; // of the text in FieldItems::text
    std::uint32_t length;
};

struct FieldItems {
    std::array<FieldItem, 127> items;
    int count = 0;
    std::string text;
    std::string_view Text(const FieldItem& item) const {
        return std::string_view(text).substr(item.offset, item.length);
    }
};

class FieldCodec {
public:
    FieldCodec() = default;
    void SetFieldCode(const FieldCode* codes) { m_codes = codes; }
    // Encode uses map A, decoding map B.
    void SetDictionary(const SymbolCode* symbols) { m_symbols = symbols; }

    // Base year of packed dates: process-wide, 2015 until the server sets a later one.
    static int GetBaseYear();
    // Ignored unless the year is 2015 or later.
    static void SetBaseYear(int year);

    // Replaces `out` by the text form of the record. Gives N, 0 for an empty record, 1 for a
    // one-byte record (that byte as the text), or -1 when the record is damaged (an item cut
    // short, an unknown tag); `out` then holds what was read and the row must not be used.
    int Decode(std::string_view record, std::string& out) const;
    // Decode into items: the same result, and every item's text as Decode writes it after
    // "<field>=". A one-byte record gives 1 and no item (its byte in `text`).
    int DecodeItems(std::string_view record, FieldItems& out) const;
    // The text of a coded chart reply: value 0, '|', values 1..7 separated by ','.
    // Gives 8, or -1 when damaged.
    int DecodeGraphRecord(std::string_view payload, std::string& out) const;

    // The binary form of a FieldRecord text (the server's side). Values that would not decode
    // to the same value go in the text form. Gives N, or -1 (and `out` empty) when the row
    // has more than 127 items.
    int Encode(std::string_view text, std::string& out) const;
    // The coded chart reply of a "id|row" text (row: seven ','-separated values, the second a
    // "yyyy-mm-dd" or "yyyy-mm-dd hh:mm" date). Gives 8, or -1 when the text is not such a reply.
    int EncodeGraphRecord(std::string_view text, std::string& out) const;

    // The field of a code: -2 when no FieldCode is set.
    int FieldOf(int code) const { return m_codes ? m_codes->FieldOf(code) : -2; }
    // The code of a field: -2 when no FieldCode is set.
    int CodeOf(int field) const { return m_codes ? m_codes->Lookup(field) : -2; }

    // Value packers, exposed for tests and benchmarks: append the packed form and give true,
    // or give false (nothing appended) when the value goes in the text form.
    static bool PackNumber(std::string_view value, std::string& out);
    static bool PackDateTime(std::string_view value, std::string& out);
    bool PackSymbol(std::string_view value, std::string& out) const;

private:
    const FieldCode* m_codes = nullptr;
    const SymbolCode* m_symbols = nullptr;
};

} // namespace olbem
