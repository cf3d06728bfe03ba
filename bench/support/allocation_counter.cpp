#include "bench/support/allocation_counter.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

// AddressSanitizer owns the C allocators and sets itself up through them before any of our code may run: in
// its builds only operator new is counted. Benchmarks are measured in release builds.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUM_COUNT_C_ALLOCATORS 0
#else
#define KESTRUM_COUNT_C_ALLOCATORS 1
#endif

namespace {

std::atomic<size_t> gAllocations{0};
std::atomic<size_t> gNews{0};

void Count() { gAllocations.fetch_add(1, std::memory_order_relaxed); }
void CountNew() {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (!KESTRUM_COUNT_C_ALLOCATORS) Count();
}

#if KESTRUM_COUNT_C_ALLOCATORS

using Malloc = void* (*)(size_t);
using Calloc = void* (*)(size_t, size_t);
using Realloc = void* (*)(void*, size_t);
using Free = void (*)(void*);

// The C library's own allocators, found past this program's replacements. dlsym may itself calloc while it
// looks: those few early requests are served from a small static arena that free() must then ignore.
Malloc gMalloc = nullptr;
Calloc gCalloc = nullptr;
Realloc gRealloc = nullptr;
Free gFree = nullptr;
alignas(std::max_align_t) unsigned char gArena[4096];
std::atomic<size_t> gArenaUsed{0};
bool gResolving = false;

bool InArena(const void* p) {
    return p >= gArena && p < gArena + sizeof gArena;
}

void* FromArena(size_t size) {
    size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    const size_t at = gArenaUsed.fetch_add(size);
    if (at + size > sizeof gArena) std::abort();
    return gArena + at;
}

void Resolve() {
    if (gMalloc || gResolving) return;
    gResolving = true;
    gCalloc = reinterpret_cast<Calloc>(dlsym(RTLD_NEXT, "calloc"));
    gRealloc = reinterpret_cast<Realloc>(dlsym(RTLD_NEXT, "realloc"));
    gFree = reinterpret_cast<Free>(dlsym(RTLD_NEXT, "free"));
    gMalloc = reinterpret_cast<Malloc>(dlsym(RTLD_NEXT, "malloc"));
    gResolving = false;
}
#endif

}  // namespace

size_t bench::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
size_t bench::NewCount() { return gNews.load(std::memory_order_relaxed); }

#if KESTRUM_COUNT_C_ALLOCATORS
// The C allocators, counted: libraries (SQLite, Bullet, Detour, ImGui, the C library) allocate through these.
extern "C" {

void* malloc(size_t size) {
    Resolve();
    if (!gMalloc) return FromArena(size);
    Count();
    return gMalloc(size);
}

void* calloc(size_t count, size_t size) {
    Resolve();
    if (!gCalloc) {
        void* p = FromArena(count * size);
        std::memset(p, 0, count * size);
        return p;
    }
    Count();
    return gCalloc(count, size);
}

void* realloc(void* p, size_t size) {
    Resolve();
    if (InArena(p)) {
        void* moved = malloc(size);
        const size_t available = size_t(gArena + sizeof gArena - static_cast<unsigned char*>(p));
        if (moved) std::memcpy(moved, p, size < available ? size : available);
        return moved;
    }
    Count();
    return gRealloc(p, size);
}

void free(void* p) {
    if (!p || InArena(p)) return;
    Resolve();
    if (gFree) gFree(p);  // else freed while the C library's own were being looked up: kept
}

}  // extern "C"
#endif

// GCC cannot see that these replace the global operators as a pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// operator new reaches malloc, which counts it where the C allocators are counted.
void* operator new(std::size_t size) {
    CountNew();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The standard library's temporary buffers come from the non-throwing form and go back through plain delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountNew();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
