#pragma once
#include <cstddef>

namespace pinecrest::hid::testing {
// Plain operator new calls made so far by the calling thread.
size_t AllocationsOnThisThread();
}  // namespace pinecrest::hid::testing
