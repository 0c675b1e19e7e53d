#pragma once

// The texts that come from outside the driver and what they mean: catalog requests, search
// criteria and date texts.

#include <cstdint>
#include <optional>
#include <string>

namespace sorbix {

// "Select :NAME /<n>value/<n>#int/..." — a request for a catalog rowset.
struct SchemaRequest {
    struct Restriction {
        bool given = false;
        bool isInteger = false;
        std::int32_t integer = 0;
        std::string text;
    };
    std::string name;         // upper-case schema name
    std::int32_t schema = -1; // index in the schema table, -1 unknown
    Restriction restrictions[15];
    std::int32_t count = 0; // one more than the highest restriction given
};
bool IsSchemaRequestText(const std::string& text);
// False when the text is not a schema request; an unknown name gives schema -1.
bool ParseSchemaRequest(const std::string& text, SchemaRequest& request);
// Restricts the owner to the upper-cased user name, for dialects that read only their own
// user's objects.
void ApplyOwnerRestriction(SchemaRequest& request, const std::string& user);

// Search comparison operators (DBCOMPAREOPS values) and flags.
enum CompareOp : std::int32_t {
    OpLess = 0,
    OpLessEqual = 1,
    OpEqual = 2,
    OpGreaterEqual = 3,
    OpGreater = 4,
    OpBeginsWith = 5,
    OpContains = 6,
    OpNotEqual = 7,
    OpIgnore = 8,
    OpNotBeginsWith = 9,
    OpNotContains = 10,
    OpCaseSensitive = 0x1000,
    OpCaseInsensitive = 0x2000,
};
struct Criterion {
    std::string column;
    std::int32_t op = OpIgnore; // with its flags
    std::string value;
};
// Splits "column operator value"; false when not valid.
bool ParseCriterion(const std::string& text, Criterion& criterion);

// Accepted date texts when writing: "%Y-%m-%d[ %H:%M:%S]", "%H:%M:%S", "%d/%m/%Y[ %H:%M:%S]".
std::optional<double> ParseDateText(const std::string& text);
// The reading side: date, date and time, or time alone for 0 <= d <= 1.
std::string FormatDateValue(double d);

} // namespace sorbix
