#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "map/large_array.h"
#include "map/map_reading.h"
#include "stats/level_facts.h"
#include "stats/note.h"
#include "stats/sections.h"

class CMap;

// One listed entry: its number within its section, the item's name (the catalogue's own text,
// not a copy), its note and the tile of the object that lists it.
struct Entry {
    std::int32_t number;
    std::string_view item;
    Note note;
    std::uint32_t column;
    std::uint32_t row;
};

// The entries of one section, in the order in which they are listed.
using Entries = LargeVector<Entry>;

// The listing of one map: each section's entries, and what the same pass found of the level when
// it was asked to.
struct Listing {
    std::array<Entries, SectionCount> sections;
    LevelFacts level;
};

// Reads the map that `load` opens into `map` and lists its main plane's objects into `listing`
// in the one pass that reads them. With `gatherLevel`, the same pass gathers what the game makes
// of the objects into `listing.level`, and the tile-attribute table after them is read, which
// never stops the run; without it, `listing.level` stays empty and the run does what a listing
// needs and no more. The listing is whole when the run goes on; when it stops, `listing` is left
// empty.
Outcome ReadListing(CMap& map, const LoadStep& load, const ReadingSteps& steps, Listing& listing,
                    bool gatherLevel = false);
