#include "map/document_stream.h"

#include <algorithm>
#include <cstring>

#include "map/wwd_layout.h"

DocumentStream::DocumentStream(std::size_t chunkSize, std::uint64_t limit)
    : chunkSize(std::max<std::size_t>(chunkSize, 1)), limit(limit)
{
}

void DocumentStream::Adopt(LargeArray<char> buffer, std::size_t n)
{
    owned.clear();
    adopted = std::move(buffer);
    chunks.clear();
    for (std::size_t at = 0; at < n; at += chunkSize) {
        chunks.push_back(adopted.get() + at);
    }
    size = n;
    capacity = n;
    limit = n;
    position = 0;
}

bool DocumentStream::Available(std::uint64_t offset, std::size_t n) const
{
    if (offset > size || n > size - offset) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    const std::uint64_t first = offset / chunkSize;
    const std::uint64_t last = (offset + n - 1) / chunkSize;
    for (std::uint64_t c = first; c <= last; ++c) {
        if (chunks[c] == nullptr) {
            return false;
        }
    }
    return true;
}

bool DocumentStream::Read(void* out, std::size_t n)
{
    // Most reads lie within one chunk.
    if (const char* bytes = View(position, n)) {
        std::memcpy(out, bytes, n);
        position += n;
        return true;
    }
    if (!Available(position, n)) {
        return false;
    }
    auto* target = static_cast<char*>(out);
    while (n > 0) {
        const std::size_t inChunk = position % chunkSize;
        const std::size_t piece = std::min(n, chunkSize - inChunk);
        std::memcpy(target, ChunkAt(position) + inChunk, piece);
        target += piece;
        position += piece;
        n -= piece;
    }
    return true;
}

bool DocumentStream::ReadAt(std::uint64_t offset, void* out, std::size_t n)
{
    Seek(offset);
    return Read(out, n);
}

bool DocumentStream::ReadU32At(std::uint64_t offset, std::uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReadAt(offset, bytes, sizeof bytes)) {
        return false;
    }
    value = wwd::LittleEndian32(bytes);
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
    while (count > 0) {
        if (position >= size || ChunkAt(position) == nullptr) {
            position = size;
            return false;
        }
        const std::size_t inChunk = position % chunkSize;
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize - inChunk, size - position));
        const char* start = ChunkAt(position) + inChunk;
        const auto* nul = static_cast<const char*>(std::memchr(start, 0, piece));
        if (nul == nullptr) {
            position += piece;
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
    if (size >= limit || !Appending()) {
        return nullptr;
    }
    // A new chunk only once the last one is full: a call that was given room and filled none of
    // it is given the same room again.
    if (size == capacity) {
        owned.push_back(MakeLargeArrayForOverwrite<char>(chunkSize));
        chunks.push_back(owned.back().get());
        capacity += chunkSize;
    }
    const std::size_t inChunk = static_cast<std::size_t>(size % chunkSize);
    available = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize - inChunk, limit - size));
    return owned.back().get() + inChunk;
}

void DocumentStream::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        std::size_t available = 0;
        char* space = AppendSpace(available);
        if (space == nullptr) {
            return;
        }
        const std::size_t piece = std::min(available, bytes.size());
        std::memcpy(space, bytes.data(), piece);
        Commit(piece);
        bytes.remove_prefix(piece);
    }
}

void DocumentStream::Release(std::uint64_t begin, std::uint64_t end)
{
    end = std::min(end, size);
    for (std::uint64_t c = (begin + chunkSize - 1) / chunkSize; (c + 1) * chunkSize <= end; ++c) {
        if (chunks[c] == nullptr) {
            continue;
        }
        if (adopted) {
            ReleasePages(adopted.get() + c * chunkSize, chunkSize);
        } else {
            owned[c].reset();
        }
        chunks[c] = nullptr;
    }
}
