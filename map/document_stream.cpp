#include "map/document_stream.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

#include "map/wwd_layout.h"

DocumentStream::DocumentStream(std::size_t step, std::uint64_t limit)
    : step(std::max<std::size_t>(step, 1)), limit(limit)
{
}

void DocumentStream::Adopt(LargeArray<char> buffer, std::size_t n)
{
    bytes = std::move(buffer);
    filling.reset();
    size = n;
    capacity = n;
    limit = n;
    position = 0;
    releasedBegin = UINT64_MAX;
    releasedEnd = UINT64_MAX;
}

void DocumentStream::FillFromAnotherThread(std::uint64_t wanted)
{
    wanted = std::min(wanted, limit);
    if (wanted > capacity) {
        Regrow(wanted);
    }
    filling = std::make_unique<Filling>();
    filling->filled = size;
    filling->state.store(size, std::memory_order_release);
}

void DocumentStream::Publish(std::size_t n)
{
    filling->filled += n;
    filling->state.store(filling->filled, std::memory_order_release);
#if TOVRIK_FILLED_BY_ANOTHER_THREAD
    filling->state.notify_all();
#endif
}

void DocumentStream::EndFilling()
{
    filling->state.store(filling->filled | Filling::EndedBit, std::memory_order_release);
#if TOVRIK_FILLED_BY_ANOTHER_THREAD
    filling->state.notify_all();
#endif
}

void DocumentStream::TakeFilling()
{
    if (filling) {
        size = filling->filled;
        filling.reset();
    }
}

void DocumentStream::CheckFrom(std::uint64_t offset)
{
    filling->checking = true;
    filling->checkedTo = offset;
}

void DocumentStream::CheckUpTo(std::uint64_t end) const
{
    if (!filling->checking) {
        return;
    }
    end = std::min(end, size);
    while (filling->checkedTo < end) {
        // Adler-32 takes its lengths in 32 bits.
        const auto piece = static_cast<uInt>(std::min<std::uint64_t>(end - filling->checkedTo, UINT32_MAX));
        filling->check = static_cast<std::uint32_t>(
            adler32(filling->check, reinterpret_cast<const Bytef*>(bytes.get() + filling->checkedTo), piece));
        filling->checkedTo += piece;
    }
}

bool DocumentStream::CheckHolds() const
{
    if (!ReaderChecks()) {
        return true;
    }
    CheckUpTo(Size());
    return filling->check == filling->expected;
}

bool DocumentStream::WaitFor(std::uint64_t end) const
{
    std::uint64_t state = filling->state.load(std::memory_order_acquire);
    while ((state & ~Filling::EndedBit) < end && (state & Filling::EndedBit) == 0) {
        // What has come so far is checked while the filler works on.
        size = state & ~Filling::EndedBit;
        CheckUpTo(size);
#if TOVRIK_FILLED_BY_ANOTHER_THREAD
        filling->state.wait(state, std::memory_order_acquire);
#else
        // Only this thread fills here, and it has filled all it will before any of it is read.
        break;
#endif
        state = filling->state.load(std::memory_order_acquire);
    }
    size = state & ~Filling::EndedBit;
    return end <= size;
}

std::uint64_t DocumentStream::Size() const
{
    if (filling) {
        WaitFor(UINT64_MAX);
    }
    return size;
}

void DocumentStream::Regrow(std::uint64_t to)
{
    if (to > SIZE_MAX) {
        throw std::bad_alloc();
    }
    LargeArray<char> grown = MakeLargeArrayForOverwrite<char>(static_cast<std::size_t>(to));
    if (size > 0) {
        std::memcpy(grown.get(), bytes.get(), static_cast<std::size_t>(size));
    }
    bytes = std::move(grown);
    capacity = to;
}

void DocumentStream::Reserve(std::uint64_t wanted)
{
    wanted = std::min(wanted, limit);
    if (wanted > capacity) {
        Regrow(wanted);
    }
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
    // The search goes on while the data does, up to where it was released; a search that reaches
    // the end of what is filled so far waits for more.
    std::uint64_t searched = position;
    while (count > 0) {
        const std::uint64_t end = position < releasedBegin ? std::min(size, releasedBegin) : size;
        if (position >= releasedBegin && position < releasedEnd) {
            position = Size();
            return false;
        }
        if (searched >= end) {
            if (end == size && Holds(size + 1)) {
                continue;
            }
            position = Size();
            return false;
        }
        const char* start = bytes.get() + searched;
        const auto* nul =
            static_cast<const char*>(std::memchr(start, 0, static_cast<std::size_t>(end - searched)));
        if (nul == nullptr) {
            searched = end;
            continue;
        }
        position = searched + static_cast<std::uint64_t>(nul - start) + 1;
        searched = position;
        --count;
    }
    return true;
}

char* DocumentStream::AppendSpace(std::size_t& available)
{
    available = 0;
    if (filling) {
        // The room of a document that fills never moves, for the reader may be reading it.
        if (filling->filled >= capacity) {
            return nullptr;
        }
        available = static_cast<std::size_t>(capacity - filling->filled);
        return bytes.get() + filling->filled;
    }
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
    if (filling) {
        CheckUpTo(end);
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
