/*
 * Replaces every form of the global operator new and delete so that tests can count heap objects
 * across the process and allocations per thread. Both allocation paths take memory from the C
 * allocator and raise a shared atomic count of live objects plus a thread-local count of
 * allocations made. Release lowers only the shared count. In an address-sanitizer build the
 * replacements are compiled out, and allocationsCounted reports false.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC marks an address-sanitizer build with __SANITIZE_ADDRESS__, and Clang reports one through
// __has_feature.
#define VASTREL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VASTREL_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VASTREL_COUNT_ALLOCATIONS
#define VASTREL_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Relaxed ordering is enough because only the total is read, never used to order other memory
// accesses.
std::atomic<std::int64_t> live{0};
// Only ever incremented, since release leaves it alone, so it counts allocations made rather than
// objects still alive.
thread_local std::int64_t madeOnThisThread = 0;

void* allocate(std::size_t size)
{
    // A zero-byte request asks malloc for one byte, because operator new must return a distinct
    // non-null pointer and malloc(0) may return null, which would be taken for failure here.
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        live.fetch_add(1, std::memory_order_relaxed);
        ++madeOnThisThread;
        return p;
    }
    // The throwing forms must report failure with bad_alloc; the nothrow forms below catch it and
    // return null.
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc needs a size that is a multiple of the alignment: size 10 at alignment 64
    // gives (10 + 63) / 64 * 64 = 64, and size 0 falls back to one alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded))
    {
        live.fetch_add(1, std::memory_order_relaxed);
        ++madeOnThisThread;
        return p;
    }
    throw std::bad_alloc();
}

void release(void* p) noexcept
{
    // Deleting null is a no-op and must not lower the live count.
    if (p == nullptr)
        return;
    live.fetch_sub(1, std::memory_order_relaxed);
    // Both malloc and aligned_alloc memory are returned with free, so every delete form can share
    // this path.
    std::free(p);
}
} // namespace

namespace vastrel::test
{
std::int64_t liveAllocations() noexcept
{
    return live.load(std::memory_order_relaxed);
}

std::int64_t allocationsOnThisThread() noexcept
{
    return madeOnThisThread;
}

bool allocationsCounted() noexcept
{
    return VASTREL_COUNT_ALLOCATIONS != 0;
}
} // namespace vastrel::test

#if VASTREL_COUNT_ALLOCATIONS

// clang-format off
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms turn the bad_alloc from allocate into a null return.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { try { return allocate(size); } catch (...) { return nullptr; } }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { try { return allocate(size); } catch (...) { return nullptr; } }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// Sized and aligned deletes ignore their extra arguments, because free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
// clang-format on
#endif
