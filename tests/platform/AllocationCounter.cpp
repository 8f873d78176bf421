/*
 * Sends the global new and delete forms, scalar, array, sized and aligned, through two allocating
 * helpers and one releasing helper. These share three atomics: a count of requests that only
 * grows, the bytes held now, and their peak. Relaxed order is enough because the counters guard no
 * other data. Test code reads them through the functions in twintilt::testing and compares
 * readings taken before and after the work.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the whole test program with counting ones. The
// library's array and nothrow forms route through these.

namespace {

std::atomic<long> allocations{0};
std::atomic<long> held{0};
std::atomic<long> peak{0};

// Counts the block's usable size, which its release gives back the same.
void* Held(void* memory) {
    const auto size = static_cast<long>(malloc_usable_size(memory));
    // fetch_add returns the old total, so adding size gives the total just after this block, even
    // while other threads allocate.
    const long now = held.fetch_add(size, std::memory_order_relaxed) + size;
    long highest = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads highest. With a peak of 100 and now at 120, another thread storing
    // 150 ends the loop without a write.
    while (now > highest && !peak.compare_exchange_weak(highest, now, std::memory_order_relaxed)) {
    }
    return memory;
}

void Release(void* memory) {
    // The size must be read before free, while the block is still valid.
    if (memory) held.fetch_sub(static_cast<long>(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return Held(memory);
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // 20 bytes at alignment 16 round up to 32; a size of 0 rounds to 0 and takes one whole
    // alignment unit instead.
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return Held(memory);
    throw std::bad_alloc();
}

}  // namespace

namespace twintilt::testing {

long AllocationCount() { return allocations.load(std::memory_order_relaxed); }
long HeldBytes() { return held.load(std::memory_order_relaxed); }
long PeakHeldBytes() { return peak.load(std::memory_order_relaxed); }
// The peak restarts from what is held now, not from zero, since those bytes still count.
void ResetPeakHeldBytes() { peak.store(HeldBytes(), std::memory_order_relaxed); }

}  // namespace twintilt::testing

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
