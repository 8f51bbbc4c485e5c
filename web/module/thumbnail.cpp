// A pack map's thumbnail, sampled from its main plane.
#include "web/module/thumbnail.h"

#include <algorithm>
#include <optional>

#include "stats/json_writer.h"
#include "web/module/tile_colour.h"
#include "web/module/tile_sampler.h"
#include "web/module/value_counts.h"

// Samples every pixel first and colours afterwards, because the floor can only be chosen once all
// sampled values are known.
Thumbnail ThumbnailOf(const CMap& map, const TileAttributes& terrain)
{
    Thumbnail thumbnail;
    const std::int64_t width = map.mainWidth;
    const std::int64_t height = map.mainHeight;
    if (!map.mainPlaneFound || width <= 0 || height <= 0) {
        return thumbnail;
    }
    // One scale serves both sides, so the shape is kept up to rounding down: a 200 by 50 plane
    // gives 64 by 16, while a 30 by 20 one keeps a pixel for each tile. The floor of 1 matters for
    // thin planes: 1000 by 5 would otherwise come to 0 rows.
    const std::int64_t longer = std::max(width, height);
    const std::int64_t side = std::min(longer, ThumbnailSide);
    const std::int64_t across = std::max<std::int64_t>(1, width * side / longer);
    const std::int64_t down = std::max<std::int64_t>(1, height * side / longer);
    // The pixels of the tiles past the document's bytes stay without a value.
    std::vector<std::optional<std::uint32_t>> samples(static_cast<std::size_t>(across * down));
    std::vector<std::uint32_t> values;
    values.reserve(samples.size());
    SampleTiles(
        map, TileGrid{across, down, width, across, height, down},
        [&samples, &values, across](std::int64_t i, std::int64_t j, std::optional<std::uint32_t> value) {
            samples[static_cast<std::size_t>(j * across + i)] = value;
            if (value) {
                values.push_back(*value);
            }
        });
    // The floor counts only where the tiles are coloured by value.
    TileColours colours(terrain, terrain.readable ? std::nullopt : CommonestValue(values));
    thumbnail.pixels.reserve(samples.size());
    for (const auto& sample : samples) {
        // A pixel without a sample gets 0, the same value that a paper tile gets, so the two look
        // alike in the result.
        thumbnail.pixels.push_back(sample ? colours.Of(*sample) : 0u);
    }
    thumbnail.across = static_cast<std::int32_t>(across);
    thumbnail.down = static_cast<std::int32_t>(down);
    return thumbnail;
}

void AppendThumbnailJson(std::string& out, const Thumbnail& thumbnail)
{
    out += '{';
    json::AppendKey(out, "across");
    json::AppendNumber(out, thumbnail.across);
    json::AppendKey(out, "down");
    json::AppendNumber(out, thumbnail.down);
    json::AppendKey(out, "pixelsAt");
    // The number is the address of the vector's own buffer, so it holds only while that vector is
    // neither destroyed nor reallocated.
    json::AppendNumber(out, reinterpret_cast<std::uintptr_t>(thumbnail.pixels.data()));
    out += '}';
}
