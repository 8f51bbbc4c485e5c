#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/cmap.h"
#include "stats/listing.h"

// The main plane's tiles as the plan shows them: one pixel for every `tilesPerPixel` tiles each
// way, the commonest values with their counts, and the colour of every pixel (RGBA bytes).
struct TilePicture {
    std::int32_t across = 0;
    std::int32_t down = 0;
    std::int32_t tilesPerPixel = 1;
    // The commonest values first, with how many tiles hold them; at most sixteen.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> commonest;
    std::vector<std::uint32_t> pixels;
};

// What the page draws its plan from, kept with the run: the listing's item names and each
// entry's item among them, and the picture of the tiles.
struct PlanData {
    std::vector<std::string> itemNames;
    std::vector<std::uint16_t> itemOfEntry;
    TilePicture picture;
    std::string json;
};

// The largest number of pixels a side of the tile picture gets.
constexpr std::int32_t MaxPictureSide = 4096;

// The value of tile (column, row) of the main plane of `map`, read where the document holds it;
// none for a tile off the plane or one whose bytes are not there.
std::optional<std::uint32_t> MainTileAt(const CMap& map, std::int64_t column, std::int64_t row);

// The colour of a tile value as the plan draws it, as 0xAABBGGRR (RGBA bytes in memory order): a
// light colour spread over hue by a hash of the value, and a dark one of its own for the secret
// switch tile.
std::uint32_t TileColour(std::uint32_t value);

// The picture of the main plane's tiles of `map`.
TilePicture PictureOf(const CMap& map);

// The plan data of a run of `map` whose console text has `consoleLines` line ends and whose
// listing is `listing`, its stats file named `statsName`.
PlanData MakePlanData(const CMap& map, const Listing& listing, std::size_t consoleLines,
                      const std::string& statsName);
