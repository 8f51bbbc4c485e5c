#include "stats/category_listing.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "map/report.h"
#include "stats/entry_line.h"
#include "stats/entry_observer.h"

namespace {

// The rows of one table, found by image set or by item code; where two rows share one, the
// first of them is found.
class RowLookup {
public:
    RowLookup(const ItemEntry* table, std::int32_t rowCount) : table(table), rowCount(rowCount)
    {
        byCode.fill(-1);
        std::size_t slots = 1;
        while (slots < 2 * static_cast<std::size_t>(rowCount)) {
            slots *= 2;
        }
        byImageSet.assign(slots, Slot{});
        for (std::int32_t row = rowCount - 1; row >= 0; --row) {
            const std::int32_t code = table[row].number;
            if (code >= 0 && code < static_cast<std::int32_t>(byCode.size())) {
                byCode[static_cast<std::size_t>(code)] = row;
            }
        }
        for (std::int32_t row = 0; row < rowCount; ++row) {
            const std::size_t hash = std::hash<std::string_view>{}(table[row].imageSet);
            std::size_t at = hash & (slots - 1);
            while (byImageSet[at].row >= 0) {
                at = (at + 1) & (slots - 1);
            }
            byImageSet[at] = {hash, row};
        }
    }

    const ItemEntry* ByCode(std::int32_t code) const
    {
        if (code >= 0 && code < static_cast<std::int32_t>(byCode.size())) {
            return byCode[static_cast<std::size_t>(code)] < 0
                       ? nullptr
                       : &table[byCode[static_cast<std::size_t>(code)]];
        }
        for (std::int32_t row = 0; row < rowCount; ++row) {
            if (table[row].number == code) {
                return &table[row];
            }
        }
        return nullptr;
    }

    // The object's image set is looked up by the hash its role carries.
    const ItemEntry* ByImageSet(const MapObject& object, std::size_t hash) const
    {
        const std::size_t mask = byImageSet.size() - 1;
        for (std::size_t at = hash & mask; byImageSet[at].row >= 0; at = (at + 1) & mask) {
            const Slot& slot = byImageSet[at];
            if (slot.hash == hash && HasImageSet(object, table[slot.row].imageSet)) {
                return &table[slot.row];
            }
        }
        return nullptr;
    }

private:
    // One place of the open-addressed table of image sets: a row and its image set's hash.
    struct Slot {
        std::size_t hash = 0;
        std::int32_t row = -1;
    };

    const ItemEntry* table;
    std::int32_t rowCount;
    std::array<std::int32_t, 256> byCode;
    std::vector<Slot> byImageSet;
};

} // namespace

std::int32_t ListCategory(const ItemEntry* table, std::int32_t rowCount)
{
    if (rowCount <= 0 || !theMap.objects) {
        return 0;
    }
    return ListCategory(table, rowCount, ObjectRoles().get());
}

std::int32_t ListCategory(const ItemEntry* table, std::int32_t rowCount, const ObjectRole* roles)
{
    if (rowCount <= 0 || !theMap.objects) {
        return 0;
    }
    const RowLookup rows(table, rowCount);
    const std::string_view section = SectionOf(table);
    std::string line;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < theMap.objectCount; ++i) {
        const ObjectRole& role = roles[static_cast<std::size_t>(i)];
        const ItemEntry* item = nullptr;
        std::string_view annotation = " ";
        switch (role.kind) {
        case ObjectRole::Kind::None:
            continue;
        case ObjectRole::Kind::HiddenMegaphone:
            item = rows.ByCode(role.code);
            annotation = " (hidden megaphone)";
            break;
        case ObjectRole::Kind::Hidden:
            item = rows.ByCode(role.code);
            annotation = " (hidden)";
            break;
        case ObjectRole::Kind::Megaphone:
            item = rows.ByCode(role.code);
            annotation = " (megaphone)";
            break;
        case ObjectRole::Kind::Icon:
            item = rows.ByImageSet(theMap.objects[static_cast<std::size_t>(i)], role.imageSetHash);
            break;
        }
        if (item == nullptr) {
            continue;
        }
        const MapObject& object = theMap.objects[static_cast<std::size_t>(i)];
        ++count;
        EntryLine(line, count, item->displayName, annotation, TileColumn(object), TileRow(object));
        NotifyEntry(section, count, item->displayName, annotation, TileColumn(object), TileRow(object), line);
        Report(ConsoleAndLog, line);
    }
    return count;
}
