#pragma once
// The colour of a tile as the plan, its picture and the pack's thumbnails draw it: the one rule.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/tile_attributes.h"

// The colour of a tile value as the plan draws it, as 0xAABBGGRR (RGBA bytes in memory order): a
// light colour spread over hue by a hash of the value, and a dark one of its own for the secret
// switch tile.
std::uint32_t TileColour(std::uint32_t value);

// A colour 0xAABBGGRR as the style sheet writes it, "#rrggbb".
std::string Hex(std::uint32_t colour);

// The colours of a plane's tile values: by kind where `terrain` could be read, else by value with
// the floor, `floor`, left as paper (0); each value's colour worked out once, as a plane holds few
// values, each kept in a small table by its low bits.
class TileColours {
public:
    TileColours(const TileAttributes& terrain, std::optional<std::uint32_t> floor)
        : terrain(terrain), floor(terrain.readable ? std::nullopt : floor), slots(Room)
    {
    }

    std::uint32_t Of(std::uint32_t value)
    {
        Slot& slot = slots[value & (Room - 1)];
        if (!slot.set || slot.value != value) {
            slot = {value, Colour(value), true};
        }
        return slot.colour;
    }

private:
    std::uint32_t Colour(std::uint32_t value) const;

    // A value and its colour.
    struct Slot {
        std::uint32_t value = 0;
        std::uint32_t colour = 0;
        bool set = false;
    };
    static constexpr std::size_t Room = 4096;
    const TileAttributes& terrain;
    std::optional<std::uint32_t> floor;
    std::vector<Slot> slots;
};
