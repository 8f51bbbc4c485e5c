// Lists a map's objects into its sections' entries, and gathers the level's facts on the way.

#include "stats/listing.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "map/cmap.h"
#include "map/map_text.h"
#include "map/object_sink.h"
#include "map/tile_attributes.h"
#include "stats/findings.h"
#include "stats/image_set_findings.h"
#include "stats/item_lookup.h"
#include "stats/known_logics.h"
#include "stats/level_area.h"
#include "stats/machinery_findings.h"
#include "stats/object_roles.h"
#include "stats/play_findings.h"
#include "stats/press_lists.h"
#include "stats/rock_cells.h"
#include "stats/switch_wiring.h"
#include "stats/tile_set.h"

namespace {

constexpr std::string_view SecretTeleporter = "Secret Teleporter";
constexpr std::string_view SecretSwitch = "Secret Switch";

void Add(Entries& entries, std::string_view item, Note note, std::uint32_t column, std::uint32_t row)
{
    entries.push_back({static_cast<std::int32_t>(entries.size() + 1), item, note, column, row});
}

// The catalogue row that an object shows, hides or hands out, and how.
struct ItemRole {
    FoundItem item;
    Note note = Note::Plain;
};

ItemRole ItemRoleOf(const ObjectRecord& object, Logic logic, const ItemLookup& items)
{
    switch (logic) {
    case Logic::InGameIcon:
        if (object.imageSet == MegaphoneImageSet) {
            return {items.ByCode(object.MegaphoneItem()), Note::Megaphone};
        }
        return {items.ByImageSet(object.imageSet), Note::Plain};
    case Logic::CoveredPowerup:
    case Logic::GiantRock:
        if (object.HeldItem() == MegaphoneCode) {
            return {items.ByCode(object.MegaphoneItem()), Note::HiddenMegaphone};
        }
        return {items.ByCode(object.HeldItem()), Note::Hidden};
    default:
        return {};
    }
}

// What the secrets listing keeps of a switch: its tile and the tile it targets.
struct SwitchObject {
    std::uint32_t column;
    std::uint32_t row;
    std::int32_t targetX;
    std::int32_t targetY;
};

// What it keeps of a giant rock: its tile and which of its nine cells hold a secret switch tile,
// one bit a cell in the order of RockCells.
struct RockObject {
    std::uint32_t column;
    std::uint32_t row;
    std::uint32_t secretCells;
};

// What the secrets listing gathers in the pass over the objects, and lists after it.
class SecretsFinder {
public:
    // Room for what `count` objects can give, as for the sections' entries; the tile sets grow as
    // they fill, as their keys are few.
    void Reserve(std::size_t count, const CMap& map)
    {
        ReserveWhereFree(teleporters, count);
        ReserveWhereFree(switches, count);
        ReserveWhereFree(rocks, count);
        switchTiles.Cover(map.mainWidth, map.mainHeight);
        coveredSecretTiles.Cover(map.mainWidth, map.mainHeight);
    }

