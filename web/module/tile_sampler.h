#pragma once
// The one way the plan's picture and the pack's thumbnails take the tiles of a main plane: a grid
// of pixels, each showing the tile at its top left corner, taken only where the document holds
// that tile's bytes.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "map/cmap.h"
#include "map/wwd_layout.h"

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

// How many of the main plane's tiles, from the first, have their bytes in the document.
inline std::uint64_t TilesThere(const CMap& map)
{
    const std::uint64_t tiles =
        std::uint64_t(std::max(map.mainWidth, 0)) * std::uint64_t(std::max(map.mainHeight, 0));
    const std::uint64_t size = map.input.Size();
    return map.mainTilesOffset >= size ? 0 : std::min(tiles, (size - map.mainTilesOffset) / wwd::TileSize);
}

// Hands `take(i, j, value)` each pixel of `grid` whose tile's bytes are in the document, row after
// row, with that tile's value (none where it cannot be read); the pixels of the tiles past them are
// never visited, so that a plane of more rows or columns than the document holds costs no more.
template <typename Take> void SampleTiles(const CMap& map, const TileGrid& grid, Take take)
{
    const std::uint64_t there = TilesThere(map);
    const auto width = static_cast<std::uint64_t>(std::max(map.mainWidth, 0));
    if (there == 0 || width == 0) {
        return;
    }
    // The rows that hold a tile whose bytes are there; the last of them may hold fewer than `width`.
    const std::uint64_t rows = (there - 1) / width + 1;
    for (std::int64_t j = 0; j < grid.down; ++j) {
        const std::int64_t row = j * grid.rowStep / grid.rowDivisor;
        if (static_cast<std::uint64_t>(row) >= rows) {
            return;
        }
        const std::uint64_t columns = std::min(width, there - static_cast<std::uint64_t>(row) * width);
        for (std::int64_t i = 0; i < grid.across; ++i) {
            const std::int64_t column = i * grid.columnStep / grid.columnDivisor;
            if (static_cast<std::uint64_t>(column) >= columns) {
                break;
            }
            take(i, j, map.TileAt(column, row));
        }
    }
}
