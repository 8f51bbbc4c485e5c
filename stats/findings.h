#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/listing.h"

// What a finding tells of a level.
enum class FindingKind : std::uint8_t { WarpLetters, OffPlane, NoItems };

// The finding's stable code: "warp-letters", "off-plane" or "no-items".
std::string_view FindingCode(FindingKind kind);

// An entry named by its section and its number within it.
struct EntryPlace {
    std::string_view section;
    std::int32_t number;
};

// The most entries off the main plane that a finding names; its count tells of them all.
constexpr std::size_t OffPlaneNamed = 100;

// One thing about a level that its maker would want to check: its kind, one plain English
// sentence and its own data. The WARP letters with none and with more than one ("W", "A", ...,
// in W, A, R, P order) belong to warp-letters; the entries and their count to off-plane.
struct Finding {
    FindingKind kind;
    std::string text;
    std::vector<std::string_view> missing;
    std::vector<std::string_view> repeated;
    std::vector<EntryPlace> entries;
    std::size_t count = 0;
};

// The findings of a listed map whose main plane is `width` by `height` tiles and holds `objects`
// objects, in the order warp-letters, off-plane, no-items; none when there is nothing to say.
std::vector<Finding> FindFindings(const Listing& listing, std::int32_t width, std::int32_t height,
                                  std::int32_t objects);
