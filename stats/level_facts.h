#pragma once

// What the level holds as the game plays it: the megaphones' queue and the objects it leaves out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/tile_attributes.h"
#include "stats/first_named.h"
#include "stats/machinery_findings.h"
#include "stats/play_objects.h"
#include "stats/switch_wiring.h"

// A megaphone of the main plane: its place in the Grunt Machine's queue (its Score), the code of
// the item it calls for, that item's display name (the catalogue's own text; empty for a code that
// no section lists), its tile, and whether a covering object holds it.
struct QueuedMegaphone {
    std::int32_t order;
    std::int32_t itemCode;
    std::string_view item;
    std::uint32_t column;
    std::uint32_t row;
    bool hidden;
};

// The Grunt Machine's queue: the megaphones by their order, those of one order in the map's. It
// grows as it fills, since megaphones are few beside the objects.
using MegaphoneQueue = std::vector<QueuedMegaphone>;

// An object whose logic the game does not know: the logic as the map holds it, and its tile.
struct UnknownLogicObject {
    std::string logic;
    std::uint32_t column;
    std::uint32_t row;
};

// A switch that names a tile other than its own: its tile and the tile that it names.
struct StraySwitch {
    std::uint32_t column;
    std::uint32_t row;
    std::int32_t targetColumn;
    std::int32_t targetRow;
};

// An entry named by its section and its number within it.
struct EntryPlace {
    std::string_view section;
    std::int32_t number;
};

// What the map holds as the game plays it, found in the pass over its objects and in the table
// after them: the Grunt Machine's queue, the objects the game leaves out for their logic, the
// switches that change a tile not their own, the kind of every tile value, and the entries on
// arrow tiles (only with a table that could be read), how its switches and triggers are wired,
// the objects it is started, played and won with, and where all of that fails.
struct LevelFacts {
    MegaphoneQueue megaphones;
    FirstNamed<UnknownLogicObject> unknownLogics;
    FirstNamed<StraySwitch> straySwitches;
    TileAttributes terrain;
    FirstNamed<EntryPlace> onArrow;
    SwitchWiring wiring;
    PlayObjects play;
    MachineryFacts machinery;
};
