// Room for a document: address space reserved once, filled in place, and kept for the next map.

#include "map/reserved_room.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "map/large_array.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__) || defined(__APPLE__)
#include <sys/mman.h>
#define TOVRIK_RESERVES_BY_MMAP 1
#endif

namespace {

constexpr std::size_t Page = 4096;
#if defined(_WIN32)
// Windows commits memory in steps of this size as the room is filled.
constexpr std::uint64_t CommitStep = std::uint64_t{1} << 20;
#endif
// What a kept room still holds for the next document: a first part of the size real maps take;
// the rest is given back.
constexpr std::uint64_t KeptBytes = std::uint64_t{16} << 20;

std::uint64_t RoundUp(std::uint64_t bytes, std::uint64_t step)
{
    return (bytes + step - 1) / step * step;
}

// Address space of `bytes` bytes, or nullptr.
char* ReserveAddresses(std::size_t bytes)
{
#if defined(_WIN32)
    return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
#elif defined(TOVRIK_RESERVES_BY_MMAP)
    // Huge pages from the start: a room is kept from document to document, and a fault for each
    // 4 KiB of a real level's first megabytes costs more than clearing its huge page once.
    return static_cast<char*>(MapOnHugePageBoundary(bytes, true));
#else
    (void)bytes;
    return nullptr;
#endif
}

void FreeAddresses(char* data, std::size_t bytes) noexcept
{
#if defined(_WIN32)
    (void)bytes;
    VirtualFree(data, 0, MEM_RELEASE);
#elif defined(TOVRIK_RESERVES_BY_MMAP)
    munmap(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

// Gives back the whole pages within [begin, end) of a reservation.
void ReleaseAddresses(char* data, std::uint64_t begin, std::uint64_t end)
{
    begin = RoundUp(begin, Page);
    end = end / Page * Page;
    if (begin >= end) {
        return;
    }
#if defined(_WIN32)
    VirtualFree(data + begin, static_cast<std::size_t>(end - begin), MEM_DECOMMIT);
#elif defined(__APPLE__)
    madvise(data + begin, static_cast<std::size_t>(end - begin), MADV_FREE);
#elif defined(TOVRIK_RESERVES_BY_MMAP)
    madvise(data + begin, static_cast<std::size_t>(end - begin), MADV_DONTNEED);
#else
    (void)data;
#endif
}

// Whether the thread's kept rooms are gone: the thread is ending, and rooms are freed from now on.
thread_local bool keptGone = false;

// The reservations a thread keeps for its next documents, freed when the thread ends: two, as a
// run may hold one document while it reads another.
struct KeptRooms {
    struct Room {
        char* data = nullptr;
        std::size_t mapped = 0;
    };
    Room rooms[2];
    KeptRooms() = default;
    KeptRooms(const KeptRooms&) = delete;
    KeptRooms& operator=(const KeptRooms&) = delete;
    ~KeptRooms()
    {
        for (const Room& room : rooms) {
            if (room.data != nullptr) {
                FreeAddresses(room.data, room.mapped);
            }
        }
        keptGone = true;
    }
    // A kept room of at least `bytes`, or an empty one.
    Room Take(std::size_t bytes)
    {
        for (Room& room : rooms) {
            if (room.data != nullptr && room.mapped >= bytes) {
                return std::exchange(room, Room{});
            }
        }
        return {};
    }
    // Keeps the room when there is a place for it; false otherwise.
    bool Keep(char* data, std::size_t mapped)
    {
        for (Room& room : rooms) {
            if (room.data == nullptr) {
                room = Room{data, mapped};
                return true;
            }
        }
        return false;
    }
};

thread_local KeptRooms kept;

} // namespace

ReservedRoom::ReservedRoom(ReservedRoom&& other) noexcept
    : data(std::exchange(other.data, nullptr)), mapped(std::exchange(other.mapped, 0)),
      usable(std::exchange(other.usable, 0)), most(std::exchange(other.most, 0)),
      asked(std::exchange(other.asked, 0))
{
}

ReservedRoom& ReservedRoom::operator=(ReservedRoom&& other) noexcept
{
    if (this != &other) {
        Free();
        data = std::exchange(other.data, nullptr);
        mapped = std::exchange(other.mapped, 0);
        usable = std::exchange(other.usable, 0);
        most = std::exchange(other.most, 0);
        asked = std::exchange(other.asked, 0);
    }
    return *this;
}

bool ReservedRoom::Reserve(std::uint64_t bytes, std::uint64_t guess, std::uint64_t span)
{
    most = bytes;
    span = RoundUp(std::max(span, bytes), Page);
    if (mapped != 0 && mapped >= span) {
        return true;
    }
    Free();
    if (const KeptRooms::Room room = keptGone ? KeptRooms::Room{} : kept.Take(static_cast<std::size_t>(span));
        room.data != nullptr) {
        Adopt(room.data, room.mapped);
        return true;
    }
    if (span <= SIZE_MAX / 2) {
        if (char* reserved = ReserveAddresses(static_cast<std::size_t>(span)); reserved != nullptr) {
            Adopt(reserved, static_cast<std::size_t>(span));
            return true;
        }
    }
    return Commit(std::min(guess, most)) >= std::min(guess, most);
}

void ReservedRoom::Adopt(char* reservation, std::size_t bytes) noexcept
{
    data = reservation;
    mapped = bytes;
#if defined(_WIN32)
    usable = 0;
#else
    usable = mapped;
#endif
}

std::uint64_t ReservedRoom::Commit(std::uint64_t bytes)
{
    bytes = std::min(bytes, most);
    asked = std::max(asked, bytes);
    if (bytes <= usable) {
        return std::min(usable, most);
    }
    if (mapped != 0) {
#if defined(_WIN32)
        const std::uint64_t to = std::min<std::uint64_t>(RoundUp(bytes, CommitStep), mapped);
        if (VirtualAlloc(data + usable, static_cast<std::size_t>(to - usable), MEM_COMMIT, PAGE_READWRITE) !=
            nullptr) {
            usable = to;
        }
#endif
        return std::min(usable, most);
    }
    // A heap block grows to twice its size at least, so that a long document is moved few times.
    const std::uint64_t to = std::min(most, std::max(bytes, 2 * usable));
    if (to > SIZE_MAX) {
        return usable;
    }
    void* grown = std::realloc(data, static_cast<std::size_t>(std::max<std::uint64_t>(to, 1)));
    if (grown == nullptr) {
        return usable;
    }
    data = static_cast<char*>(grown);
    usable = to;
    return usable;
}

void ReservedRoom::Release(std::uint64_t begin, std::uint64_t end)
{
    if (mapped != 0) {
        ReleaseAddresses(data, begin, std::min<std::uint64_t>(end, usable));
    }
}

void ReservedRoom::Free() noexcept
{
    if (data == nullptr) {
        return;
    }
    if (mapped == 0) {
        std::free(data);
    } else if (!keptGone && kept.Keep(data, mapped)) {
#if defined(_WIN32)
        VirtualFree(data, usable, MEM_DECOMMIT);
#else
        if (asked > KeptBytes) {
            ReleaseAddresses(data, KeptBytes, asked);
        }
#endif
    } else {
        FreeAddresses(data, mapped);
    }
    data = nullptr;
    mapped = 0;
    usable = 0;
    most = 0;
    asked = 0;
}
