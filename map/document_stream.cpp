#include "map/document_stream.h"

#include <algorithm>
#include <cstring>

#include "map/wwd_layout.h"

bool DocumentStream::Available(std::uint64_t offset, std::size_t n) const
{
    if (offset > size || n > size - offset) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    const std::uint64_t first = offset / ChunkSize;
    const std::uint64_t last = (offset + n - 1) / ChunkSize;
    for (std::uint64_t c = first; c <= last; ++c) {
        if (!chunks[c]) {
            return false;
        }
    }
    return true;
}

bool DocumentStream::Read(void* out, std::size_t n)
{
    if (!Available(position, n)) {
        return false;
    }
    auto* target = static_cast<char*>(out);
    while (n > 0) {
        const std::size_t inChunk = position % ChunkSize;
        const std::size_t piece = std::min(n, ChunkSize - inChunk);
        std::memcpy(target, chunks[position / ChunkSize].get() + inChunk, piece);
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
        if (position >= size || !chunks[position / ChunkSize]) {
            position = size;
            return false;
        }
        const std::size_t inChunk = position % ChunkSize;
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize - inChunk, size - position));
        const char* start = chunks[position / ChunkSize].get() + inChunk;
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
    if (size >= MaxSize) {
        available = 0;
        return nullptr;
    }
    const std::size_t inChunk = size % ChunkSize;
    if (inChunk == 0) {
        chunks.push_back(std::make_unique<char[]>(ChunkSize));
    }
    available = static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize - inChunk, MaxSize - size));
    return chunks.back().get() + inChunk;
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
    const std::uint64_t first = (begin + ChunkSize - 1) / ChunkSize;
    for (std::uint64_t c = first; (c + 1) * ChunkSize <= end; ++c) {
        chunks[c].reset();
    }
}
