#pragma once

// What the level holds as the game plays it: the megaphones' queue and the objects it leaves out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/tile_attributes.h"
#include "stats/finding_place.h"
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

// The area that a custom level's title gives it, and the area its tile set's path names, when
// the two differ.
struct AreaMismatch {
    std::int32_t title;
    std::int32_t tileSet;
};

// What the map holds as the game plays it, found in the pass over its objects and in the table
// after them: the Grunt Machine's queue, the kind of every tile value, how its switches and
// triggers are wired, the objects it is started, played and won with, and the places where the
// game's rules find fault with all of that (those that need tile kinds only with a table that
// could be read), and whether its title and tile set name different areas.
struct LevelFacts {
    MegaphoneQueue megaphones;
    TileAttributes terrain;
    SwitchWiring wiring;
    PlayObjects play;
    FindingPlaces places;
    std::optional<AreaMismatch> areas;
};
