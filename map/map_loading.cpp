#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/int_to_string.h"
#include "map/body_sources.h"
#include "map/cmap.h"
#include "map/damage.h"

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

Outcome CMap::CheckSize(std::uint64_t size) const
{
    return size > sizes.documentLimit ? TooLarge(sizes.documentLimit, "") : Outcome::GoOn();
}

Outcome CMap::Load(const char* path)
{
    SplitPath(path);
    ChooseStatsPath();
    if (Outcome opened = mapFile.Open(path); opened.Stops()) {
        return Named(std::move(opened));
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
    StartStatsNames();
    mapFile.OpenMemory(document);
    if (Outcome size = CheckSize(mapFile.Size()); size.Stops()) {
        return size;
    }
    return TakeHeader();
}

Outcome CMap::LoadFrom(const char* path, LargeArray<char> document, std::size_t size)
{
    SplitPath(path);
    StartStatsNames();
    mapFile.OpenBuffer(std::move(document), size);
    if (Outcome checked = CheckSize(mapFile.Size()); checked.Stops()) {
        return checked;
    }
    return TakeHeader();
}

Outcome CMap::RefuseTooLarge(const char* path)
{
    SplitPath(path);
    StartStatsNames();
    return TooLarge(sizes.documentLimit, "");
}

// The signature is tested as soon as the header is there, before any of the body is read.
Outcome CMap::TakeHeader()
{
    header.assign(wwd::HeaderSize, '\0');
    std::size_t got = 0;
    if (Outcome read = mapFile.Read(header.data(), header.size(), got); read.Stops()) {
        return Named(std::move(read));
    }
    header.resize(got);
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
    if (Outcome opened = OpenBody(); opened.Stops()) {
        mapFile.Close();
        return opened;
    }
    return FinishBody();
}

Outcome CMap::FinishBody()
{
    return Named(input.Finish());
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

// A plain map in a buffer of its own is read where it lies; any other comes after its header as
// the walk asks for it, into room reserved for the most it can be: a plain one's file size, a
// compressed one's limit (the header's guess is where a system reserves nothing).
Outcome CMap::OpenBody()
{
    input = DocumentStream(sizes.chunk, sizes.documentLimit);
    if (BodyIsCompressed()) {
        // A guess that memory cannot hold is no reason to stop: the stream decides.
        input.Reserve(wwd::HeaderSize + MostInflatedBody(), InflatedSizeGuess());
        if (!input.Append(header)) {
            return TooLarge(sizes.documentLimit, " once inflated");
        }
        // zlib counts its input in 32 bits.
        const std::size_t pieceSize = std::clamp<std::size_t>(sizes.inflatePiece, 1, UINT32_MAX);
        input.TakeSource(CompressedBodySource(std::move(mapFile), pieceSize), sizes.fetch);
        return Outcome::GoOn();
    }
    const std::uint64_t expected = std::max<std::uint64_t>(mapFile.Size(), header.size());
    if (expected > sizes.documentLimit) {
        return TooLarge(sizes.documentLimit, "");
    }
    if (LargeArray<char> whole = mapFile.TakeBuffer()) {
        input.Adopt(std::move(whole), static_cast<std::size_t>(expected));
        mapFile.Close();
        return Outcome::GoOn();
    }
    if (!input.Reserve(expected, expected)) {
        return OutOfMemory();
    }
    input.Append(header);
    input.TakeSource(PlainBodySource(std::move(mapFile), expected - header.size()), sizes.fetch);
    return Outcome::GoOn();
}

Outcome CMap::Named(Outcome stop) const
{
    if ((stop.reason == StopReason::CannotOpen || stop.reason == StopReason::CannotRead) && fileName) {
        stop.fileName = fileName.get();
    }
    return stop;
}

void CMap::Close()
{
    mapFile.Close();
    logFile.Close();
}
