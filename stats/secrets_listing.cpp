/*
 * Finds the secrets of the loaded map in three passes over its objects and reports each as a
 * numbered line. ListSecrets owns the counter and hands it by reference through ListHiddenSwitch
 * to ReportSecret, which alone raises it, so the order of the passes fixes the numbers. The later
 * passes look objects up by tile in an ObjectTileIndex, built just before the pass that needs it.
 * An index holds positions in theMap.objects, so it is valid only while that array stays
 * unchanged.
 */
#include "stats/secrets_listing.h"

#include "map/report.h"
#include "stats/entry_line.h"
#include "stats/entry_observer.h"

namespace {

// The column fills the upper 32 bits and the row the lower, so no two tiles share a key: column 2,
// row 3 gives 8589934595.
std::uint64_t TileKey(std::uint32_t column, std::uint32_t row)
{
    return std::uint64_t{column} << 32 | row;
}

// The nine tiles under and around a giant rock, as (element of nearbyTiles, column offset,
// row offset), in the order in which they are tried.
struct RockCell {
    std::size_t element;
    std::int32_t columnOffset;
    std::int32_t rowOffset;
};
constexpr RockCell RockCells[] = {
    {0, -1, -1}, {1, 0, -1}, {2, 1, -1}, {4, -1, 0}, {5, 0, 0}, {6, 1, 0}, {8, -1, 1}, {9, 0, 1}, {10, 1, 1},
};

void ReportSecret(std::int32_t& counter, std::string_view name, std::string_view annotation,
                  const MapObject& object)
{
    static std::string line;
    // Raised before the line is made, so a counter that starts at 0 numbers the first secret 1.
    ++counter;
    EntryLine(line, counter, name, annotation, TileColumn(object), TileRow(object));
    NotifyEntry(SecretsSection, counter, name, annotation, TileColumn(object), TileRow(object), line);
    Report(ConsoleAndLog, line);
}

constexpr std::string_view SecretSwitch = "Secret Switch";

} // namespace

ObjectTileIndex::ObjectTileIndex(std::string_view logicName, const std::int32_t* coveredTile)
{
    for (std::int32_t i = 0; i < theMap.objectCount; ++i) {
        const MapObject& object = theMap.objects[static_cast<std::size_t>(i)];
        if (HasLogic(object, logicName) && (coveredTile == nullptr || object.coveredTile == *coveredTile)) {
            // emplace leaves an existing key alone, which is what keeps the first object in array
            // order on a shared tile.
            firstOnTile.emplace(TileKey(TileColumn(object), TileRow(object)), i);
        }
    }
}

std::int32_t ObjectTileIndex::Find(std::uint32_t column, std::uint32_t row) const
{
    const auto found = firstOnTile.find(TileKey(column, row));
    return found == firstOnTile.end() ? -1 : found->second;
}

std::int32_t FindObjectAt(const ObjectTileIndex& objectsOfLogic, std::uint32_t column, std::uint32_t row)
{
    if (theMap.objectCount <= 0) {
        return -1;
    }
    return objectsOfLogic.Find(column, row);
}

void ListHiddenSwitch(std::uint32_t column, std::uint32_t row, std::int32_t columnOffset,
                      std::int32_t rowOffset, std::int32_t& counter, const ObjectTileIndex& switches)
{
    // A negative offset wraps as an unsigned number and the sum wraps back: 5 + 4294967295 is
    // column 4.
    const std::int32_t found = FindObjectAt(switches, column + static_cast<std::uint32_t>(columnOffset),
                                            row + static_cast<std::uint32_t>(rowOffset));
    if (found == -1) {
        return;
    }
    ReportSecret(counter, SecretSwitch, " (hidden)", theMap.objects[static_cast<std::size_t>(found)]);
}

std::int32_t ListSecrets()
{
    std::int32_t counter = 0;
    if (!theMap.objects) {
        return counter;
    }
    const std::size_t count = static_cast<std::size_t>(theMap.objectCount);
    for (std::size_t i = 0; i < count; ++i) {
        if (HasLogic(theMap.objects[i], logic::SecretTeleporterTrigger)) {
            ReportSecret(counter, "Secret Teleporter", "", theMap.objects[i]);
        }
    }

    const ObjectTileIndex coveredSecrets(logic::CoveredPowerup, &SecretSwitchTile);
    for (std::size_t i = 0; i < count; ++i) {
        const MapObject& object = theMap.objects[i];
        if (!HasLogic(object, logic::TileTriggerSwitch)) {
            continue;
        }
        // The switch's target tile is tested, not the tile it stands on. The plain tile is tried
        // before the covered one, so this pass lists a switch at most once.
        if (theMap.TileAt(object.targetTileX, object.targetTileY) == SecretSwitchTile) {
            ReportSecret(counter, SecretSwitch, " ", object);
        } else if (FindObjectAt(coveredSecrets, static_cast<std::uint32_t>(object.targetTileX),
                                static_cast<std::uint32_t>(object.targetTileY)) != -1) {
            ReportSecret(counter, SecretSwitch, " (hidden)", object);
        }
    }

    const ObjectTileIndex switches(logic::TileTriggerSwitch);
    for (std::size_t i = 0; i < count; ++i) {
        const MapObject& rock = theMap.objects[i];
        if (!HasLogic(rock, logic::GiantRock)) {
            continue;
        }
        for (const RockCell& cell : RockCells) {
            // The cell ties a kept value to its tile: for a rock at column 10, row 20, the value
            // 241 in element 2 leads to column 11, row 19. Nothing is listed unless a switch
            // object stands there.
            if (rock.nearbyTiles[cell.element] == SecretSwitchTile) {
                ListHiddenSwitch(TileColumn(rock), TileRow(rock), cell.columnOffset, cell.rowOffset, counter,
                                 switches);
            }
        }
    }
    return counter;
}
