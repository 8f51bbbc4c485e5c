#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "map/large_array.h"

// The logical document (header followed by the body, inflated when compressed). A plain
// document is read in place from the one buffer it was read into; an inflated one is held in
// fixed-size chunks, so that it can grow while it is inflated without ever being copied.
class DocumentStream {
public:
    explicit DocumentStream(std::size_t chunkSize = std::size_t{2} << 20, std::uint64_t limit = UINT32_MAX);

    // Reads the whole document in place from the first `size` bytes of `buffer`, which it keeps;
    // released ranges give their memory back.
    void Adopt(LargeArray<char> buffer, std::size_t size);

    std::uint64_t Size() const { return size; }
    std::uint64_t Tell() const { return position; }
    void Seek(std::uint64_t offset) { position = offset; }
    std::size_t ChunkSize() const { return chunkSize; }

    // Reads n bytes at the current position. Answers false, reading nothing and leaving the
    // position where it was, when fewer than n bytes lie there.
    bool Read(void* out, std::size_t n);
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n);
    bool ReadU32At(std::uint64_t offset, std::uint32_t& value);
    bool ReadI32At(std::uint64_t offset, std::int32_t& value);

    // The n bytes at `offset` where they lie together in memory, or nullptr where they do not
    // (they cross a chunk boundary or are not all there); the position does not move.
    const char* View(std::uint64_t offset, std::size_t n) const
    {
        if (n == 0 || offset > size || n > size - offset) {
            return nullptr;
        }
        const std::size_t inChunk = static_cast<std::size_t>(offset % chunkSize);
        const char* chunk = chunks[offset / chunkSize];
        return n <= chunkSize - inChunk && chunk != nullptr ? chunk + inChunk : nullptr;
    }

    // Moves past the next `count` NUL bytes from the current position. Answers false, with the
    // position at the end of the data, when the data holds fewer.
    bool SkipTerminators(std::uint64_t count);

    // Room for appending: a writable span at the end of the data, of which the caller fills some
    // and confirms them with Commit. Answers nullptr when the document has reached its limit.
    char* AppendSpace(std::size_t& available);
    void Commit(std::size_t n) { size += n; }
    void Append(std::string_view bytes);
    bool Full() const { return size >= limit; }
    std::uint64_t Limit() const { return limit; }

    // Frees the memory of every chunk that lies wholly inside [begin, end); reads there fail
    // afterwards. Used for object records once they have been copied out.
    void Release(std::uint64_t begin, std::uint64_t end);
    bool Available(std::uint64_t offset, std::size_t n) const;

private:
    const char* ChunkAt(std::uint64_t offset) const { return chunks[offset / chunkSize]; }
    bool Appending() const { return !adopted; }

    std::size_t chunkSize;
    std::uint64_t limit;
    // Where each chunk starts; nullptr once released. Appended chunks are owned here too.
    std::vector<const char*> chunks;
    std::vector<LargeArray<char>> owned;
    // A whole document read in place from a buffer of its own, cut into chunks for release.
    LargeArray<char> adopted;
    std::uint64_t size = 0;
    std::uint64_t capacity = 0;
    std::uint64_t position = 0;
};
