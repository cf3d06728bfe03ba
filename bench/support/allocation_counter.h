#pragma once
// Counts heap allocations made through the global operator new, for "no allocation per frame" checks.
#include <cstddef>

namespace bench {

size_t AllocationCount();

}  // namespace bench
