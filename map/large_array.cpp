// Large arrays in memory of their own, given back page by page.

#include "map/large_array.h"

#include <cstdlib>

#if defined(__linux__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__) || defined(__APPLE__)
constexpr std::size_t HugePage = std::size_t{2} << 20;
#endif
#if defined(__linux__)
// From this size on an array gets huge pages of its own: a fault on a 4 KiB page costs about as
// much as clearing a huge page, so even a half-used huge page is the cheaper way to fill it.
constexpr std::size_t OwnPagesFrom = std::size_t{128} << 10;
constexpr std::size_t Page = 4096;

// Whether the thread's kept mappings are gone: the thread is ending, and mappings are unmapped
// from now on.
thread_local bool keptGone = false;

// The mappings of one huge page that a thread freed, kept for its next arrays of that size; so few
// that what they hold stays small beside a map's own memory.
struct KeptMappings {
    static constexpr std::size_t Most = 4;
    void* kept[Most] = {};
    std::size_t count = 0;
    KeptMappings() = default;
    KeptMappings(const KeptMappings&) = delete;
    KeptMappings& operator=(const KeptMappings&) = delete;
    ~KeptMappings()
    {
        for (std::size_t i = 0; i < count; ++i) {
            munmap(kept[i], HugePage);
        }
        keptGone = true;
    }
};

thread_local KeptMappings keptMappings;
#endif

} // namespace

void LargeFree::operator()(void* memory) const noexcept
{
#if defined(__linux__)
    if (mapped != 0) {
        if (mapped == HugePage && !keptGone && keptMappings.count < KeptMappings::Most) {
            keptMappings.kept[keptMappings.count++] = memory;
        } else {
            munmap(memory, mapped);
        }
        return;
    }
#endif
    std::free(memory);
}

LargeFree LargeFreeFor(std::size_t bytes)
{
    LargeFree free;
#if defined(__linux__)
    if (bytes >= OwnPagesFrom && bytes <= SIZE_MAX - 2 * HugePage) {
        free.mapped = (bytes + HugePage - 1) / HugePage * HugePage;
    }
#else
    (void)bytes;
#endif
    return free;
}

bool UntouchedRoomIsFree(std::size_t bytes)
{
    return LargeFreeFor(bytes).mapped != 0;
}

void* AllocateLarge(std::size_t bytes, LargeFree& free)
{
    void* memory = TryAllocateLarge(bytes, free);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void* TryAllocateLarge(std::size_t bytes, LargeFree& free) noexcept
{
    free = LargeFreeFor(bytes);
#if defined(__linux__)
    if (free.mapped != 0) {
        if (free.mapped == HugePage && !keptGone && keptMappings.count > 0) {
            return keptMappings.kept[--keptMappings.count];
        }
        free.zeroed = true;
        return MapOnHugePageBoundary(free.mapped, false);
    }
#endif
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void ReleasePages(void* begin, std::size_t bytes)
{
#if defined(__linux__)
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + Page - 1) / Page * Page;
    const std::uintptr_t end = (start + bytes) / Page * Page;
    if (end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
    }
#else
    (void)begin;
    (void)bytes;
#endif
}

void* MapOnHugePageBoundary([[maybe_unused]] std::size_t bytes, [[maybe_unused]] bool reserveOnly) noexcept
{
#if defined(__linux__) || defined(__APPLE__)
    if (bytes > SIZE_MAX - HugePage) {
        return nullptr;
    }
    // A little more is mapped, and what lies before the boundary and after the end is given back
    // at once.
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (reserveOnly ? MAP_NORESERVE : 0);
    void* region = mmap(nullptr, bytes + HugePage, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (region == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start) {
        munmap(region, aligned - start);
    }
    if (const std::uintptr_t tail = start + bytes + HugePage - (aligned + bytes); tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    }
#if defined(MADV_HUGEPAGE)
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
#else
    return nullptr;
#endif
}
