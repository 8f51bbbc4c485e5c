// Where the level's machinery stops the game or does nothing, by the game's rules.

#include "stats/machinery_findings.h"

#include <algorithm>

#include "map/cmap.h"

namespace {

// The brick tiles, the only tile values on which the game accepts a Brickz object.
constexpr std::uint32_t FirstBrickTile = 303;
// Both bounds belong to the range: 303 and 329 pass, 302 and 330 do not. The text of the BadBrickz
// finding in Run spells out the same two numbers, so change them together.
constexpr std::uint32_t LastBrickTile = 329;

// Giant rocks are left out here because CheckTrigger asks RockKept, by position, for the tile a
// rock hides, while for these kinds it asks CoverKept, by tile ID.
bool IsCoverKind(TileKind kind)
{
    return kind == TileKind::GauntletRock || kind == TileKind::CoveredPowerup ||
           kind == TileKind::RevealedPowerup;
}

bool IsToggleBridge(TileKind kind)
{
    // The comparison leans on the order of the enumerators: whatever TileKind declares between
    // these two counts as a toggle bridge, so a new kind placed among them joins the set without a
    // change here.
    return kind >= TileKind::ToggleWaterBridgeDown && kind <= TileKind::ToggleDeathBridgeUp;
}

// The attributes whose tiles a trigger changes: the arrows it reverses, the pyramids and the
// bridges.
bool TriggerChanges(std::uint32_t attribute)
{
    // Both ranges include their ends, so 0x12 passes and 0x13 does not. The test takes the raw
    // attribute from AttributeOf, not a TileKind.
    return (attribute >= 0x0F && attribute <= 0x12) || (attribute >= 0x5D && attribute <= 0x74);
}

// The switch tiles that the game looks a switch up for: as a Grunt steps on them, or, for the
// pressed kinds that it releases, as it steps off.
bool IsLookedUp(TileKind kind)
{
    // CheckSwitchTile dereferences SwitchKindOf for whatever passes here, so a kind may be listed
    // only if SwitchKindOf knows it.
    switch (kind) {
    case TileKind::SwitchA:
    case TileKind::SwitchB:
    case TileKind::MultiSwitch:
    case TileKind::SwitchC:
    case TileKind::UpDownSwitch:
    case TileKind::SecretSwitch:
    case TileKind::TimeSwitch:
    case TileKind::CheckpointSwitch:
    case TileKind::SwitchAPressed:
    case TileKind::SwitchBPressed:
    case TileKind::MultiSwitchPressed:
    case TileKind::TimeSwitchPressed:
    case TileKind::CheckpointSwitchPressed:
        return true;
    default:
        return false;
    }
}

// The kinds of switch that any switch of the tile's ID serves.
bool AnySwitchServes(SwitchType type)
{
    // For these three types CheckSwitchTile asks no more than that some switch has the tile's ID;
    // for the others the group's type bits must match as well.
    return type == SwitchType::Toggle || type == SwitchType::Hold || type == SwitchType::OnceOnly;
}

// These two masks are tested against the mask of a whole group of switches sharing an ID, so one
// group can match both. AnyTypeBit stands in AtOnceBits alone: a group with just that bit counts
// as running its triggers at once, whatever their Damage.
constexpr std::uint16_t TimedBits = TypeBit(SwitchType::Time) | TypeBit(SwitchType::Secret);
constexpr std::uint16_t AtOnceBits =
    TypeBit(SwitchType::Toggle) | TypeBit(SwitchType::Hold) | TypeBit(SwitchType::OnceOnly) |
    TypeBit(SwitchType::Multi) | TypeBit(SwitchType::UpDown) | TypeBit(SwitchType::Checkpoint) | AnyTypeBit;

// Holds the rules to one map; each rule adds the places it finds.
class MachineryCheck {
public:
    // Keeps references to all four arguments, so they must outlive the object; FindMachinery uses
    // it as a temporary within one call.
    MachineryCheck(const CMap& map, const TileAttributes& terrain, const SwitchWiring& wiring,
                   FindingPlaces& facts)
        : map(map), terrain(terrain), wiring(wiring), facts(facts)
    {
    }

