#pragma once
// The picture of the main plane's tiles that the plan draws, worked out in the module.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "map/cmap.h"
#include "map/tile_attributes.h"

// The main plane's tiles as the plan shows them: one pixel for every `tilesPerPixel` tiles each
// way, the commonest values with their counts, and the colour of every pixel (RGBA bytes).
struct TilePicture {
    std::int32_t across = 0;
    std::int32_t down = 0;
    std::int32_t tilesPerPixel = 1;
    // The commonest values first, with how many tiles hold them; at most sixteen.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> commonest;
    std::vector<std::uint32_t> pixels;
    // Whether the tiles are coloured by their kind, from a tile-attribute table that could be read.
    bool byKind = false;
    // How many tiles of the plane are of each kind, by the kind's number (only by kind).
    std::array<std::uint64_t, TileKindCount> kindCounts{};
    // The arrow tiles of a plane drawn one pixel a tile, as column, row and direction, at most
    // MaxArrowMarks of them (only by kind).
    std::vector<std::int32_t> arrows;
};

// The largest number of pixels a side of the tile picture gets.
constexpr std::int32_t MaxPictureSide = 4096;

// The most arrow tiles whose direction the page marks.
constexpr std::size_t MaxArrowMarks = 4000;

// The picture of the main plane's tiles of `map`, coloured by the kinds of `terrain` where its
// table could be read.
TilePicture PictureOf(const CMap& map, const TileAttributes& terrain);
