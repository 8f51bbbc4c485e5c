// The plan's picture of the main plane: its tiles counted by value and kind, and painted.
#include "web/module/tile_picture.h"

#include <algorithm>
#include <optional>

#include "map/wwd_layout.h"
#include "web/module/tile_colour.h"
#include "web/module/tile_palette.h"
#include "web/module/tile_sampler.h"
#include "web/module/value_counts.h"

namespace {

bool HasPlane(const CMap& map)
{
    return map.mainPlaneFound && map.mainWidth > 0 && map.mainHeight > 0;
}

// Hands every tile of the main plane whose bytes are there to `add(value, count)`, a run of equal
// values at a time.
template <typename Add> void CountTiles(const CMap& map, Add add)
{
    const std::uint64_t tiles = TilesThere(map);
    const std::uint64_t chunk = map.input.ChunkSize();
    std::uint32_t runValue = 0;
    std::uint64_t runLength = 0;
    const auto more = [&](std::uint32_t value) {
        if (runLength > 0 && value != runValue) {
            add(runValue, runLength);
            runLength = 0;
        }
        runValue = value;
        ++runLength;
    };
    std::uint64_t index = 0;
    while (index < tiles) {
        const std::uint64_t offset = std::uint64_t{map.mainTilesOffset} + index * wwd::TileSize;
        // The values that lie whole within this piece of the document.
        const std::uint64_t inPiece = std::min(tiles - index, (chunk - offset % chunk) / wwd::TileSize);
        const char* piece =
            inPiece > 0 ? map.input.View(offset, static_cast<std::size_t>(inPiece * wwd::TileSize)) : nullptr;
        if (piece == nullptr) {
            // The value lies across two pieces of the document.
            const auto width = static_cast<std::uint64_t>(map.mainWidth);
            if (const auto value = map.TileAt(static_cast<std::int64_t>(index % width),
                                              static_cast<std::int64_t>(index / width))) {
                more(*value);
            }
            ++index;
            continue;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece);
        for (std::uint64_t i = 0; i < inPiece; ++i, bytes += wwd::TileSize) {
            more(wwd::LittleEndian32(bytes));
        }
        index += inPiece;
    }
    if (runLength > 0) {
        add(runValue, runLength);
    }
}

// The picture's size: one pixel for as many tiles each way as keep both sides within
// MaxPictureSide.
void SizePicture(const CMap& map, TilePicture& picture)
{
    const std::int64_t width = map.mainWidth;
    const std::int64_t height = map.mainHeight;
    const std::int64_t k = std::max((width + MaxPictureSide - 1) / MaxPictureSide,
                                    (height + MaxPictureSide - 1) / MaxPictureSide);
    picture.tilesPerPixel = static_cast<std::int32_t>(k);
    picture.across = static_cast<std::int32_t>((width + k - 1) / k);
    picture.down = static_cast<std::int32_t>((height + k - 1) / k);
}

// Counts the plane's tiles by value, and by kind where they are coloured by kind.
void CountPicture(const CMap& map, const TileAttributes& terrain, TilePicture& picture)
{
    ValueCounts counts;
    CountTiles(map, [&counts, &picture, &terrain](std::uint32_t value, std::uint64_t count) {
        counts.Add(value, count);
        if (picture.byKind) {
            picture.kindCounts[static_cast<std::size_t>(terrain.KindOf(value))] += count;
        }
    });
    picture.commonest = counts.Commonest(16);
}

// Colours every pixel of `picture` by the tile it samples, the commonest value as the floor, and
// notes the arrow tiles of a plane drawn one pixel a tile.
void PaintPicture(const CMap& map, const TileAttributes& terrain, TilePicture& picture)
{
    const std::int64_t k = picture.tilesPerPixel;
    const std::optional<std::uint32_t> floor =
        picture.commonest.empty() ? std::nullopt
                                  : std::optional<std::uint32_t>(picture.commonest.front().first);
    TileColours colours(terrain, floor);
    picture.pixels.assign(std::size_t(picture.across) * std::size_t(picture.down), 0);
    const TileGrid grid{picture.across, picture.down, k, 1, k, 1};
    SampleTiles(map, grid, [&](std::int64_t i, std::int64_t j, std::optional<std::uint32_t> value) {
        if (value) {
            picture.pixels[std::size_t(j) * std::size_t(picture.across) + std::size_t(i)] =
                colours.Of(*value);
            const TileKind kind = terrain.readable ? terrain.KindOf(*value) : TileKind::Unknown;
            if (k == 1 && terrain.readable && IsArrow(kind) && picture.arrows.size() < MaxArrowMarks * 3) {
                picture.arrows.insert(
                    picture.arrows.end(),
                    {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), ArrowDirection(kind)});
            }
        }
    });
}

} // namespace

TilePicture PictureOf(const CMap& map, const TileAttributes& terrain)
{
    TilePicture picture;
    if (!HasPlane(map) || TilesThere(map) == 0) {
        return picture;
    }
    SizePicture(map, picture);
    picture.byKind = terrain.readable;
    CountPicture(map, terrain, picture);
    PaintPicture(map, terrain, picture);
    return picture;
}
