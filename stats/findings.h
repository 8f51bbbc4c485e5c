#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/finding_kind.h"
#include "stats/level_facts.h"
#include "stats/listing.h"

// The most entries off the main plane that a finding names; its count tells of them all.
constexpr std::size_t OffPlaneNamed = FindingNamed;

// An object that the game leaves out for its logic, as a finding names it: the logic in UTF-8.
struct LogicPlace {
    std::string logic;
    std::uint32_t column;
    std::uint32_t row;
};

// One thing about a level that its maker would want to check, by the game's own rules: its kind,
// one plain English sentence and its own data. The WARP letters placed more than once ("W", "A",
// ..., in W, A, R, P order) belong to warp-letters; the entries named and their count to off-plane
// and on-arrow; the objects and their count to unknown-logic; the switches and their count to
// switch-tile; the places and their count to each fault of the machinery. Each names the first
// hundred and counts them all. Its severity comes with its kind.
struct Finding {
    FindingKind kind = FindingKind::NoItems;
    std::string text;
    std::vector<std::string_view> repeated;
    std::vector<EntryPlace> entries;
    std::vector<LogicPlace> objects;
    std::vector<StraySwitch> switches;
    std::vector<MachineryPlace> places;
    std::size_t count = 0;
};

// How many places a finding tells of: one for a finding about the whole map (warp-letters,
// no-items), and otherwise its count.
std::size_t PlaceCount(const Finding& finding);
// The places of all the findings of this severity.
std::size_t PlacesOf(const std::vector<Finding>& findings, Severity severity);

// The findings of a listed map whose main plane is `width` by `height` tiles and holds `objects`
// objects, in the order of FindingKind (errors, warnings, the note); none when there is nothing to say.
std::vector<Finding> FindFindings(const Listing& listing, std::int32_t width, std::int32_t height,
                                  std::int32_t objects);
