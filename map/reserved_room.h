#pragma once

#include <cstddef>
#include <cstdint>

// Room for a document of up to a most size that never moves while it is filled: address space
// reserved once, whose memory is taken only as it is filled and can be given back (mmap on Linux
// and macOS, VirtualAlloc on Windows). Where the system offers no reservation, or will not give
// one, it is one heap block that grows by realloc, which never holds two copies where the heap
// can extend the block, and then it may move as it grows.
class ReservedRoom {
public:
    ReservedRoom() = default;
    ReservedRoom(const ReservedRoom&) = delete;
    ReservedRoom& operator=(const ReservedRoom&) = delete;
    ReservedRoom(ReservedRoom&& other) noexcept;
    ReservedRoom& operator=(ReservedRoom&& other) noexcept;
    ~ReservedRoom() { Free(); }

    // Room for up to `most` bytes, in a reservation of `span` bytes (at least `most`), so that the
    // documents of one run, which share a limit, can share one reservation; where nothing can be
    // reserved, about `guess` bytes are made usable first. A room kept by this thread for its next
    // document is taken when it is large enough; its bytes are not cleared, as only what is filled
    // is ever read. Answers false, holding nothing, when there is no memory.
    bool Reserve(std::uint64_t most, std::uint64_t guess, std::uint64_t span);
    // Makes at least the first `bytes` bytes usable (at most the room's most) and answers how many
    // are; fewer than `bytes` when memory runs out.
    std::uint64_t Commit(std::uint64_t bytes);
    char* Data() const { return data; }
    std::uint64_t Usable() const { return usable; }
    // Whether the room is a reservation, which never moves.
    bool Reserved() const { return mapped != 0; }
    // Gives back the memory of the whole pages within [begin, end), where the system can take it
    // back; reading there afterwards is not allowed.
    void Release(std::uint64_t begin, std::uint64_t end);

private:
    // Frees the room, or keeps a reservation for the thread's next document when it keeps none.
    void Free() noexcept;
    // Takes a reservation of `bytes` bytes as the room: on Windows none of it is committed yet,
    // elsewhere all of it is usable.
    void Adopt(char* reservation, std::size_t bytes) noexcept;

    char* data = nullptr;
    // The size of the reservation (0: a heap block), its usable part and the most it may hold.
    std::size_t mapped = 0;
    std::uint64_t usable = 0;
    std::uint64_t most = 0;
    // The most that was ever made usable: what may have been touched.
    std::uint64_t asked = 0;
};
