#pragma once

// The objects of the main plane that decide whether the level can be played and won: its start
// points, exits, teleporters, wormholes, and whether a Warpstone is to be had.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/large_array.h"
#include "map/object_record.h"
#include "stats/object_roles.h"

// The item code of the Warpstone, which a Grunt carries to the exit to win the level.
constexpr std::int32_t WarpstoneCode = 20;
// The item code of the Toob, with which a Grunt of an enemy team may start on water.
constexpr std::int32_t ToobCode = 18;

// A GruntStartingPoint: its tile and pixel, the player it places a Grunt for (its Smarts) and the
// tool that Grunt holds (its Powerup).
struct StartPoint {
    std::uint32_t column;
    std::uint32_t row;
    std::uint32_t x;
    std::uint32_t y;
    std::int32_t player;
    std::int32_t tool;
};

// What a Teleporter is, by its Smarts.
enum class TeleporterKind : std::uint8_t { Normal, UsedOnce, Secret, Other };

// A Teleporter: its tile, the tile it sends a Grunt to (Speed X and Y), its kind (Smarts) and its
// colour (Health).
struct TeleporterObject {
    std::uint32_t column;
    std::uint32_t row;
    std::int32_t targetColumn;
    std::int32_t targetRow;
    std::int32_t smarts;
    std::int32_t colour;
};

// A SecretTeleporterTrigger: its tile and the three tiles it works with: where the secret
// teleporter opens (Score, Points), where it leads (Speed X and Y) and where the way back appears
// (Powerup, Damage).
struct SecretTeleporterObject {
    std::uint32_t column;
    std::uint32_t row;
    std::int32_t openColumn;
    std::int32_t openRow;
    std::int32_t targetColumn;
    std::int32_t targetRow;
    std::int32_t backColumn;
    std::int32_t backRow;
};

// A Wormhole: its tile and its colour (Smarts).
struct WormholeObject {
    std::uint32_t column;
    std::uint32_t row;
    std::int32_t colour;
};

// An ExitTrigger's tile.
struct ExitTile {
    std::uint32_t column;
    std::uint32_t row;
};

// The objects of the main plane that the game starts, sends and ends the level with, in the map's
// order (those off the plane the game leaves out, and so are these).
struct PlayObjects {
    LargeVector<StartPoint> starts;
    LargeVector<TeleporterObject> teleporters;
    LargeVector<SecretTeleporterObject> secretTeleporters;
    LargeVector<WormholeObject> wormholes;
    LargeVector<ExitTile> exits;
    // Whether a Warpstone lies on the plane, is held by a cover or rock, or is called by a megaphone.
    bool warpstone = false;
};

TeleporterKind TeleporterKindOf(std::int32_t smarts);
// "teleporter", "used-once teleporter", "secret teleporter" or "teleporter of kind N".
std::string_view TeleporterKindName(TeleporterKind kind);

// Takes an object that stands on the main plane into `play` when it is one of these, or lies as,
// holds or calls the Warpstone; `logic` and `levelLogic` are what the listings and the level's
// rules made of it.
void TakePlayObject(PlayObjects& play, const ObjectRecord& object, Logic logic, LevelLogic levelLogic);
