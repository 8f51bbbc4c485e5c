#include <cassert>
#include <cstring>
#include <iostream>
#include <string_view>
#include <zlib.h>

#include "map/global.h"
#include "map/platform_path.h"

CMap theMap;

namespace {

constexpr std::size_t InflateInputPiece = std::size_t{1} << 18;

// Reads from `source` into the end of `document` until the source ends or the document is full.
void AppendRest(std::istream& source, DocumentStream& document)
{
    for (;;) {
        std::size_t available = 0;
        char* space = document.AppendSpace(available);
        if (space == nullptr) {
            return;
        }
        source.read(space, static_cast<std::streamsize>(available));
        const auto got = static_cast<std::size_t>(source.gcount());
        document.Commit(got);
        if (got < available) {
            return;
        }
    }
}

} // namespace

CMap::CMap() : console(&std::cout) {}

void CMap::Load(const char* path)
{
    mapFile = OpenForReading(path);
    SplitPath(path);
    if (mapFile.is_open()) {
        ReadDocument(mapFile);
    }
    ChooseLogPath();
}

void CMap::LoadFrom(const char* path, std::istream& source)
{
    SplitPath(path);
    ReadDocument(source);
    StartLogNames();
}

void CMap::ReadDocument(std::istream& source)
{
    char header[wwd::HeaderSize];
    source.read(header, sizeof header);
    const auto headerBytes = static_cast<std::size_t>(source.gcount());
    input.Append(std::string_view(header, headerBytes));

    input.ReadAt(wwd::AuthorOffset, author, sizeof author);
    unsigned char flags = 0;
    compressed = input.ReadAt(wwd::FlagsOffset, &flags, 1) && wwd::IsCompressedFlag(flags);
    if (headerBytes < wwd::HeaderSize) {
        return;
    }
    if (compressed) {
        InflateBody(source, input);
    } else {
        AppendRest(source, input);
    }
}

void CMap::Close()
{
    if (mapFile.is_open()) {
        mapFile.close();
    }
    logFile.Close();
}

void InflateBody(std::istream& source, DocumentStream& document)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return;
    }
    // A body whose check value does not match is kept all the same, so the check is not worked out.
    inflateValidate(&zs, 0);
    auto piece = std::make_unique<char[]>(InflateInputPiece);
    bool sourceEnded = false;
    for (;;) {
        if (zs.avail_in == 0) {
            if (sourceEnded) {
                break;
            }
            source.read(piece.get(), static_cast<std::streamsize>(InflateInputPiece));
            const auto got = static_cast<std::size_t>(source.gcount());
            sourceEnded = got < InflateInputPiece;
            if (got == 0) {
                break;
            }
            zs.next_in = reinterpret_cast<Bytef*>(piece.get());
            zs.avail_in = static_cast<uInt>(got);
        }
        std::size_t available = 0;
        char* space = document.AppendSpace(available);
        if (space == nullptr) {
            break;
        }
        zs.next_out = reinterpret_cast<Bytef*>(space);
        zs.avail_out = static_cast<uInt>(available);
        const int ret = inflate(&zs, Z_NO_FLUSH);
        assert(ret != Z_STREAM_ERROR);
        document.Commit(available - zs.avail_out);
        const bool stalled = ret == Z_BUF_ERROR && zs.avail_in != 0;
        if ((ret != Z_OK && ret != Z_BUF_ERROR) || stalled) {
            break;
        }
    }
    inflateEnd(&zs);
}
