// Counts heap allocations made by the current thread, so a test can check that
// a hot path allocates nothing.
#include "core/hid/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t t_allocations = 0;
}

namespace pinecrest::hid::testing {
size_t AllocationsOnThisThread() { return t_allocations; }
}  // namespace pinecrest::hid::testing

void* operator new(size_t size) {
    ++t_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
