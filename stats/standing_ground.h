#pragma once

#include <cstdint>
#include <string>

#include "map/tile_attributes.h"
#include "stats/play_objects.h"
#include "stats/tile_set.h"

class CMap;

// Why a Grunt cannot stand on a tile as the level starts, if it cannot.
enum class Standing : std::uint8_t { Free, OffPlane, NoTile, Ground, NearExit };

// Where a Grunt can stand as the level starts, by the game's flags for each tile of the main
// plane: the tile's kind, a tile that draws nothing, and the 3 × 3 tiles around each exit.
class StandingGround {
public:
    StandingGround(const CMap& map, const TileAttributes& terrain, const PlayObjects& play);

    // Whether a Grunt can stand at the tile, one with a Toob also on water when `onWater`.
    Standing At(std::int64_t column, std::int64_t row, bool onWater = false) const;
    // The kind of the tile, for a sentence that says why.
    TileKind KindAt(std::int64_t column, std::int64_t row) const;

private:
    const CMap& map;
    const TileAttributes& terrain;
    TileSet exits;
};

// How a sentence tells why a Grunt cannot stand at `column`, `row`: "lies off the plane", "is a
// tile of the kind "water"", ...
std::string WhyBlocked(const StandingGround& ground, Standing standing, std::int64_t column,
                       std::int64_t row);
