// The program's operator new counts each allocation on its thread.
#include "bench/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long t_allocations = 0;
} // namespace

long bench::AllocationsSoFar() {
    return t_allocations;
}

void* operator new(std::size_t n) {
    ++t_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