    void Run()
    {
        // Must come before the switches are checked: CheckTypedSwitch indexes groupSwitchTriggers
        // by group, and that vector is empty until CountTriggers has filled it.
        if (wiring.typed) {
            CountTriggers();
        }
        for (const WiredSwitch& wired : wiring.switches) {
            CheckSwitch(wired);
        }
        for (const WiredTrigger& trigger : wiring.triggers) {
            CheckTrigger(trigger);
        }
        for (const WiredBricks& bricks : wiring.bricks) {
            // A Brickz object at a position for which the map has no tile value is passed over
            // without a finding.
            const std::optional<std::uint32_t> value = map.TileAt(bricks.column, bricks.row);
            if (value && (*value < FirstBrickTile || *value > LastBrickTile)) {
                Add(FindingKind::BadBrickz, [&] {
                    FindingPlace place =
                        PlaceAt(bricks.column, bricks.row, bricks.x, bricks.y, "Bad brickz at: ");
                    place.text =
                        "The Brickz object at " + Where(bricks.column, bricks.row) +
                        " stands on tile value " + std::to_string(*value) +
                        ", which is no brick tile (303 to 329), so the game does not load the level.";
                    return place;
                });
            }
        }
        if (wiring.typed) {
            CheckSwitchTiles();
        }
    }

private:
    // Hands over a callable that builds the place, not the place itself. The callables capture
    // locals of the calling method by reference, so they must not be kept after the call returns.
    template <typename Make> void Add(FindingKind kind, Make make) { facts[kind].Add(make); }

    TileKind PlaneKind(std::uint32_t column, std::uint32_t row) const
    {
        // A position without a tile gives NoTile, so callers can compare kinds without first
        // testing whether there is a value.
        const std::optional<std::uint32_t> value = map.TileAt(column, row);
        return value ? terrain.KindOf(*value) : TileKind::NoTile;
    }

    // How many triggers of each group a press runs: a time switch runs those on toggle-bridge
    // tiles too, which run by themselves for every other switch.
    void CountTriggers()
    {
        // Indexed like wiring.triggers, since TriggersOf gives indices into that list. Each
        // trigger's tile is looked up once here, before the loop over the groups.
        onToggleBridge.resize(wiring.triggers.size());
        for (std::size_t t = 0; t < wiring.triggers.size(); ++t) {
            onToggleBridge[t] = IsToggleBridge(PlaneKind(wiring.triggers[t].column, wiring.triggers[t].row));
        }
        groupSwitchTriggers.assign(wiring.switchIds.GroupCount(), 0);
        for (std::uint32_t group = 0; group < wiring.switchIds.GroupCount(); ++group) {
            for (const std::uint32_t trigger : wiring.TriggersOf(group)) {
                // With three triggers in a group and one of them on a toggle bridge, the count is
                // 2. CheckTypedSwitch uses that 2 for most switch types and the full 3 for a time
                // switch.
                groupSwitchTriggers[group] += onToggleBridge[trigger] ? 0 : 1;
            }
        }
    }

    // Makes two separate judgements, first on the tile under the switch and then on its ID, so one
    // switch can give findings of both sorts.
    void CheckSwitch(const WiredSwitch& wired)
    {
        const std::uint32_t group = wiring.switchIds.GroupOf(wired.id);
        switch (wired.tile) {
        case SwitchTile::UnknownTile:
            Add(FindingKind::SwitchOnUnknownTile, [&] {
                FindingPlace place =
                    PlaceAt(wired.column, wired.row, wired.x, wired.y, "Switch on an unknown tile at: ");
                place.text = "The switch at " + Where(wired.column, wired.row) +
                             " stands on a tile that is no switch, so the game does not load the level.";
                return place;
            });
            break;
        case SwitchTile::BadCover:
            Add(FindingKind::BadSwitch, [&] {
                FindingPlace place = PlaceAt(wired.column, wired.row, wired.x, wired.y, "Bad switch at: ");
                place.text = "The switch at " + Where(wired.column, wired.row) +
                             " lies under a covered powerup or giant rock that is missing or keeps no tile "
                             "for it, so the game does not load the level.";
                return place;
            });
            break;
        case SwitchTile::Switch:
            CheckTypedSwitch(wired, group);
            break;
        // Nothing is reported about the tile in these two states, but the ID check below still
        // runs.
        case SwitchTile::Unread:
        case SwitchTile::Unsettled:
            break;
        }
        if (!wired.Found()) {
            // The tile may still be served by another switch that carries this tile's ID. If the
            // group of that ID has FoundBit in its mask, nothing is reported. NoGroup is tested
            // first because the group is used as an index.
            const std::uint32_t own = wiring.switchIds.GroupOf(TileId(wired.column, wired.row));
            if (own == IdIndex::NoGroup || (wiring.groupMasks[own] & FoundBit) == 0) {
                Add(FindingKind::SwitchIdNotOwnTile, [&] {
                    FindingPlace place = PlaceAt(wired.column, wired.row);
                    place.id = wired.id;
                    place.text = "The switch at " + Where(wired.column, wired.row) + " has the ID " +
                                 std::to_string(wired.id) + ", not its own tile's " +
                                 std::to_string(TileId(wired.column, wired.row)) +
                                 ", so a Grunt on its tile never presses it.";
                    return place;
                });
            }
        }
    }

