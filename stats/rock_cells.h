#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// A cell of a giant rock's 3 × 3 tiles: which of its nearby tiles (the rectangle values) keeps the
// tile value under that cell, and the cell's column and row offsets from the rock's own tile.
struct RockCell {
    std::size_t element;
    std::int32_t columnOffset;
    std::int32_t rowOffset;
};

// The nine cells, row by row, in the order in which they are tried.
inline constexpr RockCell RockCells[] = {
    {0, -1, -1}, {1, 0, -1}, {2, 1, -1}, {4, -1, 0}, {5, 0, 0}, {6, 1, 0}, {8, -1, 1}, {9, 0, 1}, {10, 1, 1},
};
inline constexpr std::size_t RockCellCount = std::size(RockCells);
