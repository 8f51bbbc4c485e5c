#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/finding_kind.h"
#include "stats/finding_place.h"
#include "stats/listing.h"

// One thing about a level that its maker would want to check, by the game's own rules: its kind,
// one plain English sentence, and its data as its kind's row says: the WARP letters placed more
// than once ("W", "A", ..., in W, A, R, P order), its first hundred places and their count, or
// the area of the level's title and of its tile set. Its severity comes with its kind.
struct Finding {
    FindingKind kind = FindingKind::NoItems;
    std::string text;
    std::vector<std::string_view> repeated;
    std::vector<FindingPlace> places;
    std::size_t count = 0;
    std::int32_t titleArea = 0;
    std::int32_t tileSetArea = 0;
};

// The place of a listed entry of section `section`, its sentence begun: "The Bomb (Tools #1)".
FindingPlace EntryPlaceOf(const Entry& entry, std::size_t section);

// How many places a finding tells of: one for a finding about the whole map, and otherwise its
// count.
std::size_t PlaceCount(const Finding& finding);
// The places of all the findings of this severity.
std::size_t PlacesOf(const std::vector<Finding>& findings, Severity severity);

// The findings of a listed map whose main plane is `width` by `height` tiles and holds `objects`
// objects, in the order of FindingKind (errors, warnings, the note); none when there is nothing to say.
std::vector<Finding> FindFindings(const Listing& listing, std::int32_t width, std::int32_t height,
                                  std::int32_t objects);