    // Reached only for a switch whose tile state is SwitchTile::Switch. The group must be a real
    // one, for it indexes groupSwitchTriggers without a test for NoGroup. The rules do not exclude
    // one another, so one switch can give several findings.
    void CheckTypedSwitch(const WiredSwitch& wired, std::uint32_t group)
    {
        const std::string_view type = SwitchTypeName(wired.type);
        if (wired.type == SwitchType::UpDown && wired.firstValue == 0) {
            Add(FindingKind::BadUpDownSwitch, [&] {
                FindingPlace place =
                    PlaceAt(wired.column, wired.row, wired.x, wired.y, "Bad up-down switch at: ");
                place.text = "The up-down switch at " + Where(wired.column, wired.row) +
                             " lists no partner in its first rectangle value, so the game does not load the "
                             "level.";
                return place;
            });
        }
        const std::size_t triggers = wiring.TriggersOf(group).size();
        // If both triggers of a group lie on toggle bridges, run is 2 for a time switch and 0 for
        // any other type, and the 0 leads to the finding below.
        const std::size_t run = wired.type == SwitchType::Time ? triggers : groupSwitchTriggers[group];
        if (wired.Found() && run == 0) {
            Add(FindingKind::NoTriggerLogic, [&] {
                FindingPlace place = PlaceAt(wired.column, wired.row);
                // A multi switch and a checkpoint plate end the game without a message.
                if (wired.type != SwitchType::Multi && wired.type != SwitchType::Checkpoint) {
                    // The position comes from the tile at 32 units per tile, so column 10 gives x
                    // 320; the switch object's own x and y are not used.
                    place = PlaceAt(wired.column, wired.row, wired.column * 32, wired.row * 32,
                                    "No trigger logic found for switch at: ");
                }
                // Set after the branch above, which may replace the whole place and would drop an
                // ID stored earlier.
                place.id = wired.id;
                place.text = "Pressing the " + std::string(type) + " switch at " +
                             Where(wired.column, wired.row) + " ends the game: no trigger names its ID " +
                             std::to_string(wired.id) + ".";
                return place;
            });
        }
        if (wired.type != SwitchType::UpDown) {
            return;
        }
        const std::span<const std::int32_t> partners = wiring.Partners(wired);
        for (std::size_t p = 0; p < partners.size(); ++p) {
            const std::int32_t partner = partners[p];
            // Skips a value that already stands earlier in the list, so a missing partner is
            // reported once per switch. With partners 7, 9, 7 the third is found at index 0 and
            // passed over.
            if (std::find(partners.begin(), partners.begin() + static_cast<std::ptrdiff_t>(p), partner) !=
                partners.begin() + static_cast<std::ptrdiff_t>(p)) {
                continue;
            }
            const std::uint32_t partnerGroup = wiring.switchIds.GroupOf(partner);
            // NoGroup is ruled out before the mask is read, since it is no index. A group with
            // AnyTypeBit is accepted as a partner too, so it gives no finding.
            const bool upDown =
                partnerGroup != IdIndex::NoGroup &&
                (wiring.groupMasks[partnerGroup] & (TypeBit(SwitchType::UpDown) | AnyTypeBit)) != 0;
            if (!upDown) {
                Add(FindingKind::UpDownPartnerMissing, [&] {
                    FindingPlace place = PlaceAt(wired.column, wired.row);
                    place.id = partner;
                    place.text = "Pressing the up-down switch at " + Where(wired.column, wired.row) +
                                 " after a partner has raised it ends the game: it lists " +
                                 std::to_string(partner) + ", and no up-down switch has that ID.";
                    return place;
                });
            }
        }
    }

