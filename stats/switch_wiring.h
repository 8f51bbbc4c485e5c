#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "map/large_array.h"
#include "map/object_record.h"
#include "map/tile_attributes.h"
#include "stats/id_index.h"
#include "stats/object_roles.h"
#include "stats/rock_cells.h"

class CMap;

// What a switch is, by the kind of the tile underneath it.
enum class SwitchType : std::uint8_t { Toggle, Hold, OnceOnly, Multi, UpDown, Secret, Time, Checkpoint };
constexpr std::size_t SwitchTypeCount = 8;

// "toggle", "hold", "once-only", "multi", "up-down", "secret", "time" or "checkpoint".
constexpr std::string_view SwitchTypeName(SwitchType type)
{
    constexpr std::array<std::string_view, SwitchTypeCount> names = {
        "toggle", "hold", "once-only", "multi", "up-down", "secret", "time", "checkpoint"};
    return names[static_cast<std::size_t>(type)];
}

// The switch type of a tile kind, and whether that kind starts pressed; none for a kind that is
// no switch.
struct SwitchKind {
    SwitchType type;
    bool pressed;
};
std::optional<SwitchKind> SwitchKindOf(TileKind kind);

// What the game makes of a switch's own tile when the level loads: no table to tell it (Unread),
// a switch, a kind that is no switch, a cover that is missing or keeps no tile (BadCover), or
// covers that disagree, so that the game's own order of them decides (Unsettled).
enum class SwitchTile : std::uint8_t { Unread, Switch, UnknownTile, BadCover, Unsettled };

// A TileTriggerSwitch of the main plane: its ID, tile and pixel, the tile it changes (Speed X and
// Y), its first rectangle value and its up-down partners (the rectangle values before the first
// 0, in `SwitchWiring::values`), and, once the table is read, what its tile makes of it.
struct WiredSwitch {
    std::int32_t id;
    std::uint32_t column;
    std::uint32_t row;
    std::uint32_t x;
    std::uint32_t y;
    std::int32_t targetColumn;
    std::int32_t targetRow;
    std::int32_t firstValue;
    std::uint32_t partnersStart;
    std::uint8_t partnerCount;
    SwitchTile tile = SwitchTile::Unread;
    SwitchType type = SwitchType::Toggle;
    bool pressed = false;

    // Whether a Grunt on its own tile finds it: its ID is that tile's.
    bool Found() const { return id == TileId(column, row); }
};

// The logics of the objects that switches run.
enum class TriggerLogic : std::uint8_t { TileTrigger, TileSecretTrigger, CheckpointTrigger };
constexpr std::string_view TriggerLogicName(TriggerLogic logic)
{
    constexpr std::array<std::string_view, 3> names = {logic::TileTrigger, logic::TileSecretTrigger,
                                                       logic::CheckpointTrigger};
    return names[static_cast<std::size_t>(logic)];
}

// A trigger of the main plane: its logic, tile and pixel, its Damage and Smarts, and the IDs it
// names (its rectangle values that are not 0, each once, in `SwitchWiring::values`), of which the
// first `listCount` are the list that a press reads: those before its first 0 (for a
// CheckpointTrigger, among its first 15 values).
struct WiredTrigger {
    TriggerLogic logic;
    std::uint32_t column;
    std::uint32_t row;
    std::uint32_t x;
    std::uint32_t y;
    std::int32_t damage;
    std::int32_t smarts;
    std::uint32_t namesStart;
    std::uint8_t nameCount;
    std::uint8_t listCount;
};

// A covered powerup: its tile and the tile value it keeps (its Smarts).
struct WiredCover {
    std::uint32_t column;
    std::uint32_t row;
    std::int32_t kept;
};

// A giant rock: its tile and the tile value it keeps under each of its cells, in RockCells' order.
struct WiredRock {
    std::uint32_t column;
    std::uint32_t row;
    std::array<std::int32_t, RockCellCount> kept;
};

