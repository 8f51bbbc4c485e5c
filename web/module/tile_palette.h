#pragma once
// The plan's colours for each kind of tile, and the arrows' directions as the page marks them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "map/tile_kinds.h"

// The colour of each kind of tile, by the kind's number, as the plan, its picture and the pack's
// thumbnails draw a map whose tile-attribute table could be read: 0xAABBGGRR (RGBA bytes in
// memory order), 0 where the paper shows through.
extern const std::array<std::uint32_t, TileKindCount> tileKindColours;

inline std::uint32_t TileKindColour(TileKind kind)
{
    return tileKindColours[static_cast<std::size_t>(kind)];
}

// The direction of an arrow kind as the page draws its mark: 0 up, 1 down, 2 left, 3 right, 4 the
// current, which carries a Grunt along whichever way it flows.
constexpr int ArrowDirection(TileKind kind)
{
    return static_cast<int>(kind) - static_cast<int>(TileKind::ArrowUp);
}
