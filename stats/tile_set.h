#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/large_array.h"

// A set of tiles, gathered first and then asked about: a bit for each tile of the plane it covers,
// and a sorted array searched by halves for tiles outside it, so that no choice of tiles makes a
// look-up slower than any other.
class TileSet {
public:
    // The tiles of a plane `width` by `height` get a bit each from now on.
    void Cover(std::int32_t width, std::int32_t height)
    {
        if (width <= 0 || height <= 0) {
            return;
        }
        columns = static_cast<std::uint32_t>(width);
        rows = static_cast<std::uint32_t>(height);
        bits = MakeLargeArrayZeroed<std::uint64_t>((std::uint64_t{columns} * rows + 63) / 64);
    }
    void Add(std::uint32_t column, std::uint32_t row)
    {
        if (column < columns && row < rows) {
            const std::uint64_t bit = Bit(column, row);
            bits[bit / 64] |= std::uint64_t{1} << bit % 64;
        } else {
            keys.push_back(Key(column, row));
        }
    }
    // Ends the gathering; asking before it answers wrongly.
    void Seal() { std::sort(keys.begin(), keys.end()); }
    bool Holds(std::uint32_t column, std::uint32_t row) const
    {
        if (column < columns && row < rows) {
            const std::uint64_t bit = Bit(column, row);
            return (bits[bit / 64] >> bit % 64 & 1) != 0;
        }
        return std::binary_search(keys.begin(), keys.end(), Key(column, row));
    }

private:
    static std::uint64_t Key(std::uint32_t column, std::uint32_t row)
    {
        return std::uint64_t{column} << 32 | row;
    }
    std::uint64_t Bit(std::uint32_t column, std::uint32_t row) const
    {
        return std::uint64_t{row} * columns + column;
    }
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    LargeArray<std::uint64_t> bits;
    LargeVector<std::uint64_t> keys;
};