    // Gathers what the named switches do to the trigger, then applies the rules in turn. The
    // secret-trigger rule comes before the return for untyped wiring because it needs no tile
    // kinds.
    void CheckTrigger(const WiredTrigger& trigger)
    {
        bool namesSwitch = false;
        bool byTimed = false;
        bool atOnce = false;
        for (const std::int32_t name : wiring.Names(trigger)) {
            const std::uint32_t group = wiring.switchIds.GroupOf(name);
            if (group != IdIndex::NoGroup) {
                namesSwitch = true;
                // The flags add up over all the names. A trigger of Damage 0 named by a time
                // switch alone has byTimed but not atOnce and does not count as run; a toggle
                // switch among its names sets atOnce, and then it does.
                byTimed = byTimed || (wiring.groupMasks[group] & TimedBits) != 0;
                atOnce = atOnce || (wiring.groupMasks[group] & AtOnceBits) != 0;
            }
        }
        // A time or secret switch runs a trigger of Damage 0 too, but it never changes its tile.
        const bool runs = wiring.typed ? atOnce || (byTimed && trigger.damage != 0) : namesSwitch;
        const auto where = [&trigger] { return Where(trigger.column, trigger.row); };
        if (trigger.logic == TriggerLogic::TileSecretTrigger && trigger.smarts == 0 && runs) {
            Add(FindingKind::SecretTriggerWithoutTile, [&] {
                FindingPlace place = PlaceAt(trigger.column, trigger.row);
                place.x = trigger.x;
                place.y = trigger.y;
                place.message = "Unable to continue the game.";
                place.text = "The secret trigger at " + where() +
                             " ends the game when a switch runs it: its Smarts keeps no tile to swap in.";
                return place;
            });
        }
        // The rules below need tile kinds, which untyped wiring lacks, and none of them is applied
        // to checkpoint triggers.
        if (!wiring.typed || trigger.logic == TriggerLogic::CheckpointTrigger) {
            return;
        }
        const TileKind planeKind = PlaneKind(trigger.column, trigger.row);
        const bool covered = IsCoverKind(planeKind) || planeKind == TileKind::GiantRock;
        const KeptTile kept = !covered ? KeptTile{}
                              : planeKind == TileKind::GiantRock
                                  ? wiring.RockKept(trigger.column, trigger.row)
                                  : wiring.CoverKept(TileId(trigger.column, trigger.row));
        const bool tileTrigger = trigger.logic == TriggerLogic::TileTrigger;
        // A revealed powerup counts as covered for the lookup above but is exempt from this rule.
        // A kept tile that is neither None nor One gives no finding, and One with value 0 is
        // treated like None.
        if (tileTrigger && covered && planeKind != TileKind::RevealedPowerup &&
            (kept.is == KeptTile::Is::None || (kept.is == KeptTile::Is::One && kept.value == 0))) {
            Add(FindingKind::BadTrigger, [&] {
                FindingPlace place =
                    PlaceAt(trigger.column, trigger.row, trigger.x, trigger.y, "Bad trigger at: ");
                place.text =
                    "The trigger at " + where() +
                    " lies on a covered tile whose covered powerup or giant rock is missing or keeps no "
                    "tile, so the game does not load the level.";
                return place;
            });
        }
        // A trigger on a toggle bridge runs by itself, so it needs no switch among its values.
        if (!namesSwitch && !IsToggleBridge(planeKind)) {
            Add(FindingKind::TriggerNamesNoSwitch, [&] {
                FindingPlace place = PlaceAt(trigger.column, trigger.row);
                place.text = "The trigger at " + where() +
                             " never changes its tile: none of its rectangle values is the ID of a switch.";
                return place;
            });
        }
        if (trigger.damage == 0 && byTimed) {
            Add(FindingKind::TriggerNeverFires, [&] {
                FindingPlace place = PlaceAt(trigger.column, trigger.row);
                place.text = "The trigger at " + where() +
                             " never changes its tile: a time or secret switch runs it, and its Damage is 0.";
                return place;
            });
        }
        if (!tileTrigger || !runs) {
            return;
        }
        std::optional<std::uint32_t> value = map.TileAt(trigger.column, trigger.row);
        // Under a cover or rock it is the kept tile that counts, not the one on the plane. A
        // single kept value of 305 is judged as tile 305; anything but one nonzero value leaves no
        // value and so no finding.
        if (covered) {
            value = kept.is == KeptTile::Is::One && kept.value != 0
                        ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(kept.value))
                        : std::nullopt;
        }
        const std::optional<std::uint32_t> attribute =
            value ? terrain.AttributeOf(*value) : std::optional<std::uint32_t>();
        // An attribute exists only where there is a value, which is why the callable below may
        // dereference value.
        if (attribute && !TriggerChanges(*attribute)) {
            Add(FindingKind::TriggerTileUnchangeable, [&] {
                FindingPlace place = PlaceAt(trigger.column, trigger.row);
                place.text = "When a switch runs the trigger at " + where() +
                             ", nothing changes, for a trigger cannot change a tile of the kind \"" +
                             std::string(TileKindName(terrain.KindOf(*value))) +
                             "\", and the switch runs no more of its triggers in that press.";
                return place;
            });
        }
    }

