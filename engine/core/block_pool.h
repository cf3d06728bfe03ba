#pragma once
#include <cstddef>

namespace engine::detail {

// Recycles the memory of engine objects by size: a level load lets go of the ~1,600 objects and
// components of one scene and makes as many of the next, which the general allocator serves slowly once
// its small caches run dry. Sizes are rounded up to 16 bytes; blocks above kLargestPooled go to the
// general allocator. Like the object slot table, it serves one thread.
inline constexpr size_t kLargestPooled = 2048;
void* AllocateBlock(size_t size);
void ReleaseBlock(void* block, size_t size) noexcept;

}  // namespace engine::detail
