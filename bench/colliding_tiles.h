#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "stats/rock_cells.h"

// Tiles on which many objects make a tile index work hard: the benchmark's colliding-tiles map
// and the test that it lists like any other are built on them.
namespace benchmaps {

// A tile column and row, as an object's pixel position shifted right by 5 gives them.
struct Tile {
    std::uint32_t column;
    std::uint32_t row;
    bool operator==(const Tile&) const = default;
};

// The bucket count of a std::unordered_map of 64-bit keys once `count` distinct keys are put in
// it one by one, as an index of objects by tile is built.
inline std::size_t BucketsAfter(std::size_t count)
{
    std::unordered_map<std::uint64_t, std::size_t> index;
    for (std::size_t i = 0; i < count; ++i) {
        index.emplace(std::uint64_t{i}, i);
    }
    return index.bucket_count();
}

// `count` tiles in columns 1, 2, 3, ... whose keys `column << 32 | row` are all equal modulo the
// bucket count of an index of that many tiles: a hash that leaves such keys as they are puts all
// of them into one bucket. Rows lie in [buckets, 2 * buckets), so no row is 0.
inline std::vector<Tile> CollidingTiles(std::size_t count)
{
    const std::uint64_t buckets = BucketsAfter(count);
    std::vector<Tile> tiles;
    tiles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto column = static_cast<std::uint32_t>(i + 1);
        const std::uint64_t columnPart = (std::uint64_t{column} << 32) % buckets;
        const std::uint64_t row = buckets + (buckets - columnPart) % buckets;
        tiles.push_back({column, static_cast<std::uint32_t>(row)});
    }
    return tiles;
}

// The columns of CollidingTiles with rows drawn at random from the same range.
inline std::vector<Tile> OrdinaryTiles(std::size_t count, std::uint32_t seed)
{
    const auto buckets = static_cast<std::uint32_t>(BucketsAfter(count));
    std::mt19937 random(seed);
    std::vector<Tile> tiles;
    tiles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        tiles.push_back(
            {static_cast<std::uint32_t>(i + 1), buckets + static_cast<std::uint32_t>(random() % buckets)});
    }
    return tiles;
}

// The pixel at which an object stands on `tile`, `offset` pixels (below 32) into it.
inline std::uint32_t Pixel(std::uint32_t tile, std::uint32_t offset)
{
    return tile * 32 + offset;
}

} // namespace benchmaps
