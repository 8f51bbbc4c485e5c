#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "map/document_stream.h"
#include "map/large_array.h"
#include "map/map_file.h"
#include "map/outcome.h"
#include "map/reader_sizes.h"
#include "map/stats_file.h"
#include "map/text_store.h"
#include "map/wwd_layout.h"

// One object of the main plane: its logic and image-set texts, its pixel position, and the item
// codes and tile values that the listings read.
struct MapObject {
    std::int32_t nameLength = 0;
    std::int32_t logicLength = 0;
    std::int32_t imageSetLength = 0;
    std::int32_t animationLength = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::int32_t heldItem = 0;
    std::int32_t megaphoneItem = 0;
    std::int32_t coveredTile = 0;
    std::int32_t targetTileX = 0;
    std::int32_t targetTileY = 0;
    std::int32_t nearbyTiles[wwd::NearbyTileCount] = {};
    ObjectText logic;
    ObjectText imageSet;
};

// The map document of this run: its path parts, its logical document, the stats file, the plane
// values found by the walk and the main plane's objects.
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
    LargeArray<MapObject> objects;
    // Where the objects' texts are kept.
    TextStore texts;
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

    // Where console text goes: the standard output, or a caller's stream for an in-process run.
    std::ostream* console = nullptr;

    CMap();

    // Opens the map file, takes its header and recognises it; the body is read by ReadBody.
    Outcome Load(const char* path);
    // The same for a document already in memory, as if it were the file at `path`; `document`
    // must outlive the reading of the body.
    Outcome LoadFrom(const char* path, std::string_view document);
    // Reads the rest of the document: in one piece when plain, inflated when compressed.
    Outcome ReadBody();
    void Close();
    Outcome PlaneWalk();
    Outcome LoadObjects();
    std::int32_t TileAt(std::int32_t x, std::int32_t y);

    // The stats file name after the current one: the stem with the next number in brackets.
    std::string NextLogName();

private:
    void SplitPath(const std::string& path);
    // Reads the header from the map file and recognises it.
    Outcome TakeHeader();
    Outcome ReadPlainFile();
    Outcome InflateFile();
    // The stats file's first candidate name, beside the map.
    void StartLogNames();
    // The first candidate name; the stats file's exclusive creation moves on past taken names.
    void ChooseLogPath();
    void ReleaseReadObjects(std::uint64_t before);

    // The first bytes of the document, up to a whole header.
    std::string header;
    std::string logStem;
    std::int32_t logNumber = 1;
    std::uint64_t mainTilesEnd = 0;
    std::uint64_t released = 0;
};

extern CMap theMap;

// Inflates the zlib stream that `nextPiece` hands out piece by piece (an empty piece: the source
// has ended) and appends the bytes to `document`. A stream that is cut short or damaged, one
// larger than the document's limit, or memory running out stops the run; the bytes inflated
// until then stay in `document`.
Outcome InflateBody(const std::function<std::string_view()>& nextPiece, DocumentStream& document);
// Fills `object` from the record at `start` and moves the document to the next record; stops
// the run when the record does not fit in the data.
Outcome ReadObject(DocumentStream& input, TextStore& texts, MapObject& object, std::uint64_t start);
