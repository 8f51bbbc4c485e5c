#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "app/int_to_string.h"
#include "map/damage.h"
#include "map/global.h"

CMap theMap;

const char* const OutOfMemoryLine = " The map is too large to read: there is not enough memory for it.";

namespace {

const std::string NotADocument = " The file is not a WapWorldDocument!";

} // namespace

Outcome TooLarge(std::uint64_t limit, const char* how)
{
    const auto mebibytes = static_cast<std::int32_t>(std::min<std::uint64_t>(limit >> 20, INT32_MAX));
    return Outcome::Stop(StopReason::TooLarge, " The map is too large to read: it holds more than " +
                                                   IntToString(mebibytes) + " MiB" + how + ".");
}

CMap::CMap() : console(&std::cout) {}

Outcome CMap::Load(const char* path)
{
    SplitPath(path);
    ChooseLogPath();
    if (Outcome opened = mapFile.Open(path); opened.Stops()) {
        return opened;
    }
    return TakeHeader();
}

Outcome CMap::LoadFrom(const char* path, std::string_view document)
{
    SplitPath(path);
    StartLogNames();
    mapFile.OpenMemory(document);
    return TakeHeader();
}

// The signature is tested as soon as the header is there, before any of the body is read.
Outcome CMap::TakeHeader()
{
    header.assign(wwd::HeaderSize, '\0');
    header.resize(mapFile.Read(header.data(), header.size()));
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
Outcome CMap::ReadBody()
{
    const Outcome read = compressed && header.size() == wwd::HeaderSize ? InflateFile() : ReadPlainFile();
    mapFile.Close();
    return read;
}

Outcome CMap::InflateFile()
{
    input = DocumentStream(sizes.chunk, sizes.documentLimit);
    input.Append(header);
    // zlib counts its input in 32 bits.
    const std::size_t pieceSize = std::clamp<std::size_t>(sizes.inflatePiece, 1, UINT32_MAX);
    auto piece = MakeLargeArrayForOverwrite<char>(pieceSize);
    return InflateBody(
        [this, &piece, pieceSize] {
            return std::string_view(piece.get(), mapFile.Read(piece.get(), pieceSize));
        },
        input);
}

// A plain map is read whole into one buffer sized from the file and then read in place.
Outcome CMap::ReadPlainFile()
{
    const std::uint64_t expected = std::max<std::uint64_t>(mapFile.Size(), header.size());
    if (expected > sizes.documentLimit) {
        return TooLarge(sizes.documentLimit, "");
    }
    const auto capacity = static_cast<std::size_t>(expected);
    LargeArray<char> bytes = MakeLargeArrayForOverwrite<char>(capacity);
    std::memcpy(bytes.get(), header.data(), header.size());
    // A file cut while it is read ends where its data ends.
    const std::size_t got =
        header.size() + mapFile.Read(bytes.get() + header.size(), capacity - header.size());
    input = DocumentStream(sizes.chunk);
    input.Adopt(std::move(bytes), got);
    return Outcome::GoOn();
}

void CMap::Close()
{
    mapFile.Close();
    logFile.Close();
}
