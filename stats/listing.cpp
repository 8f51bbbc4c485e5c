#include "stats/listing.h"

#include <array>
#include <span>
#include <string_view>

#include "map/global.h"
#include "stats/item_lookup.h"
#include "stats/object_roles.h"
#include "stats/tile_set.h"

namespace {

constexpr std::string_view MegaphoneImageSet = "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ";
constexpr std::string_view SecretTeleporter = "Secret Teleporter";
constexpr std::string_view SecretSwitch = "Secret Switch";

// What each note is as data and as the entry line carries it, in the order of Note.
struct NoteForms {
    std::string_view text;
    std::string_view annotation;
};
constexpr NoteForms NoteTexts[] = {
    {"", " "},
    {"hidden", " (hidden)"},
    {"megaphone", " (megaphone)"},
    {"hidden megaphone", " (hidden megaphone)"},
    {"", ""},
};
static_assert(std::size(NoteTexts) == static_cast<std::size_t>(Note::Bare) + 1);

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

void Add(Entries& entries, std::string_view item, Note note, std::uint32_t column, std::uint32_t row)
{
    entries.push_back({static_cast<std::int32_t>(entries.size() + 1), item, note, column, row});
}

// The catalogue row that an object shows, hides or hands out, and how.
struct ItemRole {
    FoundItem item;
    Note note = Note::Plain;
};

ItemRole ItemRoleOf(const MapObject& object, Logic logic, const ItemLookup& items)
{
    switch (logic) {
    case Logic::InGameIcon: {
        const std::string_view imageSet = TextOf(object.imageSet, object.imageSetLength);
        if (imageSet == MegaphoneImageSet) {
            return {items.ByCode(object.megaphoneItem), Note::Megaphone};
        }
        return {items.ByImageSet(imageSet), Note::Plain};
    }
    case Logic::CoveredPowerup:
    case Logic::GiantRock:
        if (object.heldItem == MegaphoneCode) {
            return {items.ByCode(object.megaphoneItem), Note::HiddenMegaphone};
        }
        return {items.ByCode(object.heldItem), Note::Hidden};
    default:
        return {};
    }
}

// What the secrets listing gathers in the pass over the objects, and lists after it.
class SecretsFinder {
public:
    // Room for what `count` objects can give, as for the sections' entries.
    void Reserve(std::size_t count)
    {
        teleporters.reserve(count);
        switches.reserve(count);
        rocks.reserve(count);
        switchTiles.Reserve(count);
        coveredSecretTiles.Reserve(count);
    }

    void Take(const MapObject& object, std::size_t index, Logic logic)
    {
        switch (logic) {
        case Logic::SecretTeleporterTrigger:
            Add(teleporters, SecretTeleporter, Note::Bare, TileColumn(object), TileRow(object));
            break;
        case Logic::TileTriggerSwitch:
            switches.push_back(index);
            switchTiles.Add(TileColumn(object), TileRow(object));
            break;
        case Logic::CoveredPowerup:
            if (object.coveredTile == SecretSwitchTile) {
                coveredSecretTiles.Add(TileColumn(object), TileRow(object));
            }
            break;
        case Logic::GiantRock:
            rocks.push_back(index);
            break;
        default:
            break;
        }
    }

    // The teleporters, then the switches whose target marks a secret, then the switches under
    // giant rocks, numbered across all three.
    Entries List(CMap& map)
    {
        switchTiles.Seal();
        coveredSecretTiles.Seal();
        Entries secrets = std::move(teleporters);
        secrets.reserve(secrets.size() + switches.size() + std::size(RockCells) * rocks.size());
        for (const std::size_t index : switches) {
            const MapObject& object = map.objects[index];
            if (map.TileAt(object.targetTileX, object.targetTileY) == SecretSwitchTile) {
                Add(secrets, SecretSwitch, Note::Plain, TileColumn(object), TileRow(object));
            } else if (coveredSecretTiles.Holds(static_cast<std::uint32_t>(object.targetTileX),
                                                static_cast<std::uint32_t>(object.targetTileY))) {
                Add(secrets, SecretSwitch, Note::Hidden, TileColumn(object), TileRow(object));
            }
        }
        for (const std::size_t index : rocks) {
            const MapObject& rock = map.objects[index];
            for (const RockCell& cell : RockCells) {
                if (rock.nearbyTiles[cell.element] != SecretSwitchTile) {
                    continue;
                }
                // Tiles left of column 0 or above row 0 wrap around to numbers no object has.
                const std::uint32_t column = TileColumn(rock) + static_cast<std::uint32_t>(cell.columnOffset);
                const std::uint32_t row = TileRow(rock) + static_cast<std::uint32_t>(cell.rowOffset);
                if (switchTiles.Holds(column, row)) {
                    Add(secrets, SecretSwitch, Note::Hidden, column, row);
                }
            }
        }
        return secrets;
    }

private:
    Entries teleporters;
    LargeVector<std::size_t> switches;
    LargeVector<std::size_t> rocks;
    TileSet switchTiles;
    TileSet coveredSecretTiles;
};

// Lists the objects of `map` once: the items of `tables` into the first sections of `listing`,
// and, when `secrets` is given, the secrets into it.
void ListObjects(CMap& map, std::span<const ItemTable> tables, std::span<Entries> sections,
                 SecretsFinder* secrets)
{
    if (!map.objects || map.objectCount <= 0) {
        return;
    }
    const ItemLookup items(tables);
    const auto count = static_cast<std::size_t>(map.objectCount);
    // An object is listed at most once in each section. Room that is not used is never touched,
    // so it costs no memory, and the entries are never moved as the lists grow.
    for (Entries& entries : sections) {
        entries.reserve(count);
    }
    if (secrets != nullptr) {
        secrets->Reserve(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const MapObject& object = map.objects[i];
        const Logic logic = LogicOf(object);
        if (logic == Logic::Other) {
            continue;
        }
        if (const ItemRole role = ItemRoleOf(object, logic, items); role.item.row != nullptr) {
            Add(sections[role.item.table], role.item.row->displayName, role.note, TileColumn(object),
                TileRow(object));
        }
        if (secrets != nullptr) {
            secrets->Take(object, i, logic);
        }
    }
}

} // namespace

std::string_view NoteText(Note note)
{
    return NoteTexts[static_cast<std::size_t>(note)].text;
}

std::string_view NoteAnnotation(Note note)
{
    return NoteTexts[static_cast<std::size_t>(note)].annotation;
}

Listing MakeListing(CMap& map)
{
    std::array<ItemTable, SecretsSection> tables;
    for (std::size_t s = 0; s < SecretsSection; ++s) {
        tables[s] = listingSections[s].items;
    }
    Listing listing;
    SecretsFinder secrets;
    ListObjects(map, tables, std::span(listing.sections).first(SecretsSection), &secrets);
    if (map.objects) {
        listing.sections[SecretsSection] = secrets.List(map);
    }
    return listing;
}

Entries ListCategory(CMap& map, const ItemTable& table)
{
    Entries entries;
    if (table.rowCount > 0) {
        ListObjects(map, std::span(&table, 1), std::span(&entries, 1), nullptr);
    }
    return entries;
}

Entries ListSecrets(CMap& map)
{
    SecretsFinder secrets;
    ListObjects(map, {}, {}, &secrets);
    return map.objects ? secrets.List(map) : Entries{};
}
