#include "engine/core/block_pool.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

constexpr size_t kStep = 16;
constexpr size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Slabs are carved front to back and never given back: each block lives on in its size's free list.
struct Slab {
    Slab* previous;  // keeps every slab reachable, so a leak checker sees the blocks as held
};

struct Pools {
    std::array<FreeBlock*, kLargestPooled / kStep> free{};
    Slab* slabs = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};
constinit Pools gPools;

constexpr size_t ClassOf(size_t size) { return (size + kStep - 1) / kStep - 1; }

void* Carve(size_t bytes) {
    Pools& p = gPools;
    if (static_cast<size_t>(p.end - p.next) < bytes) {
        Slab* slab = ::new (::operator new(kSlabBytes)) Slab{p.slabs};
        p.slabs = slab;
        p.next = reinterpret_cast<char*>(slab) + kStep;  // the header keeps the blocks 16-byte aligned
        p.end = reinterpret_cast<char*>(slab) + kSlabBytes;
    }
    void* block = p.next;
    p.next += bytes;
    return block;
}

}  // namespace

void* AllocateBlock(size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    const size_t c = ClassOf(size);
    if (FreeBlock* block = gPools.free[c]) {
        gPools.free[c] = block->next;
        return block;
    }
    return Carve((c + 1) * kStep);
}

void ReleaseBlock(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const size_t c = ClassOf(size);
    gPools.free[c] = ::new (block) FreeBlock{gPools.free[c]};
}

}  // namespace engine::detail