// A Brickz object: its tile and pixel.
struct WiredBricks {
    std::uint32_t column;
    std::uint32_t row;
    std::uint32_t x;
    std::uint32_t y;
};

// A tile value kept by a cover, as the game finds it: none, one, or several that disagree.
struct KeptTile {
    enum class Is : std::uint8_t { None, One, Unsettled } is = Is::None;
    std::int32_t value = 0;
};

// Bits of a switch group's mask: one for each type of the switches of the ID, one for a switch
// whose tile is unsettled (it may be of any type), one for a switch found from its own tile.
constexpr std::uint16_t AnyTypeBit = 1u << SwitchTypeCount;
constexpr std::uint16_t FoundBit = 1u << (SwitchTypeCount + 1);
constexpr std::uint16_t TypeBit(SwitchType type)
{
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(type));
}

// How a level's switches, triggers and covers are wired, by the game's rules: the objects of the
// main plane in the map's order (the game leaves out those off the plane), the switches grouped
// by ID and each group's triggers, and the covers found by their tiles.
struct SwitchWiring {
    LargeVector<WiredSwitch> switches;
    LargeVector<WiredTrigger> triggers;
    LargeVector<WiredCover> covers;
    LargeVector<WiredRock> rocks;
    LargeVector<WiredBricks> bricks;
    // The triggers' names and the switches' partners.
    LargeVector<std::int32_t> values;
    IdIndex switchIds;
    IdIndex coverTiles;
    IdIndex rockTiles;
    // What the covers of each cover group keep, and each rock group under each cell.
    std::vector<KeptTile> coverGroupKept;
    std::vector<std::array<KeptTile, RockCellCount>> rockGroupKept;
    // For each switch group: its mask, and the triggers that name its ID, in the map's order.
    std::vector<std::uint16_t> groupMasks;
    std::vector<std::uint32_t> groupTriggerStarts;
    LargeVector<std::uint32_t> groupTriggers;
    // Whether the map's table was read, so that the switches' tiles are known.
    bool typed = false;

    std::span<const std::int32_t> Names(const WiredTrigger& trigger) const
    {
        return {values.data() + trigger.namesStart, trigger.nameCount};
    }
    std::span<const std::int32_t> List(const WiredTrigger& trigger) const
    {
        return {values.data() + trigger.namesStart, trigger.listCount};
    }
    std::span<const std::int32_t> Partners(const WiredSwitch& wired) const
    {
        return {values.data() + wired.partnersStart, wired.partnerCount};
    }
    std::span<const std::uint32_t> TriggersOf(std::uint32_t group) const
    {
        return {groupTriggers.data() + groupTriggerStarts[group],
                groupTriggers.data() + groupTriggerStarts[group + 1]};
    }
    // The tile value that the covered powerups of the tile with this ID keep.
    KeptTile CoverKept(std::int64_t id) const;
    // The tile value that the giant rocks within one tile of `column`, `row` keep for it.
    KeptTile RockKept(std::int64_t column, std::int64_t row) const;
};

// Gathers the wiring in the pass that reads the objects, and works it out once they are all in.
class WiringGatherer {
public:
    explicit WiringGatherer(SwitchWiring& wiring) : wiring(wiring) {}
    // The main plane's size and the number of objects, known before the first object comes.
    void Begin(std::int32_t width, std::int32_t height, std::size_t count);
    // Takes the object as what the listings and the level's rules make of it; answers whether it
    // stands on the plane (the game leaves out those that do not).
    bool Take(const ObjectRecord& object, Logic logic, LevelLogic levelLogic);
    // Groups the switches and the covers, and, with a table that could be read, gives each
    // switch what its tile makes of it.
    void Finish(const CMap& map, const TileAttributes& terrain);

private:
    void ResolveSwitch(const CMap& map, const TileAttributes& terrain, WiredSwitch& wired) const;
    SwitchWiring& wiring;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
