#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "map/document_stream.h"
#include "map/large_array.h"
#include "map/map_file.h"
#include "map/outcome.h"
#include "map/reader_sizes.h"
#include "map/reading_steps.h"
#include "map/stats_file.h"
#include "map/wwd_layout.h"

class ObjectSink;

// The map document of a run: its path parts, its logical document, the stats file, and the
// plane values found by the walk; its objects are read where they lie, by LoadObjects.
class CMap {
public:
    // The header's fixed text fields, as the map holds them.
    char title[wwd::TextFieldSize] = {};
    char author[wwd::TextFieldSize] = {};
    char date[wwd::TextFieldSize] = {};
    char tileSet[wwd::TileSetFieldSize] = {};
    std::unique_ptr<char[]> fileName;
    std::unique_ptr<char[]> baseName;
    std::unique_ptr<char[]> directory;
    bool compressed = false;
    MapFile mapFile;
    ReaderSizes sizes;
    DocumentStream input;
    StatsFile logFile;
    std::string logPath;
    std::int32_t objectCount = -1;
    std::uint32_t planeCount = 0;
    std::uint32_t planesOffset = 0;
    std::uint32_t objectsOffset = 0;
    std::uint32_t mainTilesOffset = 0;
    std::int32_t mainWidth = 0;
    std::int32_t mainHeight = 0;
    // The main plane's name as the map holds it: the bytes before its first NUL, at most 64.
    std::string mainName;
    // How far the reading came: the header recognised (compressed and author are known), the
    // planes counted, the main plane found (its name, size and object count are known).
    bool recognised = false;
    bool planesCounted = false;
    bool mainPlaneFound = false;

    // Opens the map file, takes its header and recognises it; the body is read by ReadBody. A
    // file larger than the document's limit is refused once its header is taken, before any of
    // its body is read, so that the refusal can still say whether it is a map.
    Outcome Load(const char* path);
    // The same for a document already in memory, as if it were the file at `path`; `document`
    // must outlive the reading of the body.
    Outcome LoadFrom(const char* path, std::string_view document);
    // The same for the first `size` bytes of `document`, which the map takes over: a plain
    // document is then read where it lies.
    Outcome LoadFrom(const char* path, LargeArray<char> document, std::size_t size);
    // Refuses the file at `path`, known to be larger than the document's limit, as Load would,
    // without reading any of it.
    Outcome RefuseTooLarge(const char* path);
    // Reads the rest of the document, in one piece when plain, inflated when compressed, and
    // closes the file.
    Outcome ReadBody();
    // Makes the rest of the document come as the walk asks for it: read, or inflated, a chunk at
    // a time; the file is closed once all of it has come.
    Outcome OpenBody();
    // Takes what is left of the body and answers how it ended: a stop when it cannot be read in
    // full, is damaged, or is too large.
    Outcome FinishBody();
    void Close();
    // Walks the plane records to the main plane's objects, telling `steps` what it finds.
    Outcome PlaneWalk(const ReadingSteps& steps = {});
    // Hands each object record of the main plane to `sink`, where it lies, in one pass; the
    // records passed are given back as it goes on.
    Outcome LoadObjects(ObjectSink& sink);
    // The value of the main plane's tile at `column`, `row`; none outside the plane or where its
    // bytes are not in the document.
    std::optional<std::uint32_t> TileAt(std::int64_t column, std::int64_t row) const;
    // Calls `visit(column, row, value)` for each tile of the main plane, row by row, where its
    // bytes lie: only the rows that the document holds, and none for a plane with no tile across,
    // whatever its height.
    template <typename Visit> void ForEachMainTile(Visit visit) const
    {
        const auto width = static_cast<std::uint32_t>(mainWidth);
        for (std::uint32_t row = 0, rows = MainTileRows(); row < rows; ++row) {
            const auto* tiles = reinterpret_cast<const unsigned char*>(
                input.View(mainTilesOffset + std::uint64_t{row} * width * wwd::TileSize,
                           std::size_t{width} * wwd::TileSize));
            for (std::uint32_t column = 0; column < width && tiles != nullptr; ++column) {
                visit(column, row, wwd::LittleEndian32(tiles + column * wwd::TileSize));
            }
        }
    }

    // The stats file name after the current one: the stem with the next number in brackets.
    std::string NextStatsName();

private:
    void SplitPath(const std::string& path);
    // Refuses a document larger than the limit; it comes before any of the body is read.
    Outcome CheckSize(std::uint64_t size) const;
    // Reads the header from the map file and recognises it.
    Outcome TakeHeader();
    bool BodyIsCompressed() const;
    // How large the inflated document is likely to be, as far as the data can justify it.
    std::uint64_t InflatedSizeGuess() const;
    std::uint64_t CompressedBodySize() const;
    // The most that the compressed body can inflate to.
    std::uint64_t MostInflatedBody() const;
    // The stop with this map's file name, where it is about the file.
    Outcome Named(Outcome stop) const;
    // The stats file's first candidate name, beside the map.
    void StartStatsNames();
    // The first candidate name; the stats file's exclusive creation moves on past taken names.
    void ChooseStatsPath();
    void ReleaseReadObjects(std::uint64_t before);
    // How many rows of the main plane's tiles the document holds.
    std::uint32_t MainTileRows() const;

    // The first bytes of the document, up to a whole header.
    std::string header;
    std::string statsStem;
    std::int32_t statsNumber = 1;
    std::uint64_t mainTilesEnd = 0;
    std::uint64_t released = 0;
};
