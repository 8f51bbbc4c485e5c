#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string_view>

#include "app/int_to_string.h"
#include "map/cmap.h"
#include "map/damage.h"
#include "map/inflate_body.h"

const char* const OutOfMemoryLine = "The map is too large to read: there is not enough memory for it.";

namespace {

const std::string NotADocument = "The file is not a WapWorldDocument!";

// Where the header gives the body's length once inflated, which the reader takes as a guess only.
constexpr std::uint32_t BodySizeOffset = 744;
// No zlib stream inflates to more than about this many times its own size.
constexpr std::uint64_t MostInflation = 1032;

} // namespace

Outcome TooLarge(std::uint64_t limit, const char* how)
{
    const auto mebibytes = static_cast<std::int32_t>(std::min<std::uint64_t>(limit >> 20, INT32_MAX));
    return Outcome::Stop(StopReason::TooLarge, "The map is too large to read: it holds more than " +
                                                   IntToString(mebibytes) + " MiB" + how + ".");
}

Outcome CannotRead(int error)
{
    return Outcome::Stop(StopReason::CannotOpen,
                         std::string("The file cannot be read: ") + std::strerror(error));
}

Outcome CMap::CheckSize(std::uint64_t size) const
{
    return size > sizes.documentLimit ? TooLarge(sizes.documentLimit, "") : Outcome::GoOn();
}

Outcome CMap::Load(const char* path)
{
    SplitPath(path);
    ChooseLogPath();
    if (Outcome opened = mapFile.Open(path); opened.Stops()) {
        return opened;
    }
    // The header tells what the map is even when it is too large to read.
    if (Outcome header = TakeHeader(); header.Stops()) {
        return header;
    }
    return CheckSize(mapFile.Size());
}

Outcome CMap::LoadFrom(const char* path, std::string_view document)
{
    SplitPath(path);
    StartLogNames();
    mapFile.OpenMemory(document);
    if (Outcome size = CheckSize(mapFile.Size()); size.Stops()) {
        return size;
    }
    return TakeHeader();
}

Outcome CMap::LoadFrom(const char* path, LargeArray<char> document, std::size_t size)
{
    SplitPath(path);
    StartLogNames();
    mapFile.OpenBuffer(std::move(document), size);
    if (Outcome checked = CheckSize(mapFile.Size()); checked.Stops()) {
        return checked;
    }
    return TakeHeader();
}

Outcome CMap::RefuseTooLarge(const char* path)
{
    SplitPath(path);
    StartLogNames();
    return TooLarge(sizes.documentLimit, "");
}

// The signature is tested as soon as the header is there, before any of the body is read.
Outcome CMap::TakeHeader()
{
    header.assign(wwd::HeaderSize, '\0');
    header.resize(mapFile.Read(header.data(), header.size()));
    if (mapFile.Error() != 0) {
        return CannotRead(mapFile.Error());
    }
    const auto takeField = [this](char* field, std::size_t size, std::uint32_t offset) {
        if (header.size() >= offset + size) {
            std::memcpy(field, header.data() + offset, size);
        }
    };
    takeField(title, sizeof title, wwd::TitleOffset);
    takeField(author, sizeof author, wwd::AuthorOffset);
    takeField(date, sizeof date, wwd::DateOffset);
    takeField(tileSet, sizeof tileSet, wwd::TileSetOffset);
    compressed = header.size() > wwd::FlagsOffset &&
                 wwd::IsCompressedFlag(static_cast<unsigned char>(header[wwd::FlagsOffset]));
    recognised = header.size() >= 2 && static_cast<unsigned char>(header[0]) == wwd::SignatureByte0 &&
                 static_cast<unsigned char>(header[1]) == wwd::SignatureByte1;
    return recognised ? Outcome::GoOn() : Outcome::Stop(StopReason::NotAMap, NotADocument);
}

// A document that ends inside its header is what there is of it; nothing follows to inflate.
bool CMap::BodyIsCompressed() const
{
    return compressed && header.size() == wwd::HeaderSize;
}

Outcome CMap::ReadBody()
{
    Outcome read = PrepareBody(false);
    if (!read.Stops() && !bodyAdopted) {
        read = FillBody(nullptr);
    }
    mapFile.Close();
    return read;
}

