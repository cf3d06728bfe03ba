// Bullet's memory. Every collider that enters the world costs Bullet a handful of small blocks (the object,
// its shape, its broadphase proxy, two tree nodes), and a level's load and teardown take and give back a few
// hundred of them. Freed small blocks are kept by size and handed out again rather than going back to the
// general allocator each time: they are few, and the next level needs the same ones.
#include <LinearMath/btAlignedAllocator.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

constexpr size_t kGrain = 16;
// Blocks up to this many grains are kept; larger ones are rare and go straight back.
constexpr size_t kKeptGrains = 64;

// Before every block: the next free block of its size while it is kept, and its size in grains (0 for a
// block of the general allocator's, to be given back to it).
struct alignas(kGrain) Header {
    union {
        Header* nextFree;
        void* original;  // where the general allocator's block starts
    };
    size_t grains;
};

Header* kept[kKeptGrains + 1];

void* Payload(Header* h) {
    return h + 1;
}

void* Allocate(size_t size, int alignment) {
    const size_t grains = (size + kGrain - 1) / kGrain;
    if (grains <= kKeptGrains && static_cast<size_t>(alignment) <= kGrain) {
        if (Header* h = kept[grains]) {
            kept[grains] = h->nextFree;
            ASAN_UNPOISON_MEMORY_REGION(Payload(h), grains * kGrain);
            return Payload(h);
        }
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + grains * kGrain));
        if (!h) return nullptr;
        h->grains = grains;
        return Payload(h);
    }
    const size_t align = std::max<size_t>(static_cast<size_t>(alignment), kGrain);
    void* original = std::malloc(sizeof(Header) + size + align);
    if (!original) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(original) + sizeof(Header);
    auto* h = reinterpret_cast<Header*>((start + align - 1) / align * align) - 1;
    h->original = original;
    h->grains = 0;
    return Payload(h);
}

void Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->grains == 0) {
        std::free(h->original);
        return;
    }
    h->nextFree = kept[h->grains];
    kept[h->grains] = h;
    ASAN_POISON_MEMORY_REGION(block, h->grains * kGrain);
}

// Set as the library loads, before any Bullet object exists: every block Bullet frees came from here.
[[maybe_unused]] const bool installed = (btAlignedAllocSetCustomAligned(Allocate, Free), true);

}  // namespace
}  // namespace engine
