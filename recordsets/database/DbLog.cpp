/*
 * Passes each log line to the one installed sink, or to standard error without one.
 */
#include "recordsets/database/DbLog.h"

#include <cstdio>
#include <utility>

namespace kelmora {
namespace {
DbLogSink& Sink() {
    static DbLogSink sink;
    return sink;
}
} // namespace

void SetDbLogSink(DbLogSink sink) {
    Sink() = std::move(sink);
}

bool HasDbLogSink() {
    return bool(Sink());
}

void DbLog(std::string_view line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    // The length is given because a string_view need not end in a null.
    std::fprintf(stderr, "kelmora: %.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace kelmora
