#pragma once
#include <cstddef>
#include <new>

namespace engine::detail {

// Recycles the memory of engine objects and their lists by size: a level load lets go of the ~1,600
// objects and components of one scene and makes as many of the next, which the general allocator serves
// slowly once its small caches run dry. Sizes are rounded up to 16 bytes; blocks above kLargestPooled go
// to the general allocator. Like the object slot table, it serves one thread.
inline constexpr size_t kLargestPooled = 2048;
void* AllocateBlock(size_t size);
void ReleaseBlock(void* block, size_t size) noexcept;

// What engine objects and their lists take their memory from: the pool, except in the sanitised build,
// which leaves them to the general allocator so that it checks every use and leak of them.
#if defined(__SANITIZE_ADDRESS__)
inline void* AllocateRecycled(size_t size) { return ::operator new(size); }
inline void ReleaseRecycled(void* block, size_t) noexcept { ::operator delete(block); }
#else
inline void* AllocateRecycled(size_t size) { return AllocateBlock(size); }
inline void ReleaseRecycled(void* block, size_t size) noexcept { ReleaseBlock(block, size); }
#endif

// For the containers of engine objects (children, components, scene roots).
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateRecycled(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { ReleaseRecycled(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine::detail
