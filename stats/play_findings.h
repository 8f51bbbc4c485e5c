#pragma once

#include "map/tile_attributes.h"
#include "stats/finding_place.h"
#include "stats/play_objects.h"
#include "stats/switch_wiring.h"

class CMap;

// Holds the start points, teleporters, wormholes, giant rocks and bricks of the level, and the
// tiles of its main plane, to the game's rules for what keeps the level from loading, ends or
// crashes the game, or sends a Grunt nowhere; the rules that need tile kinds are held only when
// `terrain` could be read.
void FindPlay(const CMap& map, const TileAttributes& terrain, const SwitchWiring& wiring,
              const PlayObjects& play, FindingPlaces& places);
