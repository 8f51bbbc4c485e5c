#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "map/document_source.h"
#include "map/large_array.h"
#include "map/outcome.h"
#include "map/reader_sizes.h"
#include "map/reserved_room.h"

// The logical document (header followed by the body, inflated when compressed), held in one
// buffer and read where it lies. A document read whole is the buffer it was read into; any other
// comes from its source a chunk at a time, as its reader asks for bytes that are not there yet,
// into room reserved once for the most it can hold, so that it is never copied as it grows.
class DocumentStream {
public:
    explicit DocumentStream(std::size_t step = DefaultChunk, std::uint64_t limit = UINT32_MAX);

    // Reads the whole document in place from the first `size` bytes of `buffer`, which it keeps.
    void Adopt(LargeArray<char> buffer, std::size_t size);
    // Room for a document of at most `most` bytes (and the limit), made before it is appended;
    // where no room can be reserved, about `guess` bytes are made first. Answers false when there
    // is no memory for it.
    bool Reserve(std::uint64_t most, std::uint64_t guess);
    // Where the bytes after those appended so far come from, `fetch` bytes at a time.
    void TakeSource(std::unique_ptr<DocumentSource> from, std::size_t fetch);

    // The bytes there so far; all of them once the source has ended.
    std::uint64_t Size() const { return size; }
    // The most that the document can come to.
    std::uint64_t Most() const { return source ? most : size; }
    // Whether the document holds its first `end` bytes, taking more from the source until it does
    // or the source ends.
    bool Holds(std::uint64_t end) { return end <= size || TakeUntil(end); }
    // Takes the rest from the source and answers how the source ended: the stop that ended it, if
    // one did. Idempotent.
    Outcome Finish();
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

    // The n bytes at `offset` where they lie, or nullptr where they are not all there yet (see
    // Holds); the position does not move. Taking more from the source may move the bytes where no
    // room could be reserved, so a view is not kept across Holds, Read or Finish.
    const char* View(std::uint64_t offset, std::size_t n) const
    {
        if (offset > size || n > size - offset) {
            return nullptr;
        }
        const bool released = n > 0 && offset + n > releasedBegin && offset < releasedEnd;
        return released ? nullptr : Data() + offset;
    }

    // Moves past the next `count` NUL bytes from the current position. Answers false, with the
    // position at the end of the data, when the data holds fewer.
    bool SkipTerminators(std::uint64_t count);

    // Room for appending: a writable span at the end of the data, of which the caller fills some
    // and confirms them with Commit. Answers nullptr when the document has reached its limit;
    // throws std::bad_alloc when memory runs out.
    char* AppendSpace(std::size_t& available);
    void Commit(std::size_t n) { size += n; }
    // Appends `bytes`; answers false when the document's limit cuts them short, and then appends
    // what fits.
    bool Append(std::string_view bytes);
    std::uint64_t Limit() const { return limit; }

    // Gives back the memory of every step that lies wholly inside [begin, end), where the system
    // can take memory back; reads there fail afterwards, on every system. Used for object records
    // once they have been listed. Ranges released one after the other join; between two that do
    // not, nothing can be read either.
    void Release(std::uint64_t begin, std::uint64_t end);

private:
    char* Data() const { return adopted ? adopted.get() : room.Data(); }
    // Takes `wanted` more bytes, at least a fetch, from the source; false once it has ended.
    bool TakeMore(std::uint64_t wanted);
    // Holds for bytes that are not there yet; the walk asks for bytes already there far more often.
    bool TakeUntil(std::uint64_t end);

    std::size_t step;
    std::uint64_t limit;
    LargeArray<char> adopted;
    ReservedRoom room;
    std::unique_ptr<DocumentSource> source;
    std::size_t fetch = DefaultChunk;
    // How the source ended.
    Outcome sourceEnd;
    std::uint64_t most = 0;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    // What can no longer be read: [releasedBegin, releasedEnd).
    std::uint64_t releasedBegin = UINT64_MAX;
    std::uint64_t releasedEnd = UINT64_MAX;
};
