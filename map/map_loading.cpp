#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "app/int_to_string.h"
#include "map/global.h"

CMap theMap;

namespace {

const std::string NotADocument = " The file is not a WapWorldDocument!";

std::string TooLarge(const ReaderSizes& sizes, const char* how)
{
    const auto mebibytes =
        static_cast<std::int32_t>(std::min<std::uint64_t>(sizes.documentLimit >> 20, INT32_MAX));
    return " The map is too large to read: it holds more than " + IntToString(mebibytes) + " MiB" + how + ".";
}

} // namespace

CMap::CMap() : console(&std::cout) {}

Outcome CMap::Load(const char* path)
{
    SplitPath(path);
    ChooseLogPath();
    if (std::string why = mapFile.Open(path); !why.empty()) {
        return Outcome::Stop(std::move(why));
    }
    std::string bytes(wwd::HeaderSize, '\0');
    bytes.resize(mapFile.Read(bytes.data(), bytes.size()));
    return TakeHeader(bytes);
}

Outcome CMap::LoadFrom(const char* path, std::string_view document)
{
    SplitPath(path);
    StartLogNames();
    memoryDocument = document;
    return TakeHeader(document.substr(0, wwd::HeaderSize));
}

// The signature is tested as soon as the header is there, before any of the body is read.
Outcome CMap::TakeHeader(std::string_view bytes)
{
    header.assign(bytes);
    if (bytes.size() >= wwd::AuthorOffset + sizeof author) {
        std::memcpy(author, bytes.data() + wwd::AuthorOffset, sizeof author);
    }
    compressed = bytes.size() > wwd::FlagsOffset &&
                 wwd::IsCompressedFlag(static_cast<unsigned char>(bytes[wwd::FlagsOffset]));
    const bool recognised = bytes.size() >= 2 &&
                            static_cast<unsigned char>(bytes[0]) == wwd::SignatureByte0 &&
                            static_cast<unsigned char>(bytes[1]) == wwd::SignatureByte1;
    return recognised ? Outcome::GoOn() : Outcome::Stop(NotADocument);
}

Outcome CMap::ReadBody()
{
    // A document that ends inside its header is what there is of it; nothing follows to inflate.
    if (header.size() < wwd::HeaderSize) {
        input.ReadInPlace(header);
        return Outcome::GoOn();
    }
    if (!compressed) {
        if (!memoryDocument.empty()) {
            input.ReadInPlace(memoryDocument);
            return Outcome::GoOn();
        }
        return ReadPlainFile();
    }
    input = DocumentStream(sizes.chunk, sizes.documentLimit);
    input.Append(header);
    // zlib counts its input in 32 bits.
    const std::size_t pieceSize = std::clamp<std::size_t>(sizes.inflatePiece, 1, UINT32_MAX);
    InflateEnd end = InflateEnd::SourceEnded;
    if (!memoryDocument.empty()) {
        std::string_view rest = memoryDocument.substr(wwd::HeaderSize);
        end = InflateBody(
            [&rest, pieceSize] {
                const std::string_view next = rest.substr(0, pieceSize);
                rest.remove_prefix(next.size());
                return next;
            },
            input);
    } else {
        auto piece = MakeLargeArrayForOverwrite<char>(pieceSize);
        end = InflateBody(
            [this, &piece, pieceSize] {
                return std::string_view(piece.get(), mapFile.Read(piece.get(), pieceSize));
            },
            input);
    }
    mapFile.Close();
    return end == InflateEnd::TooLarge ? Outcome::Stop(TooLarge(sizes, " once inflated")) : Outcome::GoOn();
}

// A plain map is read whole into one buffer sized from the file and then read in place.
Outcome CMap::ReadPlainFile()
{
    const std::uint64_t expected = std::max<std::uint64_t>(mapFile.Size(), header.size());
    if (expected > sizes.documentLimit) {
        return Outcome::Stop(TooLarge(sizes, ""));
    }
    const auto capacity = static_cast<std::size_t>(expected);
    LargeArray<char> bytes = MakeLargeArrayForOverwrite<char>(capacity);
    std::memcpy(bytes.get(), header.data(), header.size());
    // A file cut while it is read ends where its data ends.
    const std::size_t got =
        header.size() + mapFile.Read(bytes.get() + header.size(), capacity - header.size());
    mapFile.Close();
    input = DocumentStream(sizes.chunk);
    input.Adopt(std::move(bytes), got);
    return Outcome::GoOn();
}

void CMap::Close()
{
    mapFile.Close();
    logFile.Close();
}
