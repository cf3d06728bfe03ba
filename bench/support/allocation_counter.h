#pragma once
// Counts heap allocations made through malloc, calloc, realloc and the global operator new (which goes
// through malloc), for "no allocation per frame" checks. Linking this replaces the C allocators' entry points
// of the whole program, shared libraries included.
#include <cstddef>

namespace bench {

size_t AllocationCount();
// The global operator new alone: the allocations of C++ code, without those of C libraries such as a
// software GPU driver, which allocates through malloc where a hardware one works on the device.
size_t NewCount();

}  // namespace bench
