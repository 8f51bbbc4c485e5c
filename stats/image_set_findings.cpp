// Where a plane's tiles name image sets that the plane does not have.

#include "stats/image_set_findings.h"

#include "map/cmap.h"
#include "map/map_text.h"

namespace {

// A plane whose flags hold this bit is never drawn.
constexpr std::uint32_t NoDrawFlag = 2;

// Puts the value together from its bytes, so the record needs no alignment and the machine's byte
// order does not matter.
std::int32_t I32At(const char* bytes)
{
    return static_cast<std::int32_t>(wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(bytes)));
}

} // namespace

// Walks the plane records and, beside them, a running offset into the tile arrays, which lie one
// after another behind the last record.
void FindImageSetFaults(const CMap& map, FindingPlaces& places)
{
    std::uint64_t tiles =
        std::uint64_t{map.planesOffset} + std::uint64_t{wwd::PlaneRecordSize} * map.planeCount;
    for (std::uint32_t plane = 0; plane < map.planeCount; ++plane) {
        const char* record =
            map.input.View(std::uint64_t{map.planesOffset} + std::uint64_t{plane} * wwd::PlaneRecordSize,
                           wwd::PlaneRecordSize);
        // A record that cannot be viewed ends the search, and the places already added stay.
        if (record == nullptr) {
            return;
        }
        const auto flags = static_cast<std::uint32_t>(I32At(record + wwd::PlaneFlags));
        const std::int32_t width = I32At(record + wwd::PlaneWidth);
        const std::int32_t height = I32At(record + wwd::PlaneHeight);
        const std::int32_t imageSets = I32At(record + wwd::PlaneImageSetCount);
        if (width <= 0 || height <= 0) {
            continue;
        }
        const std::uint64_t rowBytes = std::uint64_t(width) * wwd::TileSize;
        const std::uint64_t start = tiles;
        // Moved on before the test for undrawn planes, because their tiles take up room too and
        // the next plane's array begins after them.
        tiles += rowBytes * std::uint64_t(height);
        if ((flags & NoDrawFlag) != 0) {
            continue;
        }
        // The flag alone is not enough: the plane must also begin where the map found its main
        // tiles.
        const bool main = (flags & wwd::MainPlaneFlag) != 0 && start == map.mainTilesOffset;
        const std::string_view field(record + wwd::PlaneName, wwd::TextFieldSize);
        // A name that fills its whole field has no zero byte; find then gives npos and substr
        // keeps the entire field.
        const std::string name = TextAsUtf8(field.substr(0, field.find('\0')));
        for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(height); ++row) {
            // Viewed a row at a time, so the rows ahead of one that cannot be read are still
            // checked.
            const auto* values =
                reinterpret_cast<const unsigned char*>(map.input.View(start + row * rowBytes, rowBytes));
            if (values == nullptr) {
                return;
            }
            for (std::uint32_t column = 0; column < static_cast<std::uint32_t>(width); ++column) {
                const std::uint32_t value = wwd::LittleEndian32(values + column * wwd::TileSize);
                // Image sets count from 0, so a plane with 3 has sets 0 to 2: the value 196613 has
                // 3 in its high 16 bits and is reported, while 131077 has 2 and passes.
                if (value == wwd::NoTileValue || value == wwd::FilledTileValue ||
                    static_cast<std::int64_t>(value >> 16) < imageSets) {
                    continue;
                }
                // The place and its text are built only for the first hundred; later tiles just
                // raise the count.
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
