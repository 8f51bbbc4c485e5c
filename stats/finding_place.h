#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/finding_kind.h"
#include "stats/first_named.h"

// A place that a finding names: its tile, what its kind of finding tells of it (an entry's section
// and number, an object's logic, the tile a switch or teleporter names, the ID it concerns, whether
// it lies on the main plane, the pixel and the game's own message where the game shows one), and
// the sentence that tells a map maker what the game does there (see PlaceText).
struct FindingPlace {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    std::string_view section;
    std::int32_t number = 0;
    std::string logic;
    std::optional<std::array<std::int32_t, 2>> target;
    std::optional<std::int64_t> id;
    std::optional<bool> mainPlane;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::string message;
    std::string text;
};

// The places that the level's rules found, by FindingKind, each kind naming its first hundred and
// counting them all.
struct FindingPlaces {
    std::array<FirstNamed<FindingPlace>, FindingKindCount> kinds;

    FirstNamed<FindingPlace>& operator[](FindingKind kind) { return kinds[static_cast<std::size_t>(kind)]; }
    const FirstNamed<FindingPlace>& operator[](FindingKind kind) const
    {
        return kinds[static_cast<std::size_t>(kind)];
    }
};

// A tile as a sentence names it: "(column,row)".
std::string Where(std::int64_t column, std::int64_t row);
// The words as a sentence lists them: "W", "W and A", "W, A and R".
std::string Listed(const std::vector<std::string>& words);

// The place at a tile, with the game's message at the pixel `x`, `y` when `message` is given:
// "Bad switch at: " makes "Bad switch at: x=1328, y=1872".
FindingPlace PlaceAt(std::uint32_t column, std::uint32_t row);
FindingPlace PlaceAt(std::uint32_t column, std::uint32_t row, std::uint32_t x, std::uint32_t y,
                     std::string_view message);
