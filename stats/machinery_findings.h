#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/tile_attributes.h"
#include "stats/finding_place.h"
#include "stats/switch_wiring.h"

class CMap;

// Holds the wiring to the game's rules for what stops the game and what does nothing; the rules
// that need tile kinds are held only when `terrain` could be read.
void FindMachinery(const CMap& map, const TileAttributes& terrain, const SwitchWiring& wiring,
                   FindingPlaces& places);
