#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kelmora {

// Where the database layer writes what it cannot return to anyone (a failed replication
// statement, a driver asking for support that does not exist). Standard error by default; a
// program or test may install its own sink (null restores the default). UI thread only.
using DbLogSink = std::function<void(std::string_view line)>;
void SetDbLogSink(DbLogSink sink);
bool HasDbLogSink();
void DbLog(std::string_view line);

} // namespace kelmora
