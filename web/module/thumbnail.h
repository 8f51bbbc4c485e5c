#pragma once
// A pack map's thumbnail: its main plane sampled small, in the plan's tile colours.

#include <cstdint>
#include <string>
#include <vector>

#include "map/cmap.h"
#include "map/tile_attributes.h"

// The most pixels on the longer side of a thumbnail; the page shows every thumbnail that wide.
constexpr std::int64_t ThumbnailSide = 64;

// The colours of the main plane's tiles sampled to at most ThumbnailSide on the longer side, row
// after row, as RGBA bytes.
struct Thumbnail {
    std::vector<std::uint32_t> pixels;
    std::int32_t across = 0;
    std::int32_t down = 0;
};

// The thumbnail of the main plane of `map`: by the kinds of `terrain` where its table could be
// read, else by value (its commonest sampled value as paper); tiles whose bytes are not there are
// transparent. A map without a main plane, or one of no tiles, has an empty one.
Thumbnail ThumbnailOf(const CMap& map, const TileAttributes& terrain);

// The thumbnail as one JSON object: "across", "down" and where its pixels lie, "pixelsAt".
void AppendThumbnailJson(std::string& out, const Thumbnail& thumbnail);
