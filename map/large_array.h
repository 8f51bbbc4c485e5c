#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// Frees the memory of a large array: mapped pages when `mapped` is not 0, else the heap's; and
// whether the memory came all bits zero from the system.
struct LargeFree {
    std::size_t mapped = 0;
    bool zeroed = false;
    void operator()(void* memory) const noexcept;
};

// An array in memory of its own, aligned and advised for huge pages where the system has them, so
// that filling it costs a few page faults rather than one per 4 KiB. Its elements are never
// destroyed one by one, so they must need no destruction.
template <typename T> using LargeArray = std::unique_ptr<T[], LargeFree>;

// Whether room for `bytes` bytes in a large array that is never written costs no memory: where
// the system gives an array of that size pages of its own, only the pages written are ever taken.
// A smaller array shares the heap's pages, which the next map's arrays are laid over, so that its
// unwritten room is memory taken all the same. Elsewhere (the WebAssembly build among them) all of
// it is memory taken at once.
bool UntouchedRoomIsFree(std::size_t bytes);

// Memory for `bytes` bytes and how to free it; throws std::bad_alloc when there is none. Pages of
// its own of at most a huge page that this thread freed are taken again where it keeps some, as a
// pack's maps each take and free such arrays, and mapping them afresh would cost the system calls
// and the faults of fresh pages each time.
void* AllocateLarge(std::size_t bytes, LargeFree& free);
// The same, answering nullptr when there is none.
void* TryAllocateLarge(std::size_t bytes, LargeFree& free) noexcept;
// How AllocateLarge frees memory of `bytes` bytes.
LargeFree LargeFreeFor(std::size_t bytes);
// Hands the memory of the whole pages within [begin, begin + bytes) back to the system where it
// can take it back (Linux); elsewhere (Windows, the WebAssembly build) the memory stays taken.
// Either way, reading there afterwards is not allowed.
void ReleasePages(void* begin, std::size_t bytes);
// Fresh pages for `bytes` bytes, starting on a huge-page boundary and advised for huge pages where
// the system has them; with `reserveOnly` no swap is set aside for them. nullptr when the system
// gives none, and always where it has no mmap (Windows, the WebAssembly build).
void* MapOnHugePageBoundary(std::size_t bytes, bool reserveOnly) noexcept;

// Room for `count` elements, none of them made yet: the caller makes each one (std::construct_at)
// before it is used, so that no page is touched before it is needed.
template <typename T> LargeArray<T> MakeLargeArrayForOverwrite(std::size_t count)
{
    static_assert(std::is_trivially_destructible_v<T>);
    if (count > SIZE_MAX / sizeof(T)) {
        throw std::bad_alloc();
    }
    LargeFree free;
    void* memory = AllocateLarge(count * sizeof(T), free);
    return LargeArray<T>(static_cast<T*>(memory), free);
}

// The same, empty when there is no memory for it.
template <typename T> LargeArray<T> TryMakeLargeArrayForOverwrite(std::size_t count) noexcept
{
    static_assert(std::is_trivially_destructible_v<T>);
    if (count > SIZE_MAX / sizeof(T)) {
        return {};
    }
    LargeFree free;
    void* memory = TryAllocateLarge(count * sizeof(T), free);
    return LargeArray<T>(static_cast<T*>(memory), free);
}

// Room for `count` elements, all bits zero: memory of its own comes zeroed from the system, and
// only pages that are written are ever taken.
template <typename T> LargeArray<T> MakeLargeArrayZeroed(std::size_t count)
{
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_default_constructible_v<T>);
    LargeArray<T> array = MakeLargeArrayForOverwrite<T>(count);
    if (!array.get_deleter().zeroed && count > 0) {
        std::memset(static_cast<void*>(array.get()), 0, count * sizeof(T));
    }
    return array;
}

// Gives a container's elements memory as large arrays get it, so that a long list is filled by
// huge pages rather than with one fault per 4 KiB.
template <typename T> struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U> explicit LargeAllocator(const LargeAllocator<U>&) noexcept {}
    T* allocate(std::size_t count)
    {
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        LargeFree free;
        return static_cast<T*>(AllocateLarge(count * sizeof(T), free));
    }
    void deallocate(T* memory, std::size_t count) noexcept { LargeFreeFor(count * sizeof(T))(memory); }
    bool operator==(const LargeAllocator&) const = default;
};

// A list whose elements are kept in large-array memory.
template <typename T> using LargeVector = std::vector<T, LargeAllocator<T>>;

// Room for `count` elements in a list at once where that room costs nothing until it is written
// (an object is listed at most once in each list), so that the list is never copied as it grows;
// elsewhere the list grows as it fills.
template <typename T> void ReserveWhereFree(LargeVector<T>& list, std::size_t count)
{
    if (count <= SIZE_MAX / sizeof(T) && UntouchedRoomIsFree(count * sizeof(T))) {
        list.reserve(count);
    }
}
