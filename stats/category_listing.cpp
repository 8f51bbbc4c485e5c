/*
 * Walks the map's objects once and lists those that match a row of the given table. An object's
 * logics decide where its item is read from: the held item, the megaphone's item or, for a plain
 * icon, the image set. RowLookup turns that into a table row, and an object without one is
 * skipped. A match is numbered, written as a line, passed to NotifyEntry and then reported, so the
 * observer hears of an entry before the output does.
 */
#include "stats/category_listing.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "map/report.h"
#include "stats/entry_line.h"
#include "stats/entry_observer.h"

namespace {

constexpr std::string_view MegaphoneImageSet = "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ";

// The rows of one table, found by image set or by item code; both are unique within a table.
class RowLookup {
public:
    RowLookup(const ItemEntry* table, std::int32_t rowCount) : table(table), rowCount(rowCount)
    {
        for (std::int32_t row = 0; row < rowCount; ++row) {
            // The keys are views, so the table's text must outlive the lookup; emplace keeps the
            // first row if an image set repeats.
            byImageSet.emplace(table[row].imageSet, row);
        }
    }

    const ItemEntry* ByCode(std::int32_t code) const
    {
        for (std::int32_t row = 0; row < rowCount; ++row) {
            if (table[row].number == code) {
                return &table[row];
            }
        }
        return nullptr;
    }

    const ItemEntry* ByImageSet(const MapObject& object) const
    {
        const auto found = byImageSet.find(
            std::string_view(object.imageSet.get(), static_cast<std::size_t>(object.imageSetLength)));
        return found == byImageSet.end() ? nullptr : &table[found->second];
    }

private:
    const ItemEntry* table;
    std::int32_t rowCount;
    std::unordered_map<std::string_view, std::int32_t> byImageSet;
};

} // namespace

std::int32_t ListCategory(const ItemEntry* table, std::int32_t rowCount)
{
    if (rowCount <= 0 || !theMap.objects) {
        return 0;
    }
    const RowLookup rows(table, rowCount);
    const std::string_view section = SectionOf(table);
    std::string line;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < theMap.objectCount; ++i) {
        const MapObject& object = theMap.objects[static_cast<std::size_t>(i)];
        const bool icon = HasLogic(object, logic::InGameIcon);
        const bool hidden = HasLogic(object, logic::CoveredPowerup) || HasLogic(object, logic::GiantRock);
        const bool megaphone =
            (icon && HasImageSet(object, MegaphoneImageSet)) || (hidden && object.heldItem == MegaphoneCode);

        const ItemEntry* item = nullptr;
        // A plain icon keeps this lone blank, which NotifyEntry strips to an empty note.
        std::string_view annotation = " ";
        // The combined case comes first: under the plain hidden case, the lookup would search for
        // the megaphone's own code instead of the item it brings.
        if (hidden && megaphone) {
            item = rows.ByCode(object.megaphoneItem);
            annotation = " (hidden megaphone)";
        } else if (hidden) {
            item = rows.ByCode(object.heldItem);
            annotation = " (hidden)";
        } else if (megaphone) {
            item = rows.ByCode(object.megaphoneItem);
            annotation = " (megaphone)";
        } else if (icon) {
            item = rows.ByImageSet(object);
        }
        // An item of another table has no row here and must not use up a number.
        if (item == nullptr) {
            continue;
        }
        ++count;
        EntryLine(line, count, item->displayName, annotation, TileColumn(object), TileRow(object));
        NotifyEntry(section, count, item->displayName, annotation, TileColumn(object), TileRow(object), line);
        Report(ConsoleAndLog, line);
    }
    return count;
}
