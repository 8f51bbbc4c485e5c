// The level's switches, triggers, covers and bricks, gathered in the pass over the objects and wired by ID.

#include "stats/switch_wiring.h"

#include <algorithm>

#include "map/cmap.h"

namespace {

// How many of its values a checkpoint trigger lists its plates in.
constexpr std::size_t CheckpointListLength = 15;

// A kept value met once more: the same keeps it, another unsettles it.
void Meet(KeptTile& kept, std::int32_t value)
{
    // None is a state of its own because 0 can be a kept value, so the value alone could not tell
    // that nothing was met.
    if (kept.is == KeptTile::Is::None) {
        kept = {KeptTile::Is::One, value};
    } else if (kept.value != value) {
        // The first value stays and nothing sets the state back to One: after 241, 241 and 7 the
        // tile is unsettled, and another 241 leaves it so.
        kept.is = KeptTile::Is::Unsettled;
    }
}

bool IsCoverKind(TileKind kind)
{
    return kind == TileKind::GauntletRock || kind == TileKind::CoveredPowerup ||
           kind == TileKind::RevealedPowerup;
}

} // namespace

// Gives both the type and whether the switch is already down, from the tile kind alone. Covers and
// rocks yield nothing here, so ResolveSwitch must look beneath them before it asks.
std::optional<SwitchKind> SwitchKindOf(TileKind kind)
{
    switch (kind) {
    case TileKind::SwitchA:
        return SwitchKind{SwitchType::Toggle, false};
    case TileKind::SwitchAPressed:
        return SwitchKind{SwitchType::Toggle, true};
    case TileKind::SwitchB:
        return SwitchKind{SwitchType::Hold, false};
    case TileKind::SwitchBPressed:
        return SwitchKind{SwitchType::Hold, true};
    case TileKind::SwitchC:
        return SwitchKind{SwitchType::OnceOnly, false};
    case TileKind::SwitchCPressed:
        return SwitchKind{SwitchType::OnceOnly, true};
    case TileKind::MultiSwitch:
        return SwitchKind{SwitchType::Multi, false};
    case TileKind::MultiSwitchPressed:
        return SwitchKind{SwitchType::Multi, true};
    case TileKind::UpDownSwitch:
        return SwitchKind{SwitchType::UpDown, false};
    case TileKind::UpDownSwitchPressed:
        return SwitchKind{SwitchType::UpDown, true};
    case TileKind::SecretSwitch:
        return SwitchKind{SwitchType::Secret, false};
    case TileKind::SecretSwitchUsed:
        return SwitchKind{SwitchType::Secret, true};
    case TileKind::TimeSwitch:
        return SwitchKind{SwitchType::Time, false};
    case TileKind::TimeSwitchPressed:
        return SwitchKind{SwitchType::Time, true};
    case TileKind::CheckpointSwitch:
        return SwitchKind{SwitchType::Checkpoint, false};
    case TileKind::CheckpointSwitchPressed:
        return SwitchKind{SwitchType::Checkpoint, true};
    default:
        return std::nullopt;
    }
}

KeptTile SwitchWiring::CoverKept(std::int64_t id) const
{
    // An ID that no cover's tile has yields a default KeptTile, which the caller must tell apart
    // from a cover that keeps 0.
    const std::uint32_t group = coverTiles.GroupOf(id);
    return group == IdIndex::NoGroup ? KeptTile{} : coverGroupKept[group];
}

