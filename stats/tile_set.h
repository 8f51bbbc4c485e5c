#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/large_array.h"

// A set of tiles, gathered first and then asked about: a sorted array searched by halves, so that
// no choice of tiles makes a look-up slower than any other.
class TileSet {
public:
    void Add(std::uint32_t column, std::uint32_t row) { keys.push_back(Key(column, row)); }
    // Ends the gathering; asking before it answers wrongly.
    void Seal() { std::sort(keys.begin(), keys.end()); }
    bool Holds(std::uint32_t column, std::uint32_t row) const
    {
        return std::binary_search(keys.begin(), keys.end(), Key(column, row));
    }

private:
    static std::uint64_t Key(std::uint32_t column, std::uint32_t row)
    {
        return std::uint64_t{column} << 32 | row;
    }
    LargeVector<std::uint64_t> keys;
};
