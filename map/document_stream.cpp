#include "map/document_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "map/wwd_layout.h"

DocumentStream::DocumentStream(std::size_t step, std::uint64_t limit)
    : step(std::max<std::size_t>(step, 1)), limit(limit)
{
}

void DocumentStream::Adopt(LargeArray<char> buffer, std::size_t n)
{
    bytes = std::move(buffer);
    size = n;
    capacity = n;
    limit = n;
    position = 0;
    releasedBegin = UINT64_MAX;
    releasedEnd = UINT64_MAX;
}

void DocumentStream::Regrow(std::uint64_t to)
{
    if (!Reserve(to)) {
        throw std::bad_alloc();
    }
}

bool DocumentStream::Reserve(std::uint64_t wanted)
{
    wanted = std::min(wanted, limit);
    if (wanted <= capacity) {
        return true;
    }
    LargeArray<char> grown = wanted > SIZE_MAX
                                 ? LargeArray<char>()
                                 : TryMakeLargeArrayForOverwrite<char>(static_cast<std::size_t>(wanted));
    if (!grown) {
        return false;
    }
    if (size > 0) {
        std::memcpy(grown.get(), bytes.get(), static_cast<std::size_t>(size));
    }
    bytes = std::move(grown);
    capacity = wanted;
    return true;
}

bool DocumentStream::Read(void* out, std::size_t n)
{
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
    const char* from = View(offset, 4);
    if (from == nullptr) {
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
    // The search goes on while the data does, up to where it was released.
    const std::uint64_t end = position < releasedBegin ? std::min(size, releasedBegin) : size;
    const bool released = position >= releasedBegin && position < releasedEnd;
    while (count > 0) {
        if (released || position >= end) {
            position = size;
            return false;
        }
        const char* start = bytes.get() + position;
        const auto* nul =
            static_cast<const char*>(std::memchr(start, 0, static_cast<std::size_t>(end - position)));
        if (nul == nullptr) {
            position = size;
            return false;
        }
        position += static_cast<std::uint64_t>(nul - start) + 1;
        --count;
    }
    return true;
}

char* DocumentStream::AppendSpace(std::size_t& available)
{
    available = 0;
    if (size >= limit) {
        return nullptr;
    }
    // The buffer grows only once it is full: a call that was given room and filled none of it
    // is given the same room again.
    if (size == capacity) {
        Regrow(std::min(limit, std::max(capacity + step, 2 * capacity)));
    }
    available = static_cast<std::size_t>(std::min<std::uint64_t>(capacity - size, SIZE_MAX));
    return bytes.get() + size;
}

void DocumentStream::Append(std::string_view more)
{
    while (!more.empty()) {
        std::size_t available = 0;
        char* space = AppendSpace(available);
        if (space == nullptr) {
            return;
        }
        const std::size_t piece = std::min(available, more.size());
        std::memcpy(space, more.data(), piece);
        Commit(piece);
        more.remove_prefix(piece);
    }
}

void DocumentStream::Release(std::uint64_t begin, std::uint64_t end)
{
    end = std::min(end, size) / step * step;
    begin = (begin + step - 1) / step * step;
    if (begin >= end) {
        return;
    }
    ReleasePages(bytes.get() + begin, static_cast<std::size_t>(end - begin));
    if (releasedBegin == UINT64_MAX) {
        releasedBegin = begin;
        releasedEnd = end;
    } else {
        releasedBegin = std::min(releasedBegin, begin);
        releasedEnd = std::max(releasedEnd, end);
    }
}
