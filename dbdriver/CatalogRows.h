#pragma once

#include <cstdint>
#include <string>

namespace sorbix {

class DRset;

// Reading one row of a catalog answer by column name: a column the engine does not give reads
// as absent, never as an error.
bool ReadText(DRset& rs, const char* column, std::string& value);
bool ReadInt(DRset& rs, const char* column, std::int32_t& value);
std::string Field(DRset& rs, const char* column);
bool HasColumn(DRset& rs, const char* column);
// Whether the row's "Seq" column starts with a digit (texts split over numbered rows).
bool HasIntegerSeq(DRset& rs);
// A text stored in pieces, one a row: the column of every row to the set's end, appended.
void AppendEveryRow(DRset& rs, const char* column, std::string& out);
// Blanks become underscores, as generated names need.
std::string Underscored(std::string text);
// Every blank after the first becomes an underscore.
std::string UnderscoredAfterFirst(std::string text);

} // namespace sorbix