    void Take(const ObjectRecord& object, Logic logic)
    {
        switch (logic) {
        case Logic::SecretTeleporterTrigger:
            Add(teleporters, SecretTeleporter, Note::Bare, TileColumn(object), TileRow(object));
            break;
        case Logic::TileTriggerSwitch:
            switches.push_back(
                {TileColumn(object), TileRow(object), object.TargetTileX(), object.TargetTileY()});
            switchTiles.Add(TileColumn(object), TileRow(object));
            break;
        case Logic::CoveredPowerup:
            if (object.CoveredTile() == SecretSwitchTile) {
                coveredSecretTiles.Add(TileColumn(object), TileRow(object));
            }
            break;
        case Logic::GiantRock: {
            std::uint32_t cells = 0;
            for (std::size_t c = 0; c < std::size(RockCells); ++c) {
                cells |= object.NearbyTile(RockCells[c].element) == SecretSwitchTile ? 1u << c : 0u;
            }
            if (cells != 0) {
                rocks.push_back({TileColumn(object), TileRow(object), cells});
            }
            break;
        }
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
        for (const SwitchObject& object : switches) {
            if (map.TileAt(object.targetX, object.targetY) == static_cast<std::uint32_t>(SecretSwitchTile)) {
                Add(secrets, SecretSwitch, Note::Plain, object.column, object.row);
            } else if (coveredSecretTiles.Holds(static_cast<std::uint32_t>(object.targetX),
                                                static_cast<std::uint32_t>(object.targetY))) {
                Add(secrets, SecretSwitch, Note::Hidden, object.column, object.row);
            }
        }
        for (const RockObject& rock : rocks) {
            for (std::size_t c = 0; c < std::size(RockCells); ++c) {
                if ((rock.secretCells & 1u << c) == 0) {
                    continue;
                }
                // Tiles left of column 0 or above row 0 wrap around to numbers no object has.
                const std::uint32_t column =
                    rock.column + static_cast<std::uint32_t>(RockCells[c].columnOffset);
                const std::uint32_t row = rock.row + static_cast<std::uint32_t>(RockCells[c].rowOffset);
                if (switchTiles.Holds(column, row)) {
                    Add(secrets, SecretSwitch, Note::Hidden, column, row);
                }
            }
        }
        return secrets;
    }

private:
    Entries teleporters;
    LargeVector<SwitchObject> switches;
    LargeVector<RockObject> rocks;
    TileSet switchTiles;
    TileSet coveredSecretTiles;
};

// The bytes that a record takes, its fixed part and its four texts; the reader has checked that
// none of their lengths is negative.
std::uint64_t RecordSize(const ObjectRecord& object)
{
    return wwd::ObjectFixedSize + std::uint64_t(object.NameLength()) + object.logic.size() +
           object.imageSet.size() + std::uint64_t(object.AnimationLength());
}

// What the game makes of the objects, gathered in the same pass as the listing: the megaphones,
// the logics it does not know and the switches that name a tile not their own.
class LevelFinder {
public:
    explicit LevelFinder(LevelFacts& level) : level(level) {}

    // An object of a logic that the listings do not recognise.
    void TakeOther(const ObjectRecord& object)
    {
        if (!object.logic.empty() && !IsKnownLogic(object.logic)) {
            level.places[FindingKind::UnknownLogic].Add([&object] {
                FindingPlace place = PlaceAt(TileColumn(object), TileRow(object));
                place.logic = TextAsUtf8(object.logic);
                return place;
            });
        }
    }

    void Take(const ObjectRecord& object, Logic logic, const ItemRole& role)
    {
        if (FactsOf(role.note).megaphone) {
            level.megaphones.push_back(
                {object.Score(), object.MegaphoneItem(),
                 role.item.row != nullptr ? role.item.row->displayName : std::string_view(),
                 TileColumn(object), TileRow(object), role.note == Note::HiddenMegaphone});
        }
        if (logic == Logic::TileTriggerSwitch && (std::int64_t{object.TargetTileX()} != TileColumn(object) ||
                                                  std::int64_t{object.TargetTileY()} != TileRow(object))) {
            level.places[FindingKind::SwitchTile].Add([&object] {
                FindingPlace place = PlaceAt(TileColumn(object), TileRow(object));
                place.target = {object.TargetTileX(), object.TargetTileY()};
                return place;
            });
        }
    }

    // Once every object is in: the queue in its order, the table after the object records that
    // end at `recordsEnd`, and with it the entries of `listing` on arrow tiles.
    void Finish(const CMap& map, std::uint64_t recordsEnd, const Listing& listing)
    {
        const auto byOrder = [](const QueuedMegaphone& a, const QueuedMegaphone& b) {
            return a.order < b.order;
        };
        if (!std::is_sorted(level.megaphones.begin(), level.megaphones.end(), byOrder)) {
            std::stable_sort(level.megaphones.begin(), level.megaphones.end(), byOrder);
        }
        level.terrain = ReadTileAttributes(map.input, recordsEnd);
        if (!level.terrain.readable) {
            return;
        }
        for (std::size_t section = 0; section < SectionCount; ++section) {
            for (const Entry& entry : listing.sections[section]) {
                const std::optional<std::uint32_t> tile = map.TileAt(entry.column, entry.row);
                if (tile && IsArrow(level.terrain.KindOf(*tile))) {
                    level.places[FindingKind::OnArrow].Add([&entry, section] {
                        FindingPlace place = EntryPlaceOf(entry, section);
                        place.text += " lies on an arrow tile, where a Grunt is carried along and can never "
                                      "pick it up.";
                        return place;
                    });
                }
            }
        }
    }

private:
    LevelFacts& level;
};

// Lists the objects as the reading hands them over: the catalogue's items into the first
// sections, the secrets gathered for the last, and, when asked, what the game makes of them into
// the level.
class ListingMaker : public ObjectSink {
public:
    // The map's main plane is known by the time the first record comes.
    ListingMaker(Listing& listing, const CMap& map, bool gatherLevel)
        : listing(listing), map(map), items(Catalogue()), gatherLevel(gatherLevel), level(listing.level),
          wiring(listing.level.wiring)
    {
    }

