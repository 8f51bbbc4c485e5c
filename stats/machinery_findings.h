#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/tile_attributes.h"
#include "stats/finding_kind.h"
#include "stats/first_named.h"
#include "stats/switch_wiring.h"

class CMap;
struct Finding;

// A place where the level's machinery fails: its tile, the ID it concerns (an up-down switch's
// missing partner, a switch's own ID), the pixel and the game's own message where the game shows
// one, and a sentence that tells a map maker what the game does there.
struct MachineryPlace {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    std::optional<std::int64_t> id;
    std::optional<std::uint32_t> x;
    std::optional<std::uint32_t> y;
    std::string message;
    std::string text;
};

// The places of each kind of fault of the machinery, by FindingKind (the others stay empty).
struct MachineryFacts {
    std::array<FirstNamed<MachineryPlace>, FindingKindCount> places;

    FirstNamed<MachineryPlace>& operator[](FindingKind kind)
    {
        return places[static_cast<std::size_t>(kind)];
    }
    const FirstNamed<MachineryPlace>& operator[](FindingKind kind) const
    {
        return places[static_cast<std::size_t>(kind)];
    }
};

// Holds the wiring to the game's rules for what stops the game and what does nothing; the rules
// that need tile kinds are held only when `terrain` could be read.
void FindMachinery(const CMap& map, const TileAttributes& terrain, const SwitchWiring& wiring,
                   MachineryFacts& facts);

// The finding of this kind of fault, when there are places of it.
void AddMachineryFinding(FindingKind kind, const MachineryFacts& facts, std::vector<Finding>& findings);
