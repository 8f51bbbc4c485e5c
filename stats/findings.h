#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/level_facts.h"
#include "stats/listing.h"

// What a finding tells of a level, in the order in which findings come.
enum class FindingKind : std::uint8_t { WarpLetters, OffPlane, NoItems, OnArrow, UnknownLogic, SwitchTile };

// The finding's stable code: "warp-letters", "off-plane", "no-items", "on-arrow", "unknown-logic"
// or "switch-tile".
std::string_view FindingCode(FindingKind kind);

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
// switch-tile. Each names the first hundred and counts them all.
struct Finding {
    FindingKind kind;
    std::string text;
    std::vector<std::string_view> repeated;
    std::vector<EntryPlace> entries;
    std::vector<LogicPlace> objects;
    std::vector<StraySwitch> switches;
    std::size_t count = 0;
};

// The findings of a listed map whose main plane is `width` by `height` tiles and holds `objects`
// objects, in the order of FindingKind; none when there is nothing to say.
std::vector<Finding> FindFindings(const Listing& listing, std::int32_t width, std::int32_t height,
                                  std::int32_t objects);
