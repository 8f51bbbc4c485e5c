#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds WapWorldDocuments from a description, for tests, tools and benchmarks.
namespace wwdwriter {

// One object record of the main plane.
struct Object {
    std::int32_t id = 0; // a switch's ID: the tile it answers to, as 256 * column + row
    std::string name;
    std::string logic;
    std::string imageSet;
    std::string animation;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::int32_t score = 0; // a megaphone's place in the Grunt Machine's queue
    std::int32_t megaphoneItem = 0;
    std::int32_t heldItem = 0;
    std::int32_t damage = 0;
    std::int32_t coveredTile = 0; // Smarts: the tile value a cover keeps, a secret trigger's other tile
    std::int32_t health = 0;
    // The first 12 of the 24 rectangle values, in which a giant rock keeps its tiles and triggers
    // and up-down switches name switches; the other 12 follow.
    std::array<std::int32_t, 12> nearbyTiles{};
    std::array<std::int32_t, 12> laterRectangles{};
    std::int32_t targetTileX = 0;
    std::int32_t targetTileY = 0;
};

// One plane record with its tile array and image-set names.
struct Plane {
    std::uint32_t flags = 0;
    std::string name; // at most 64 bytes; 64 leaves no NUL in the field
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int32_t> tiles; // row by row; missing values are 0
    std::vector<std::string> imageSets;
    std::optional<std::int32_t> imageSetCount; // as stored; defaults to imageSets.size()
    std::optional<std::int32_t> objectCount; // as stored; defaults to the document's objects for a main plane
};

// One record of a tile-attribute table: its tag (1 uniform, 2 rectangle, 3 pixel map, any other
// written as a uniform one), the tile's size in pixels, and what the tag says.
struct TileAttribute {
    std::uint32_t tag = 1;
    std::uint32_t width = 32;
    std::uint32_t height = 32;
    std::uint32_t attribute = 0;              // uniform; outside the rectangle
    std::uint32_t inside = 0;                 // inside the rectangle
    std::array<std::uint32_t, 4> rectangle{}; // left, top, right, bottom
    std::vector<std::uint8_t> pixels;         // a pixel map's bytes, as many as given
};

// A tile-attribute table, written after the object records.
struct TileAttributeTable {
    std::vector<TileAttribute> records;
    std::optional<std::uint32_t> count;  // as stored; defaults to records.size()
    std::optional<std::uint32_t> offset; // as stored at 740; defaults to where the table starts
};

// An object's ID as the editor's CalcCowID sets it from its pixel position: 256 * column + row.
std::int32_t CowId(const Object& object);

// The uniform records of the given attributes, one a tile index from 0.
TileAttributeTable UniformTable(const std::vector<std::uint32_t>& attributes);

// A whole document: header fields, planes, the main plane's objects after the names, and the
// tile-attribute table after them.
struct Document {
    std::string author;
    unsigned char flags = 0; // 2 or 3: the body is compressed
    std::vector<Plane> planes;
    std::vector<Object> objects;
    std::optional<std::uint32_t> planeCount;   // as stored; defaults to planes.size()
    std::optional<std::uint32_t> planesOffset; // as stored; the records are written at 1524 anyway
    bool storeBodySize = false;                // the body's length is stored at 744, as games do
    std::optional<TileAttributeTable> tileAttributes;
};

// Where the parts of a written logical document lie.
struct Layout {
    std::size_t tileArrays = 0;
    std::size_t imageSetNames = 0;
    std::size_t objects = 0;
    std::vector<std::size_t> objectRecords;
    std::size_t tileAttributes = 0;
};

constexpr std::size_t HeaderSize = 1524;

// The logical document: header followed by the plain body.
std::string WriteLogical(const Document& document, Layout* layout = nullptr);
// The document as stored on disk: plain, or with the body zlib-compressed when the flags say so.
std::string Write(const Document& document, int level = -1);
// Header followed by the zlib-compressed body of a logical document.
std::string CompressBody(const std::string& logical, int level = -1);

// The same with a sync flush after every `flushEvery` bytes of the body, each followed by
// `emptyBlocks` empty stored blocks: a stream with stretches that yield no output.
std::string CompressBodyFlushed(const std::string& logical, std::size_t flushEvery, int emptyBlocks);
// An empty stored block that starts on a byte boundary.
inline const std::string EmptyStoredBlock("\x00\x00\x00\xFF\xFF", 5);

void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value);

} // namespace wwdwriter