// Asks in turn for each rock that could reach this tile and joins what they keep there, so
// overlapping rocks that disagree make the tile unsettled. It reads the rock groups that Finish
// builds.
KeptTile SwitchWiring::RockKept(std::int64_t column, std::int64_t row) const
{
    KeptTile kept;
    for (std::size_t cell = 0; cell < RockCellCount; ++cell) {
        // The rock whose cell this is stands the other way from the tile.
        const std::int64_t rockColumn = column - RockCells[cell].columnOffset;
        const std::int64_t rockRow = row - RockCells[cell].rowOffset;
        // A row of -1 must not reach the ID below, where it would pass for another tile: 256 * 10
        // - 1 is the ID of column 9, row 255.
        if (rockColumn < 0 || rockRow < 0) {
            continue;
        }
        // For the tile at column 11, row 19, the cell with offsets 1 and -1 gives the rock at
        // column 10, row 20, whose ID is 2580.
        const std::uint32_t group = rockTiles.GroupOf(256 * rockColumn + rockRow);
        if (group == IdIndex::NoGroup) {
            continue;
        }
        const KeptTile& cellKept = rockGroupKept[group][cell];
        // Rocks on one tile already disagree about this cell, and no other rock can settle that.
        if (cellKept.is == KeptTile::Is::Unsettled) {
            return cellKept;
        }
        Meet(kept, cellKept.value);
    }
    return kept;
}

void WiringGatherer::Begin(std::int32_t planeWidth, std::int32_t planeHeight, std::size_t count)
{
    width = planeWidth;
    height = planeHeight;
    ReserveWhereFree(wiring.switches, count);
    ReserveWhereFree(wiring.triggers, count);
    // The division guards the product below against overflow. A count too large only goes without
    // the reserve, as the vectors still grow when objects are taken.
    if (count <= SIZE_MAX / wwd::RectangleValueCount) {
        ReserveWhereFree(wiring.values, count * wwd::RectangleValueCount);
    }
}

// Answers false only for an object off the plane; one that stands on it but plays no part in the
// wiring still gives true. Begin must have set the plane's size before.
bool WiringGatherer::Take(const ObjectRecord& object, Logic logic, LevelLogic levelLogic)
{
    if (!OnPlane(object, width, height)) {
        return false;
    }
    const std::uint32_t column = TileColumn(object);
    const std::uint32_t row = TileRow(object);
    switch (logic) {
    case Logic::TileTriggerSwitch: {
        WiredSwitch wired{object.Id(),
                          column,
                          row,
                          object.X(),
                          object.Y(),
                          object.TargetTileX(),
                          object.TargetTileY(),
                          object.RectangleValue(0),
                          static_cast<std::uint32_t>(wiring.values.size()),
                          0};
        // The values up to the first 0 go to the end of the shared pool, right after the start
        // recorded above, so nothing else may be added in between. Values 5, 7, 0, 9 store 5 and
        // 7, with a partnerCount of 2.
        for (std::size_t i = 0; i < wwd::RectangleValueCount && object.RectangleValue(i) != 0; ++i) {
            wiring.values.push_back(object.RectangleValue(i));
            ++wired.partnerCount;
        }
        wiring.switches.push_back(wired);
        return true;
    }
    case Logic::CoveredPowerup:
        wiring.covers.push_back({column, row, object.CoveredTile()});
        return true;
    case Logic::GiantRock: {
        WiredRock rock{column, row, {}};
        // The values are stored by cell number, not by element, so that RockKept can use one index
        // for both RockCells and the kept values.
        for (std::size_t cell = 0; cell < RockCellCount; ++cell) {
            rock.kept[cell] = object.NearbyTile(RockCells[cell].element);
        }
        wiring.rocks.push_back(rock);
        return true;
    }
    // Only here does the level logic decide; an object with another known logic is done with by
    // the default below.
    case Logic::Other:
        break;
    default:
        return true;
    }
    TriggerLogic trigger;
    // Each case that goes on past this switch sets `trigger`, and the others return, so it has a
    // value when the record is made.
    switch (levelLogic) {
    case LevelLogic::Brickz:
        wiring.bricks.push_back({column, row, object.X(), object.Y()});
        return true;
    case LevelLogic::TileTrigger:
        trigger = TriggerLogic::TileTrigger;
        break;
    case LevelLogic::TileSecretTrigger:
        trigger = TriggerLogic::TileSecretTrigger;
        break;
    case LevelLogic::CheckpointTrigger:
        trigger = TriggerLogic::CheckpointTrigger;
        break;
    default:
        return true;
    }
    WiredTrigger wired{trigger,
                       column,
                       row,
                       object.X(),
                       object.Y(),
                       object.Damage(),
                       object.CoveredTile(),
                       static_cast<std::uint32_t>(wiring.values.size()),
                       0,
                       0};
    // A checkpoint trigger's list of plates is its first 15 values.
    const std::size_t listed =
        trigger == TriggerLogic::CheckpointTrigger ? CheckpointListLength : wwd::RectangleValueCount;
    // Names are all the distinct nonzero values, while the list is the part of them met before it
    // ends. Values 5, 5, 7, 0, 9 store 5, 7, 9, with a nameCount of 3 and a listCount of 2.
    bool listEnded = false;
    for (std::size_t i = 0; i < wwd::RectangleValueCount; ++i) {
        const std::int32_t value = object.RectangleValue(i);
        // Once ended, the list stays ended, though the loop goes on to gather names. The last test
        // matters only to checkpoint triggers, as for the others `i` never reaches `listed`.
        listEnded = listEnded || value == 0 || i == listed;
        // Found afresh on each turn, since a push_back may move the pool and leave an older
        // iterator invalid.
        const auto named = wiring.values.begin() + wired.namesStart;
        // The search starts at this trigger's own names, so equal values of other objects do not
        // count. Without it, Finish would place the trigger twice in one switch group.
        if (value != 0 && std::find(named, wiring.values.end(), value) == wiring.values.end()) {
            wiring.values.push_back(value);
            ++wired.nameCount;
        }
        // The names met before the list ends are its own, in their order.
        wired.listCount = listEnded ? wired.listCount : wired.nameCount;
    }
    wiring.triggers.push_back(wired);
    return true;
}

