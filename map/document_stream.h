#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/large_array.h"
#include "map/reader_sizes.h"

// The logical document (header followed by the body, inflated when compressed), held in one
// buffer and read where it lies. A plain document is the buffer it was read into; an inflated one
// grows in its buffer as it is inflated, from a first guess of its size.
class DocumentStream {
public:
    explicit DocumentStream(std::size_t step = DefaultChunk, std::uint64_t limit = UINT32_MAX);

    // Reads the whole document in place from the first `size` bytes of `buffer`, which it keeps.
    void Adopt(LargeArray<char> buffer, std::size_t size);
    // Room for a document of `bytes` bytes (at most the limit), made before it is appended, so
    // that a good guess of its size is never copied as it grows. Answers false, changing nothing,
    // when there is no memory for it.
    bool Reserve(std::uint64_t bytes);

    std::uint64_t Size() const { return size; }
    // Whether the document holds its first `end` bytes.
    bool Holds(std::uint64_t end) const { return end <= size; }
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
        if (offset > size || n > size - offset) {
            return nullptr;
        }
        const bool released = n > 0 && offset + n > releasedBegin && offset < releasedEnd;
        return released ? nullptr : bytes.get() + offset;
    }

    // Moves past the next `count` NUL bytes from the current position. Answers false, with the
    // position at the end of the data, when the data holds fewer.
    bool SkipTerminators(std::uint64_t count);

    // Room for appending: a writable span at the end of the data, of which the caller fills some
    // and confirms them with Commit. Answers nullptr when the document has reached its limit.
    char* AppendSpace(std::size_t& available);
    void Commit(std::size_t n) { size += n; }
    void Append(std::string_view bytes);
    std::uint64_t Limit() const { return limit; }

    // Gives back the memory of every step that lies wholly inside [begin, end), where the system
    // can take memory back (see ReleasePages); reads there fail afterwards, on every system. Used
    // for object records once they have been listed. Ranges released one after the other join;
    // between two that do not, nothing can be read either.
    void Release(std::uint64_t begin, std::uint64_t end);

private:
    // Moves the data into a buffer of `bytes` bytes.
    void Regrow(std::uint64_t bytes);

    std::size_t step;
    std::uint64_t limit;
    LargeArray<char> bytes;
    std::uint64_t size = 0;
    std::uint64_t capacity = 0;
    std::uint64_t position = 0;
    // What can no longer be read: [releasedBegin, releasedEnd).
    std::uint64_t releasedBegin = UINT64_MAX;
    std::uint64_t releasedEnd = UINT64_MAX;
};