    // A switch tile that a Grunt can step on, on the plane or uncovered: a switch of its kind
    // must have its ID.
    void CheckSwitchTile(std::uint32_t column, std::uint32_t row, TileKind kind)
    {
        if (!IsLookedUp(kind)) {
            return;
        }
        const SwitchType type = SwitchKindOf(kind)->type;
        const std::int64_t id = TileId(column, row);
        const std::uint32_t group = wiring.switchIds.GroupOf(id);
        // For a toggle, hold or once-only tile the group's existence is enough. A multi switch
        // tile also needs the Multi bit or AnyTypeBit in the mask, so a lone toggle switch with
        // the tile's ID does not serve it.
        const bool served =
            group != IdIndex::NoGroup &&
            (AnySwitchServes(type) || (wiring.groupMasks[group] & (TypeBit(type) | AnyTypeBit)) != 0);
        if (served) {
            return;
        }
        Add(FindingKind::NoSwitchLogic, [&] {
            FindingPlace place =
                PlaceAt(column, row, column * 32, row * 32, "No switch logic found for switch at: ");
            place.id = id;
            // Worded to match the rule above: where any switch would serve, the text says "no
            // switch", otherwise it names the type needed.
            const std::string switchName =
                AnySwitchServes(type) ? std::string("switch") : std::string(SwitchTypeName(type)) + " switch";
            place.text = "A Grunt who steps on the " + std::string(SwitchTypeName(type)) +
                         " switch tile at " + Where(column, row) + " ends the game: no " + switchName +
                         " has its ID " + std::to_string(id) + ".";
            return place;
        });
    }

    // Goes over the plane's own tiles first, then those kept under covers, then those kept under
    // rocks. The hidden ones need their own passes because the plane holds the cover's or rock's
    // tile value there.
    void CheckSwitchTiles()
    {
        // Clamped before the cast: a width of -1 would otherwise become 4294967295 and let every
        // column through the bounds test below.
        const auto width = static_cast<std::uint32_t>(std::max(map.mainWidth, 0));
        const auto height = static_cast<std::uint32_t>(std::max(map.mainHeight, 0));
        map.ForEachMainTile([this](std::uint32_t column, std::uint32_t row, std::uint32_t value) {
            CheckSwitchTile(column, row, terrain.KindOf(value));
        });
        for (std::uint32_t group = 0; group < wiring.coverTiles.GroupCount(); ++group) {
            // Covers on the same tile share a group, so the first member is enough to give the
            // position, and the tile is checked once. The group's index also picks its entry in
            // coverGroupKept.
            const WiredCover& cover = wiring.covers[wiring.coverTiles.Members(group).front()];
            const KeptTile& kept = wiring.coverGroupKept[group];
            // Where the plane shows no cover kind, the cover is passed over; the first pass has
            // already judged the tile that stands there.
            if (IsCoverKind(PlaneKind(cover.column, cover.row)) && kept.is == KeptTile::Is::One &&
                kept.value != 0) {
                CheckSwitchTile(cover.column, cover.row,
                                terrain.KindOf(static_cast<std::uint32_t>(kept.value)));
            }
        }
        for (const WiredRock& rock : wiring.rocks) {
            for (const RockCell& cell : RockCells) {
                // Signed 64-bit arithmetic keeps a cell left of or above the map negative: column
                // 0 with an offset of -1 gives -1, which the bounds test rejects, instead of
                // wrapping to a large unsigned number.
                const std::int64_t column = std::int64_t{rock.column} + cell.columnOffset;
                const std::int64_t row = std::int64_t{rock.row} + cell.rowOffset;
                // The bounds come first so that the casts for PlaneKind see values in range. A
                // cell whose plane tile is no longer giant rock is skipped.
                if (column < 0 || row < 0 || column >= width || row >= height ||
                    PlaneKind(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)) !=
                        TileKind::GiantRock) {
                    continue;
                }
                const KeptTile kept = wiring.RockKept(column, row);
                if (kept.is == KeptTile::Is::One && kept.value != 0) {
                    CheckSwitchTile(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row),
                                    terrain.KindOf(static_cast<std::uint32_t>(kept.value)));
                }
            }
        }
    }

    const CMap& map;
    const TileAttributes& terrain;
    const SwitchWiring& wiring;
    FindingPlaces& facts;
    // Filled by CountTriggers and empty for untyped wiring. This one is indexed by trigger, the
    // next by switch group.
    std::vector<bool> onToggleBridge;
    std::vector<std::size_t> groupSwitchTriggers;
};

} // namespace

void FindMachinery(const CMap& map, const TileAttributes& terrain, const SwitchWiring& wiring,
                   FindingPlaces& facts)
{
    MachineryCheck(map, terrain, wiring, facts).Run();
}