// Settles one switch from the tile it stands on, or from what a cover or rock there keeps. It
// relies on the cover and rock groups, so Finish calls it only once both are built.
void WiringGatherer::ResolveSwitch(const CMap& map, const TileAttributes& terrain, WiredSwitch& wired) const
{
    const std::optional<std::uint32_t> value = map.TileAt(wired.column, wired.row);
    if (!value) {
        return;
    }
    TileKind kind = terrain.KindOf(*value);
    // A rock is looked up by the switch's target tile, a cover by the switch's ID.
    if (IsCoverKind(kind) || kind == TileKind::GiantRock) {
        const KeptTile kept = kind == TileKind::GiantRock
                                  ? wiring.RockKept(wired.targetColumn, wired.targetRow)
                                  : wiring.CoverKept(wired.id);
        if (kept.is == KeptTile::Is::Unsettled) {
            wired.tile = SwitchTile::Unsettled;
            return;
        }
        // No cover found and a cover that keeps 0 end alike, since neither gives a tile to look
        // up.
        if (kept.is == KeptTile::Is::None || kept.value == 0) {
            wired.tile = SwitchTile::BadCover;
            return;
        }
        // Only one layer is lifted: if the kept tile is itself a cover or a rock, SwitchKindOf
        // finds no switch and the result is UnknownTile.
        kind = terrain.KindOf(static_cast<std::uint32_t>(kept.value));
    }
    const std::optional<SwitchKind> switchKind = SwitchKindOf(kind);
    if (!switchKind) {
        wired.tile = SwitchTile::UnknownTile;
        return;
    }
    wired.tile = SwitchTile::Switch;
    wired.type = switchKind->type;
    wired.pressed = switchKind->pressed;
}

