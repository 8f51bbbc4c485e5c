#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/listing_report.h"
#include "map/cmap.h"
#include "map/tile_attributes.h"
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
    // Whether the tiles are coloured by their kind, from a tile-attribute table that could be read.
    bool byKind = false;
    // How many tiles of the plane are of each kind, by the kind's number (only by kind).
    std::array<std::uint64_t, TileKindCount> kindCounts{};
    // The arrow tiles of a plane drawn one pixel a tile, as column, row and direction, at most
    // MaxArrowMarks of them (only by kind).
    std::vector<std::int32_t> arrows;
};

// What the page draws its plan from, kept with the run: the listing's item names and each
// entry's item among them, and the picture of the tiles.
struct PlanData {
    std::vector<std::string> itemNames;
    std::vector<std::uint16_t> itemOfEntry;
    TilePicture picture;
};

// The largest number of pixels a side of the tile picture gets.
constexpr std::int32_t MaxPictureSide = 4096;

// The most arrow tiles whose direction the page marks.
constexpr std::size_t MaxArrowMarks = 4000;

// The value that most of `values` hold, the smallest of those held equally often; none of none.
std::optional<std::uint32_t> CommonestValue(const std::vector<std::uint32_t>& values);

// The colour of a tile value as the plan draws it, as 0xAABBGGRR (RGBA bytes in memory order): a
// light colour spread over hue by a hash of the value, and a dark one of its own for the secret
// switch tile.
std::uint32_t TileColour(std::uint32_t value);

// The colour of a tile value of a map whose tile kinds are `terrain`: by its kind where the table
// could be read, else by the value alone.
std::uint32_t TileColourIn(const TileAttributes& terrain, std::uint32_t value);

// The colours of tile values as TileColourIn gives them, each worked out once: a plane holds few
// values, each kept in a small table by its low bits.
class TileColours {
public:
    explicit TileColours(const TileAttributes& terrain) : terrain(terrain), slots(Room) {}

    std::uint32_t Of(std::uint32_t value)
    {
        Slot& slot = slots[value & (Room - 1)];
        if (!slot.set || slot.value != value) {
            slot = {value, TileColourIn(terrain, value), true};
        }
        return slot.colour;
    }

private:
    // A value and its colour.
    struct Slot {
        std::uint32_t value = 0;
        std::uint32_t colour = 0;
        bool set = false;
    };
    static constexpr std::size_t Room = 4096;
    const TileAttributes& terrain;
    std::vector<Slot> slots;
};

// The picture of the main plane's tiles of `map`, coloured by the kinds of `terrain` where its
// table could be read.
TilePicture PictureOf(const CMap& map, const TileAttributes& terrain);

// The plan data of a run of `map` whose listing is `listing`.
PlanData MakePlanData(const CMap& map, const Listing& listing);

// The plan as one JSON object: the plane's size, the map's name and author, the stats file's
// name `statsName`, the layout of an entry in memory, the item names, each section's entries in
// memory with the console line of its first, `firstLine` (the listing's lines, from the
// console line `listingStart` on), and the tile picture. The map's title, date and tile set are
// the level's, not the plan's.
void AppendPlanJson(std::string& out, const PlanData& data, const CMap& map, const Listing& listing,
                    const ListingLines& lines, std::uint64_t listingStart, const std::string& statsName);
