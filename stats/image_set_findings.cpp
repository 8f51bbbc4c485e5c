// Where a plane's tiles name image sets that the plane does not have.

#include "stats/image_set_findings.h"

#include <algorithm>
#include <cstring>

#include "map/cmap.h"
#include "map/map_text.h"

namespace {

// A plane whose flags hold this bit is never drawn.
constexpr std::uint32_t NoDrawFlag = 2;

std::int32_t I32At(const char* bytes)
{
    return static_cast<std::int32_t>(wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(bytes)));
}

// Whether the tile value names an image set at or past `imageSets` (which is not negative).
bool NamesPast(std::uint32_t value, std::uint32_t imageSets)
{
    return value != wwd::NoTileValue && value != wwd::FilledTileValue && value >> 16 >= imageSets;
}

// Whether any tile of a row does, asked of every tile at once, so that a row with none is passed in
// a few instructions a tile.
bool RowNamesPast(const unsigned char* values, std::uint32_t width, std::uint32_t imageSets)
{
    std::uint32_t past = 0;
    for (std::uint32_t column = 0; column < width; ++column) {
        std::uint32_t value;
        std::memcpy(&value, values + column * wwd::TileSize, sizeof value);
        value = wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(&value));
        past |= static_cast<std::uint32_t>(value >> 16 >= imageSets) &
                static_cast<std::uint32_t>(value != wwd::NoTileValue) &
                static_cast<std::uint32_t>(value != wwd::FilledTileValue);
    }
    return past != 0;
}

} // namespace

void FindImageSetFaults(const CMap& map, FindingPlaces& places)
{
    std::uint64_t tiles =
        std::uint64_t{map.planesOffset} + std::uint64_t{wwd::PlaneRecordSize} * map.planeCount;
    for (std::uint32_t plane = 0; plane < map.planeCount; ++plane) {
        const char* record =
            map.input.View(std::uint64_t{map.planesOffset} + std::uint64_t{plane} * wwd::PlaneRecordSize,
                           wwd::PlaneRecordSize);
        if (record == nullptr) {
            return;
        }
        const auto flags = static_cast<std::uint32_t>(I32At(record + wwd::PlaneFlags));
        const std::int32_t width = I32At(record + wwd::PlaneWidth);
        const std::int32_t height = I32At(record + wwd::PlaneHeight);
        // The walk has refused a negative count; no tile can name an image set past 0xFFFF.
        const auto imageSets =
            static_cast<std::uint32_t>(std::clamp(I32At(record + wwd::PlaneImageSetCount), 0, 0x10000));
        if (width <= 0 || height <= 0) {
            continue;
        }
        const std::uint64_t rowBytes = std::uint64_t(width) * wwd::TileSize;
        const std::uint64_t start = tiles;
        tiles += rowBytes * std::uint64_t(height);
        if ((flags & NoDrawFlag) != 0) {
            continue;
        }
        const bool main = (flags & wwd::MainPlaneFlag) != 0 && start == map.mainTilesOffset;
        const std::string_view field(record + wwd::PlaneName, wwd::TextFieldSize);
        const std::string name = TextAsUtf8(field.substr(0, field.find('\0')));
        for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(height); ++row) {
            const auto* values =
                reinterpret_cast<const unsigned char*>(map.input.View(start + row * rowBytes, rowBytes));
            if (values == nullptr) {
                return;
            }
            if (!RowNamesPast(values, static_cast<std::uint32_t>(width), imageSets)) {
                continue;
            }
            for (std::uint32_t column = 0; column < static_cast<std::uint32_t>(width); ++column) {
                const std::uint32_t value = wwd::LittleEndian32(values + column * wwd::TileSize);
                if (!NamesPast(value, imageSets)) {
                    continue;
                }
                places[FindingKind::TilePastImageSets].Add([&] {
                    FindingPlace place = PlaceAt(column, row);
                    place.mainPlane = main;
                    place.text = "The tile value " + std::to_string(value) + " at " + Where(column, row) +
                                 " of the plane \"" + name + "\" names image set " +
                                 std::to_string(value >> 16) + ", and the plane has " +
                                 std::to_string(imageSets) + ", so the game crashes when it draws the tile.";
                    return place;
                });
            }
        }
    }
}
