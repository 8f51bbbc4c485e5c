/*
 * Holds a document in one buffer and lets it grow while it is read. A read first calls Holds,
 * which pulls from the source through TakeMore until enough bytes are there; the source appends
 * through AppendSpace and Commit, which advance size. Views are taken after that, since growth may
 * move the bytes. Release marks a range as gone, and the reading methods then treat it as missing.
 */
#include "map/document_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "map/wwd_layout.h"

DocumentStream::DocumentStream(std::size_t step, std::uint64_t limit)
    : step(std::max<std::size_t>(step, 1)), limit(limit), most(limit)
{
}

void DocumentStream::Adopt(LargeArray<char> buffer, std::size_t n)
{
    adopted = std::move(buffer);
    room = ReservedRoom();
    source.reset();
    sourceEnd = Outcome::GoOn();
    size = n;
    // With limit and most equal to the size, AppendSpace answers nullptr: an adopted document
    // cannot grow.
    limit = n;
    most = n;
    position = 0;
    releasedBegin = UINT64_MAX;
    releasedEnd = UINT64_MAX;
}

bool DocumentStream::Reserve(std::uint64_t bytes, std::uint64_t guess)
{
    most = std::min(bytes, limit);
    return room.Reserve(most, std::min(guess, most), limit);
}

void DocumentStream::TakeSource(std::unique_ptr<DocumentSource> from, std::size_t bytes)
{
    source = std::move(from);
    fetch = std::max<std::size_t>(bytes, 1);
}

// Answers true when a source was there to ask, even if that call ended it or added nothing, so
// callers check size again. A small request is raised to fetch: wanting 4 bytes with a fetch of
// 4096 asks for 4096.
bool DocumentStream::TakeMore(std::uint64_t wanted)
{
    if (!source) {
        return false;
    }
    bool ended = false;
    const auto bytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(wanted, fetch), SIZE_MAX));
    Outcome filled = source->Fill(*this, bytes, ended);
    if (filled.Stops() || ended) {
        sourceEnd = std::move(filled);
        // The source lets go of its file as soon as it has given all it has.
        source.reset();
    }
    return true;
}

bool DocumentStream::TakeUntil(std::uint64_t end)
{
    while (end > size && TakeMore(end - size)) {
    }
    return end <= size;
}

Outcome DocumentStream::Finish()
{
    while (TakeMore(UINT64_MAX)) {
    }
    return sourceEnd;
}

bool DocumentStream::Read(void* out, std::size_t n)
{
    if (!Holds(position + n)) {
        return false;
    }
    // Taken after Holds, which may have moved the buffer; it is nullptr where the range touches
    // released bytes.
    const char* from = View(position, n);
    if (from == nullptr) {
        return false;
    }
    if (n > 0) {
        std::memcpy(out, from, n);
    }
    position += n;
    return true;
}

bool DocumentStream::ReadAt(std::uint64_t offset, void* out, std::size_t n)
{
    Seek(offset);
    return Read(out, n);
}

bool DocumentStream::ReadU32At(std::uint64_t offset, std::uint32_t& value)
{
    const char* from = Holds(offset + 4) ? View(offset, 4) : nullptr;
    if (from == nullptr) {
        // A failed read leaves the position at offset, as ReadAt does, and value untouched.
        position = offset;
        return false;
    }
    value = wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(from));
    position = offset + 4;
    return true;
}

bool DocumentStream::ReadI32At(std::uint64_t offset, std::int32_t& value)
{
    std::uint32_t raw = 0;
    if (!ReadU32At(offset, raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool DocumentStream::SkipTerminators(std::uint64_t count)
{
    // A long run without a NUL is taken in ever larger steps.
    std::uint64_t ask = 1;
    while (count > 0) {
        // The search goes on while the data does, up to where it was released.
        if (position >= size) {
            // The answer is not needed: fewer bytes than asked may still contain a NUL, so the
            // size is compared again below.
            Holds(position + ask);
        }
        if (position >= size) {
            position = size;
            return false;
        }
        if (position >= releasedBegin && position < releasedEnd) {
            // The rest is taken first so that size, and with it the final position, is the end of
            // the whole document.
            Finish();
            position = size;
            return false;
        }
        // Before the released range the search stops at its start, because the memory behind it
        // may be gone; past the range it runs to the end of the data.
        const std::uint64_t end = position < releasedBegin ? std::min(size, releasedBegin) : size;
        const char* start = Data() + position;
        const auto* nul =
            static_cast<const char*>(std::memchr(start, 0, static_cast<std::size_t>(end - position)));
        if (nul == nullptr) {
            position = end;
            ask = std::min(2 * ask, std::uint64_t{1} << 40);
            if (end == releasedBegin) {
                Finish();
                position = size;
                return false;
            }
            continue;
        }
        position += static_cast<std::uint64_t>(nul - start) + 1;
        --count;
    }
    return true;
}

char* DocumentStream::AppendSpace(std::size_t& available)
{
    available = 0;
    if (size >= most) {
        return nullptr;
    }
    if (room.Data() == nullptr && !Reserve(most, step)) {
        throw std::bad_alloc();
    }
    // Room is given a step at a time; it grows only once it is full, so that a call that was
    // given room and filled none of it is given the same room again.
    // Each step doubles the room, as a growing buffer would, so that a long document is filled
    // in few steps.
    const std::uint64_t end = std::min(most, std::max(size + step, 2 * size));
    if (room.Commit(end) < end) {
        throw std::bad_alloc();
    }
    // With a step of 4 and a most of 100, a size of 0 gives 4 bytes and a size of 10 gives 10; at
    // 60, doubling would pass the most, so 40 are given.
    available = static_cast<std::size_t>(end - size);
    return room.Data() + size;
}

bool DocumentStream::Append(std::string_view more)
{
    while (!more.empty()) {
        std::size_t available = 0;
        char* space = AppendSpace(available);
        if (space == nullptr) {
            return false;
        }
        const std::size_t piece = std::min(available, more.size());
        std::memcpy(space, more.data(), piece);
        Commit(piece);
        more.remove_prefix(piece);
    }
    return true;
}

void DocumentStream::Release(std::uint64_t begin, std::uint64_t end)
{
    // The range shrinks to whole steps, since a step partly outside it may still be read: with a
    // step of 100, 150 to 420 releases 200 to 400, and 110 to 190 releases nothing.
    end = std::min(end, size) / step * step;
    begin = (begin + step - 1) / step * step;
    if (begin >= end) {
        return;
    }
    if (adopted) {
        ReleasePages(adopted.get() + begin, static_cast<std::size_t>(end - begin));
    } else {
        room.Release(begin, end);
    }
    if (releasedBegin == UINT64_MAX) {
        releasedBegin = begin;
        releasedEnd = end;
    } else {
        // One interval is kept for all releases, so 200 to 400 followed by 600 to 800 becomes 200
        // to 800.
        releasedBegin = std::min(releasedBegin, begin);
        releasedEnd = std::max(releasedEnd, end);
    }
}