    void Begin(std::size_t count) override
    {
        for (Entries& entries : listing.sections) {
            ReserveWhereFree(entries, count);
        }
        secrets.Reserve(count, map);
        recordsEnd = map.objectsOffset;
        if (gatherLevel) {
            wiring.Begin(map.mainWidth, map.mainHeight, count);
            // The tile arrays lie before the objects, and are given back as those are read.
            FindImageSetFaults(map, listing.level.places);
        }
    }

    void Take(const ObjectRecord& object) override
    {
        const Logic logic = LogicOf(object);
        if (gatherLevel) {
            recordsEnd += RecordSize(object);
            const LevelLogic levelLogic =
                logic == Logic::Other ? LevelLogicOf(object.logic) : LevelLogic::None;
            if (wiring.Take(object, logic, levelLogic)) {
                TakePlayObject(listing.level.play, object, logic, levelLogic);
            }
            // The logics that the level's rules gather are known to the game.
            if (logic == Logic::Other && levelLogic == LevelLogic::None) {
                level.TakeOther(object);
            }
        }
        if (logic == Logic::Other) {
            return;
        }
        const ItemRole role = ItemRoleOf(object, logic, items);
        if (role.item.row != nullptr) {
            Add(listing.sections[role.item.table], role.item.name, role.note, TileColumn(object),
                TileRow(object));
        }
        if (gatherLevel) {
            level.Take(object, logic, role);
        }
        secrets.Take(object, logic);
    }

    void Finish(CMap& map)
    {
        listing.sections[SecretsSection] = secrets.List(map);
        if (gatherLevel) {
            level.Finish(map, recordsEnd, listing);
            wiring.Finish(map, listing.level.terrain);
            LevelFacts& facts = listing.level;
            FindMachinery(map, facts.terrain, facts.wiring, facts.places);
            FindPressLists(facts.wiring, facts.places);
            FindPlay(map, facts.terrain, facts.wiring, facts.play, facts.places);
            facts.areas = AreasOf(wwd::FieldText(map.title), wwd::FieldText(map.tileSet));
        }
    }

private:
    // The catalogue's rows are the same for every map, so they are looked up in one index, made
    // when the first map is listed.
    static const ItemLookup& Catalogue()
    {
        static const ItemLookup lookup(CatalogueTables());
        return lookup;
    }

    static std::array<ItemTable, SecretsSection> CatalogueTables()
    {
        std::array<ItemTable, SecretsSection> tables;
        for (std::size_t s = 0; s < SecretsSection; ++s) {
            tables[s] = listingSections[s].items;
        }
        return tables;
    }

    Listing& listing;
    const CMap& map;
    const ItemLookup& items;
    SecretsFinder secrets;
    const bool gatherLevel;
    LevelFinder level;
    WiringGatherer wiring;
    std::uint64_t recordsEnd = 0;
};

} // namespace

Outcome ReadListing(CMap& map, const LoadStep& load, const ReadingSteps& steps, Listing& listing,
                    bool gatherLevel)
{
    listing = Listing();
    ListingMaker maker(listing, map, gatherLevel);
    Outcome read = ReadMap(map, load, steps, maker);
    if (read.Stops()) {
        listing = Listing();
        return read;
    }
    maker.Finish(map);
    return read;
}