std::uint64_t CMap::InflatedSizeGuess() const
{
    const std::uint64_t stated =
        wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(header.data() + BodySizeOffset));
    // A header that states no length gets a guess that grows as the stream turns out longer.
    const std::uint64_t body = stated != 0 ? std::min(stated, MostInflatedBody()) : 4 * CompressedBodySize();
    return wwd::HeaderSize + body;
}

std::uint64_t CMap::CompressedBodySize() const
{
    return mapFile.Size() - std::min<std::uint64_t>(mapFile.Size(), wwd::HeaderSize);
}

std::uint64_t CMap::MostInflatedBody() const
{
    return CompressedBodySize() * MostInflation;
}

// A plain map is read whole into one buffer sized from the file and then read in place; one in
// a buffer of its own is read where it lies. A compressed one is inflated into a buffer sized
// from the header's guess, which grows when the stream runs longer. Room that another thread
// fills never moves, so it is made for the most that the stream can inflate to.
Outcome CMap::PrepareBody(bool filledByAnotherThread)
{
    bodyAdopted = false;
    input = DocumentStream(sizes.chunk, sizes.documentLimit);
    if (BodyIsCompressed()) {
        if (filledByAnotherThread) {
            input.FillFromAnotherThread(wwd::HeaderSize + MostInflatedBody());
            input.CheckFrom(wwd::HeaderSize);
        } else {
            try {
                input.Reserve(InflatedSizeGuess());
            } catch (const std::bad_alloc&) {
                // A guess that memory cannot hold is no reason to stop: the stream decides.
            }
        }
        input.Append(header);
        return Outcome::GoOn();
    }
    const std::uint64_t expected = std::max<std::uint64_t>(mapFile.Size(), header.size());
    if (expected > sizes.documentLimit) {
        return TooLarge(sizes.documentLimit, "");
    }
    if (LargeArray<char> whole = mapFile.TakeBuffer()) {
        input.Adopt(std::move(whole), static_cast<std::size_t>(expected));
        bodyAdopted = true;
        return Outcome::GoOn();
    }
    if (filledByAnotherThread) {
        input.FillFromAnotherThread(expected);
    } else {
        input.Reserve(expected);
    }
    input.Append(header);
    return Outcome::GoOn();
}

Outcome CMap::FillBody(const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
    if (BodyIsCompressed()) {
        // zlib counts its input in 32 bits.
        const std::size_t pieceSize = std::clamp<std::size_t>(sizes.inflatePiece, 1, UINT32_MAX);
        Outcome inflated;
        if (mapFile.InMemory()) {
            // The stream is handed over where it lies.
            inflated = InflateBody(
                [this, pieceSize, &stopped] {
                    return stopped() ? std::string_view() : mapFile.ReadInPlace(pieceSize);
                },
                input);
        } else {
            auto piece = MakeLargeArrayForOverwrite<char>(pieceSize);
            inflated = InflateBody(
                [this, &piece, pieceSize, &stopped] {
                    return std::string_view(piece.get(),
                                            stopped() ? 0 : mapFile.Read(piece.get(), pieceSize));
                },
                input);
        }
        return mapFile.Error() != 0 ? CannotRead(mapFile.Error()) : inflated;
    }
    // A file cut while it is read ends where its data ends. Another thread's reader is handed the
    // file a step at a time.
    std::uint64_t left = std::max<std::uint64_t>(mapFile.Size(), header.size()) - header.size();
    while (left > 0 && !stopped()) {
        std::size_t available = 0;
        char* space = input.AppendSpace(available);
        if (space == nullptr) {
            break;
        }
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, available));
        if (stop != nullptr) {
            want = std::min(want, input.ChunkSize());
        }
        const std::size_t got = mapFile.Read(space, want);
        input.Commit(got);
        left -= got;
        if (got < want) {
            break;
        }
    }
    return mapFile.Error() != 0 ? CannotRead(mapFile.Error()) : Outcome::GoOn();
}

void CMap::Close()
{
    mapFile.Close();
    logFile.Close();
}
