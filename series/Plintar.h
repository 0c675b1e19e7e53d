#pragma once

// Plintar: price series, indicators, trading calendar and data sources.
namespace plintar {
const char* LibraryName();
} // namespace plintar
