#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "map/large_array.h"
#include "map/reader_sizes.h"

// Whether another thread can fill a document while this one reads it: where the system is Linux
// and the library can wait on an atomic value.
#if defined(__linux__) && defined(__cpp_lib_atomic_wait)
#define TOVRIK_FILLED_BY_ANOTHER_THREAD 1
#else
#define TOVRIK_FILLED_BY_ANOTHER_THREAD 0
#endif

// The logical document (header followed by the body, inflated when compressed), held in one
// buffer and read where it lies. A plain document is the buffer it was read into; an inflated one
// grows in its buffer as it is inflated, from a first guess of its size. A document can also be
// filled by another thread into room that never moves, while this one reads what is there: a
// read of bytes not filled yet waits for them, and fails only once the filling has ended short.
class DocumentStream {
public:
    explicit DocumentStream(std::size_t step = DefaultChunk, std::uint64_t limit = UINT32_MAX);

    // Reads the whole document in place from the first `size` bytes of `buffer`, which it keeps.
    void Adopt(LargeArray<char> buffer, std::size_t size);
    // Room for a document of `bytes` bytes (at most the limit), made before it is appended, so
    // that a good guess of its size is never copied as it grows.
    void Reserve(std::uint64_t bytes);
    // Room of `bytes` bytes (at most the limit) that another thread fills from now on through
    // AppendSpace and Commit, and ends with EndFilling; throws std::bad_alloc when there is none.
    void FillFromAnotherThread(std::uint64_t bytes);
    // The filler's last step: no more bytes come.
    void EndFilling();
    // Once the filling thread is gone: the document is what it filled.
    void TakeFilling();
    // While the document fills: this thread works out the Adler-32 check value of its bytes from
    // `offset` on as they come, while it waits for more and before it gives any back, so that the
    // filler need not.
    void CheckFrom(std::uint64_t offset);
    bool ReaderChecks() const { return filling && filling->checking; }
    // The filler's: the check value that the bytes are meant to have.
    void ExpectCheck(std::uint32_t value) { filling->expected = value; }
    // Once the filling has ended: whether the bytes have the check value that the filler expects.
    bool CheckHolds() const;

    // The whole document's size; while it fills, this waits for the filling to end.
    std::uint64_t Size() const;
    // At least the document's size, known without waiting: the room that it is filling.
    std::uint64_t Bound() const { return filling ? capacity : size; }
    // Whether the document holds its first `end` bytes; while it fills, this waits for them.
    bool Holds(std::uint64_t end) const { return end <= size || (filling && WaitFor(end)); }
    std::uint64_t Tell() const { return position; }
    void Seek(std::uint64_t offset) { position = offset; }
    // The step in which released ranges are given back.
    std::size_t ChunkSize() const { return step; }

    // Reads n bytes at the current position. Answers false, reading nothing and leaving the
    // position where it was, when fewer than n bytes lie there.
    bool Read(void* out, std::size_t n);
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n);
    bool ReadU32At(std::uint64_t offset, std::uint32_t& value);
    bool ReadI32At(std::uint64_t offset, std::int32_t& value);

    // The n bytes at `offset` where they lie, or nullptr where they are not all there; the
    // position does not move.
    const char* View(std::uint64_t offset, std::size_t n) const
    {
        return Available(offset, n) ? bytes.get() + offset : nullptr;
    }
    bool Available(std::uint64_t offset, std::size_t n) const
    {
        if (offset > size || n > size - offset) {
            if (!filling || !WaitFor(offset > UINT64_MAX - n ? UINT64_MAX : offset + n)) {
                return false;
            }
        }
        return n == 0 || offset + n <= releasedBegin || offset >= releasedEnd;
    }

    // Moves past the next `count` NUL bytes from the current position. Answers false, with the
    // position at the end of the data, when the data holds fewer.
    bool SkipTerminators(std::uint64_t count);

    // Room for appending: a writable span at the end of the data, of which the caller fills some
    // and confirms them with Commit. Answers nullptr when the document has reached its limit.
    char* AppendSpace(std::size_t& available);
    void Commit(std::size_t n)
    {
        if (filling) {
            Publish(n);
        } else {
            size += n;
        }
    }
    void Append(std::string_view bytes);
    bool Full() const { return size >= limit; }
    std::uint64_t Limit() const { return limit; }

    // Gives back the memory of every step that lies wholly inside [begin, end); reads there fail
    // afterwards. Used for object records once they have been listed. Ranges released one after
    // the other join; between two that do not, nothing can be read either.
    void Release(std::uint64_t begin, std::uint64_t end);

private:
    // What the two threads share while another one fills the document: how many bytes it has
    // filled, with EndedBit set once it has ended.
    struct Filling {
        static constexpr std::uint64_t EndedBit = std::uint64_t{1} << 63;
        std::atomic<std::uint64_t> state{0};
        // The filler's own count, which only it touches.
        std::uint64_t filled = 0;
        // The check value that the filler expects, and the reader's own so far: of the bytes from
        // checkFrom to checkedTo.
        bool checking = false;
        std::uint32_t expected = 0;
        std::uint32_t check = 1;
        std::uint64_t checkedTo = 0;
    };

    // Moves the data into a buffer of `bytes` bytes.
    void Regrow(std::uint64_t bytes);
    // The filler's Commit: the bytes are there for the reader from now on.
    void Publish(std::size_t n);
    // Waits until the document holds `end` bytes or has ended; answers whether it holds them.
    bool WaitFor(std::uint64_t end) const;
    // Takes the check value on over the bytes seen filled, up to `end`.
    void CheckUpTo(std::uint64_t end) const;

    std::size_t step;
    std::uint64_t limit;
    LargeArray<char> bytes;
    // The bytes that can be read; while another thread fills the document, those that this one
    // has seen filled so far.
    mutable std::uint64_t size = 0;
    std::unique_ptr<Filling> filling;
    std::uint64_t capacity = 0;
    std::uint64_t position = 0;
    // What can no longer be read: [releasedBegin, releasedEnd).
    std::uint64_t releasedBegin = UINT64_MAX;
    std::uint64_t releasedEnd = UINT64_MAX;
};
