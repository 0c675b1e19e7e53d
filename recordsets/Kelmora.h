#pragma once

// Kelmora: record sets, queries, formula engine, database proxies and driver manager.
namespace kelmora {
const char* LibraryName();
} // namespace kelmora
