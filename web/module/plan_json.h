#pragma once
// What the page draws its plan from: the entries' items and the tile picture, and the plan as
// JSON.

#include <cstdint>
#include <string>
#include <vector>

#include "app/listing_report.h"
#include "map/cmap.h"
#include "stats/listing.h"
#include "web/module/tile_picture.h"

// What the page draws its plan from, kept with the run: the listing's item names and each
// entry's item among them, and the picture of the tiles.
struct PlanData {
    std::vector<std::string> itemNames;
    std::vector<std::uint16_t> itemOfEntry;
    TilePicture picture;
};

// The plan data of a run of `map` whose listing is `listing`.
PlanData MakePlanData(const CMap& map, const Listing& listing);

// The plan as one JSON object: the plane's size, the map's name and author, the stats file's
// name `statsName`, the layout of an entry in memory, the item names, each section's entries in
// memory with the console line of its first, `firstLine` (the listing's lines, from the
// console line `listingStart` on), and the tile picture. The map's title, date and tile set are
// the level's, not the plan's.
void AppendPlanJson(std::string& out, const PlanData& data, const CMap& map, const Listing& listing,
                    const ListingLines& lines, std::uint64_t listingStart, const std::string& statsName);
