#pragma once

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "map/document_stream.h"
#include "map/stats_file.h"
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
    std::unique_ptr<char[]> logic;
    std::unique_ptr<char[]> imageSet;
};

// The map document of this run: its path parts, its logical document, the stats file, the plane
// values found by the walk and the main plane's objects.
class CMap {
public:
    char author[wwd::TextFieldSize] = {};
    std::unique_ptr<char[]> fileName;
    std::unique_ptr<char[]> baseName;
    std::unique_ptr<char[]> directory;
    bool compressed = false;
    std::ifstream mapFile;
    DocumentStream input;
    StatsFile logFile;
    std::string logPath;
    std::int32_t objectCount = -1;
    std::unique_ptr<MapObject[]> objects;
    std::uint32_t planeCount = 0;
    std::uint32_t planesOffset = 0;
    std::uint32_t objectsOffset = 0;
    std::uint32_t mainTilesOffset = 0;
    std::int32_t mainWidth = 0;
    std::int32_t mainHeight = 0;

    // Where console text goes: the standard output, or a caller's stream for an in-process run.
    std::ostream* console = nullptr;
    // Why the run cannot go on with this document; empty while nothing is wrong.
    std::string damage;

    CMap();

    void Load(const char* path);
    // Loads a document from `source` as if it were the file at `path`; chooses no stats file name.
    void LoadFrom(const char* path, std::istream& source);
    void Close();
    void PlaneWalk();
    bool LoadObjects();
    std::int32_t TileAt(std::int32_t x, std::int32_t y);

    // The stats file name after the current one: the stem with the next number in brackets.
    std::string NextLogName();

private:
    void SplitPath(const std::string& path);
    void ReadDocument(std::istream& source);
    // The stats file's first candidate name, beside the map.
    void StartLogNames();
    // The first candidate name; the stats file's exclusive creation moves on past taken names.
    void ChooseLogPath();
    void ReleaseReadObjects(std::uint64_t before);

    std::string logStem;
    std::int32_t logNumber = 1;
    std::uint64_t mainTilesEnd = 0;
    std::uint64_t released = 0;
};

extern CMap theMap;

// Inflates the zlib stream that runs from the current position of `source` to its end and
// appends the bytes to `document`; a damaged or cut stream keeps what could be inflated.
void InflateBody(std::istream& source, DocumentStream& document);
// Fills `object` from the record at `start` and moves the document to the next record; answers
// false, with the reason in theMap.damage, when the record does not fit in the data.
bool ReadObject(MapObject& object, std::uint64_t start);
