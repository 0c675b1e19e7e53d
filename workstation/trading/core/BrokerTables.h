#pragma once

#include <string>
#include <vector>

// The logon's work on the broker tables, which the main dispatcher keeps as registered record
// sets. Filters are the few the logon writes: conditions "Column = 'text'" or "Column = number"
// joined by " and "; any other filter matches nothing. A table not registered is skipped.
namespace olbem {

// Deletes the rows the filter matches; an empty filter deletes all. The number deleted.
int DeleteBrokerRows(const std::string& table, const std::string& filter);
// "select COLUMN from TABLE where FILTER": that column of each matching row.
std::vector<std::string> SelectBrokerValues(const std::string& query);

} // namespace olbem
