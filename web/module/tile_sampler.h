#pragma once
// The one way the plan's picture and the pack's thumbnails take the tiles of a main plane: a grid
// of pixels, each showing the tile at its top left corner.

#include <cstdint>
#include <optional>

#include "map/cmap.h"

// A grid of `across` by `down` pixels over the main plane: pixel (i, j) shows tile
// (i * columnStep / columnDivisor, j * rowStep / rowDivisor).
struct TileGrid {
    std::int64_t across = 0;
    std::int64_t down = 0;
    std::int64_t columnStep = 1;
    std::int64_t columnDivisor = 1;
    std::int64_t rowStep = 1;
    std::int64_t rowDivisor = 1;
};

// Hands `take(i, j, value)` every pixel of `grid`, row after row, with the value of the tile it
// shows, or none where that tile's bytes are not there.
template <typename Take> void SampleTiles(const CMap& map, const TileGrid& grid, Take take)
{
    for (std::int64_t j = 0; j < grid.down; ++j) {
        const std::int64_t row = j * grid.rowStep / grid.rowDivisor;
        for (std::int64_t i = 0; i < grid.across; ++i) {
            const std::optional<std::uint32_t> value =
                map.TileAt(i * grid.columnStep / grid.columnDivisor, row);
            take(i, j, value);
        }
    }
}
