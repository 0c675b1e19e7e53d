#pragma once

// Heap allocations made on the calling thread so far, counted by the replaced operator new of
// bench/AllocationCount.cpp (linked into the benchmark programs that report allocations).
namespace bench {
long AllocationsSoFar();
} // namespace bench