// Runs once every object has been taken: it groups covers and rocks by tile, settles the switches
// with them, groups the switches by ID, and last gives each group its triggers. Each step reads
// what the one before it built.
void WiringGatherer::Finish(const CMap& map, const TileAttributes& terrain)
{
    std::vector<std::int64_t> ids;
    ids.reserve(wiring.covers.size());
    for (const WiredCover& cover : wiring.covers) {
        ids.push_back(TileId(cover.column, cover.row));
    }
    wiring.coverTiles.Build(ids, width, height);
    wiring.coverGroupKept.assign(wiring.coverTiles.GroupCount(), {});
    // `ids` runs parallel to the covers, so the same index serves both. Covers on one tile share a
    // group, where Meet joins their values.
    for (std::size_t cover = 0; cover < wiring.covers.size(); ++cover) {
        Meet(wiring.coverGroupKept[wiring.coverTiles.GroupOf(ids[cover])], wiring.covers[cover].kept);
    }

    ids.clear();
    for (const WiredRock& rock : wiring.rocks) {
        ids.push_back(TileId(rock.column, rock.row));
    }
    wiring.rockTiles.Build(ids, width, height);
    wiring.rockGroupKept.assign(wiring.rockTiles.GroupCount(), {});
    for (std::size_t rock = 0; rock < wiring.rocks.size(); ++rock) {
        auto& kept = wiring.rockGroupKept[wiring.rockTiles.GroupOf(ids[rock])];
        for (std::size_t cell = 0; cell < RockCellCount; ++cell) {
            Meet(kept[cell], wiring.rocks[rock].kept[cell]);
        }
    }

    wiring.typed = terrain.readable;
    ids.clear();
    for (WiredSwitch& wired : wiring.switches) {
        if (wiring.typed) {
            ResolveSwitch(map, terrain, wired);
        }
        // IDs are gathered even when no types can be read, so that triggers are still tied to
        // their switches.
        ids.push_back(wired.id);
    }
    wiring.switchIds.Build(ids, width, height);
    const std::uint32_t groups = wiring.switchIds.GroupCount();
    wiring.groupMasks.assign(groups, 0);
    for (const WiredSwitch& wired : wiring.switches) {
        // The bits of all switches with one ID are joined: a multi switch and a checkpoint plate
        // that share ID 5 leave both type bits set, and a list of either type may then name 5.
        std::uint16_t& mask = wiring.groupMasks[wiring.switchIds.GroupOf(wired.id)];
        mask |= wired.tile == SwitchTile::Switch      ? TypeBit(wired.type)
                : wired.tile == SwitchTile::Unsettled ? AnyTypeBit
                                                      : 0;
        mask |= wired.Found() ? FoundBit : 0;
    }

    // The triggers of each group: counted, then placed, each group in the map's order.
    wiring.groupTriggerStarts.assign(std::size_t{groups} + 1, 0);
    // Each count goes one place past its group, so that the running sum turns it into a start.
    // Counts of 2, 0 and 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (const WiredTrigger& trigger : wiring.triggers) {
        for (const std::int32_t name : wiring.Names(trigger)) {
            const std::uint32_t group = wiring.switchIds.GroupOf(name);
            if (group != IdIndex::NoGroup) {
                ++wiring.groupTriggerStarts[group + 1];
            }
        }
    }
    for (std::size_t group = 1; group < wiring.groupTriggerStarts.size(); ++group) {
        wiring.groupTriggerStarts[group] += wiring.groupTriggerStarts[group - 1];
    }
    // The last sum is the number of all entries. The extra place makes back() valid even when
    // there are no groups.
    wiring.groupTriggers.resize(wiring.groupTriggerStarts.back());
    // A copy moves forward as entries are placed, because the starts themselves must remain to
    // mark each group's range; the total at the end is no group's start and is left out.
    std::vector<std::uint32_t> next(wiring.groupTriggerStarts.begin(), wiring.groupTriggerStarts.end() - 1);
    for (std::size_t trigger = 0; trigger < wiring.triggers.size(); ++trigger) {
        for (const std::int32_t name : wiring.Names(wiring.triggers[trigger])) {
            const std::uint32_t group = wiring.switchIds.GroupOf(name);
            // This must pass over the same names as the counting loop did, or a group would run
            // into the next one's range.
            if (group != IdIndex::NoGroup) {
                wiring.groupTriggers[next[group]++] = static_cast<std::uint32_t>(trigger);
            }
        }
    }
}
