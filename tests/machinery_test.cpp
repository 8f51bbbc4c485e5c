/*
 * Builds small levels in memory, has GatherMapData examine them and compares the findings with the
 * expected ones. Document turns a Level into the bytes of a map, Gather loads those into a freshly
 * reset theMap, and FoundIn reduces each finding to its code and tiles. The tables of cases start
 * from a level without findings and alter it, so that a finding can be traced to the alteration.
 * Other tests look at the messages, the JSON, CSV and check lines, the caps on long lists, and
 * planes without tiles.
 */
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/check_form.h"
#include "bench/colliding_tiles.h"
#include "map/cmap.h"
#include "stats/level_area.h"
#include "stats/map_data.h"
#include "test_support.h"

using namespace testing_support;
using Json = nlohmann::json;
using wwdwriter::Object;

namespace {

// The tile values of the test maps, each the index of its record in the table below.
enum Tile : std::int32_t {
    // The values run on without gaps from 0 to Plate, 15, because each is a position in
    // Attributes. A new kind has to be added at the same place in both, before Brick.
    Clear,
    Toggle,
    Hold,
    Time,
    Secret,
    UpDown,
    Covered,
    Rock,
    Pyramid,
    ToggleBridge,
    Multi,
    Gauntlet,
    Solid,
    TogglePressed,
    Water,
    Plate,
    // The first of the brick tiles, the only values on which the game accepts a Brickz.
    Brick = 303,
};
// The table's records: one a tile above, and clear ground up to the brick tile.
const std::vector<std::uint32_t> Attributes = [] {
    // The order is that of the enum: the eleventh value, for instance, belongs to Multi, which is
    // 10.
    std::vector<std::uint32_t> attributes = {0x00, 0x33, 0x35, 0x3F, 0x3D, 0x3B, 0x22, 0x21,
                                             0x5F, 0x71, 0x37, 0x1E, 0x01, 0x34, 0x0A, 0x41};
    // The table ends exactly at the brick tile with 304 records, so Brick + 1 is the first value
    // past it; a case below depends on that.
    attributes.resize(Brick + 1, 0x00);
    attributes[Brick] = 0x97;
    return attributes;
}();

constexpr std::int32_t Width = 10;
constexpr std::int32_t Height = 10;

std::uint32_t Px(std::uint32_t tile)
{
    // The middle of the tile: tile 3 gives 3 * 32 + 16 = 112 and tile 4 gives 144, the numbers
    // seen in the expected messages.
    return tile * 32 + 16;
}

std::int32_t Id(std::uint32_t column, std::uint32_t row)
{
    // The ID that belongs to a tile: (1,1) gives 257 and (3,3) gives 771. It is unique only while
    // rows stay below 256.
    return static_cast<std::int32_t>(256 * column + row);
}

// A switch that is in order by itself: its ID is the one of its own tile and its target is that
// tile too. Cases that want a wrong ID overwrite `id` afterwards. The partners fill nearbyTiles
// from its first element without gaps.
Object Switch(std::uint32_t column, std::uint32_t row, std::vector<std::int32_t> partners = {})
{
    Object object = MakeObject("TileTriggerSwitch", "LEVEL_SWITCH", Px(column), Px(row));
    object.id = wwdwriter::CowId(object);
    object.targetTileX = static_cast<std::int32_t>(column);
    object.targetTileY = static_cast<std::int32_t>(row);
    for (std::size_t i = 0; i < partners.size(); ++i) {
        object.nearbyTiles[i] = partners[i];
    }
    return object;
}

// A trigger that keeps a pyramid and has a Damage other than 0, so that neither
// secret-trigger-without-tile nor trigger-never-fires applies until a case clears the field.
Object Trigger(std::uint32_t column, std::uint32_t row, std::vector<std::int32_t> names,
               const char* logic = "TileTrigger")
{
    Object object = MakeObject(logic, "LEVEL_TRIGGER", Px(column), Px(row));
    object.megaphoneItem = 100;
    object.damage = 1000;
    object.coveredTile = Pyramid;
    // The names spread over all 24 values, a 0 between them.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Every second value is used: name 0 goes to nearbyTiles[0], name 1 to nearbyTiles[2] and
        // name 6 to laterRectangles[0]. Twelve names fit; a thirteenth would wrap round and
        // replace the first. Where a list is read only up to its first 0, a case has to write
        // nearbyTiles itself.
        const std::size_t at = (2 * i) % 24;
        (at < 12 ? object.nearbyTiles[at] : object.laterRectangles[at - 12]) = names[i];
    }
    return object;
}

Object Cover(std::uint32_t column, std::uint32_t row, std::int32_t kept)
{
    Object object = MakeObject("CoveredPowerup", "LEVEL_COVER", Px(column), Px(row));
    // A `kept` of 0, the same value as Clear, stands for a cover that keeps no tile.
    object.coveredTile = kept;
    return object;
}

// A giant rock whose cell at `column` + columnOffset, `row` + rowOffset keeps `kept`.
Object GiantRock(std::uint32_t column, std::uint32_t row, std::size_t element, std::int32_t kept)
{
    Object object = MakeObject("GiantRock", "LEVEL_ROCK", Px(column), Px(row));
    // Element 0 is the cell up and to the left of the rock and element 10 the one down and to the
    // right: for a rock at (5,5) these are (4,4) and (6,6).
    object.nearbyTiles[element] = kept;
    return object;
}

Object Bricks(std::uint32_t column, std::uint32_t row)
{
    return MakeObject("Brickz", "LEVEL_BRICKZ", Px(column), Px(row));
}

Object Bomb()
{
    return MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", Px(9), Px(9));
}

// A level: its tiles other than clear ground, its objects, whether it has its table, and its
// title and tile set.
struct Level {
    // The key is column first, then row, like the other helpers' arguments.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::int32_t> tiles;
    std::vector<Object> objects;
    // Without the table the kinds of the tiles are unknown, and the checks that depend on them
    // report nothing.
    bool table = true;
    std::string title;
    std::string tileSet;
};

std::string Document(const Level& level, bool compressed = false)
{
    std::vector<Object> objects = level.objects;
    // Added to a copy and at the end, so the positions that cases use in `level.objects` are not
    // disturbed.
    objects.push_back(Bomb());
    wwdwriter::Document map = MapWithObjects(objects, Width, Height);
    map.planes[0].tiles.assign(static_cast<std::size_t>(Width * Height), Clear);
    for (const auto& [tile, value] : level.tiles) {
        // Tiles are stored row by row: (4,1) is element 1 * 10 + 4 = 14. A key outside the 10 by
        // 10 plane would hit another tile or run past the vector.
        map.planes[0].tiles[tile.second * Width + tile.first] = value;
    }
    if (level.table) {
        map.tileAttributes = wwdwriter::UniformTable(Attributes);
    }
    // The flag has to agree with the form returned at the end, since it is written into the header
    // before the body is compressed.
    map.flags = compressed ? 2 : 0;
    std::string logical = wwdwriter::WriteLogical(map);
    // Both texts are written over the finished bytes, each replacing as many as it has, so nothing
    // after them moves. An empty text changes nothing. This has to come before the compression,
    // after which the body's bytes could no longer be patched in place.
    logical.replace(16, level.title.size(), level.title);
    logical.replace(464, level.tileSet.size(), level.tileSet);
    return compressed ? wwdwriter::CompressBody(logical) : logical;
}

MapData Gather(const std::string& document)
{
    // The map is global, so without the reset a level would be loaded on top of the one gathered
    // before it.
    theMap = CMap();
    return GatherMapData(theMap, "Level.WWD",
                         [&document](CMap& map) { return map.LoadFrom("Level.WWD", document); });
}

// Each finding as its code and the tiles of its places, or its count for the others.
using Found = std::vector<std::pair<std::string, std::vector<std::pair<std::uint32_t, std::uint32_t>>>>;

Found FoundIn(const MapData& data)
{
    Found found;
    for (const Finding& finding : data.findings) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
        for (const FindingPlace& place : finding.places) {
            places.emplace_back(place.column, place.row);
        }
        // A finding about the level as a whole, such as no-exit, has no places and gives an empty
        // list here.
        found.emplace_back(std::string(FindingCode(finding.kind)), places);
    }
    return found;
}

// The well-made machinery that the cases change: a toggle switch at (1,1) whose trigger at (2,1)
// raises a pyramid.
Level WellMade()
{
    Level level;
    level.tiles = {{{1, 1}, Toggle}, {{2, 1}, Pyramid}};
    // Cases rely on this order: objects[0] is the switch and objects[1] the trigger, which is also
    // the last, so pop_back removes it.
    level.objects = {Switch(1, 1), Trigger(2, 1, {Id(1, 1)})};
    return level;
}

// A level named by what it holds, and the findings it has with their places' tiles.
struct FoundCase {
    const char* what;
    Level level;
    // Compared as a whole, so the order of the findings counts and an extra finding fails the case
    // just as a missing one does.
    Found found;
};

// Each level, plain and compressed, has just its findings.
void ExpectEachFound(std::span<const FoundCase> cases)
{
    for (const FoundCase& c : cases) {
        for (const bool compressed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (compressed ? ", compressed" : ""));
            const MapData data = Gather(Document(c.level, compressed));
            // Ends this function at the first level that does not load, so the cases after it are
            // not run; a wrong finding only fails its own case.
            ASSERT_FALSE(data.error);
            EXPECT_EQ(FoundIn(data), c.found);
        }
    }
}

// The level `level` becomes once `change` is made to it.
template <typename Change> Level Changed(Level level, Change change)
{
    // The level came by value, so the caller's own is unchanged.
    change(level);
    return level;
}

using MachineryTest = FreshMapTest;

} // namespace

TEST_F(MachineryTest, EachFaultIsFoundWhereItIsAndNowhereElse)
{
    // Makes a new well-made level for each case, so no change carries over to the next one.
    const auto with = [](auto change) { return Changed(WellMade(), change); };
    const FoundCase cases[] = {
        {"the well-made level", WellMade(), {}},
        {"a switch on clear ground",
         with([](Level& l) {
             l.tiles[{1, 1}] = Clear;
         }),
         {{"switch-on-unknown-tile", {{1, 1}}}}},
        {"a switch under a covered powerup that is missing",
         with([](Level& l) {
             l.tiles[{1, 1}] = Covered;
         }),
         {{"bad-switch", {{1, 1}}}}},
        {"a switch under a covered powerup that keeps no tile",
         with([](Level& l) {
             l.tiles[{1, 1}] = Covered;
             // The covered powerup exists this time but keeps 0, which is no better than having
             // none.
             l.objects.push_back(Cover(1, 1, 0));
         }),
         {{"bad-switch", {{1, 1}}}}},
        {"a switch under a covered powerup that keeps a toggle switch",
         with([](Level& l) {
             l.tiles[{1, 1}] = Covered;
             l.objects.push_back(Cover(1, 1, Toggle));
         }),
         {}},
        {"a switch under a giant rock that is missing",
         with([](Level& l) {
             // Two findings for one tile: the switch has nothing to stand on, and the rock tile
             // itself belongs to no giant rock.
             l.tiles[{1, 1}] = Rock;
         }),
         {{"bad-switch", {{1, 1}}}, {"giant-rock-tile-without-rock", {{1, 1}}}}},
        {"a switch under a giant rock that keeps a toggle switch",
         with([](Level& l) {
             l.tiles[{1, 1}] = Rock;
             l.tiles[{2, 2}] = Rock;
             // The rock's cell up and to the left of it.
             l.objects.push_back(GiantRock(2, 2, 0, Toggle));
         }),
         {}},
        {"an up-down switch with no partner",
         with([](Level& l) {
             l.tiles[{1, 1}] = UpDown;
         }),
         {{"bad-up-down-switch", {{1, 1}}}}},
        {"two up-down switches that name each other",
         with([](Level& l) {
             l.tiles[{1, 1}] = UpDown;
             l.tiles[{3, 1}] = UpDown;
             l.objects[0] = Switch(1, 1, {Id(3, 1)});
             l.objects.push_back(Switch(3, 1, {Id(1, 1)}));
             // The trigger of the well-made level names only the switch at (1,1). Without this
             // second one the switch at (3,1) would be reported under no-trigger-logic.
             l.objects.push_back(Trigger(2, 1, {Id(3, 1)}));
         }),
         {}},
        {"an up-down switch that names a partner no up-down switch has",
         with([](Level& l) {
             l.tiles[{1, 1}] = UpDown;
             l.tiles[{3, 1}] = UpDown;
             // 7842 is 256 * 30 + 162, a tile far off the plane, so no switch here has it. The
             // valid partner beside it does not make up for it.
             l.objects[0] = Switch(1, 1, {Id(3, 1), 7842});
             l.objects.push_back(Switch(3, 1, {Id(1, 1)}));
             l.objects.push_back(Trigger(2, 1, {Id(3, 1)}));
         }),
         {{"up-down-partner-missing", {{1, 1}}}}},
        {"a trigger on a covered powerup that is missing",
         with([](Level& l) {
             l.tiles[{2, 1}] = Covered;
         }),
         {{"bad-trigger", {{2, 1}}}}},
        {"a trigger on a gauntlet rock over a pyramid",
         with([](Level& l) {
             l.tiles[{2, 1}] = Gauntlet;
             // A gauntlet rock keeps its tile in the same kind of object as a covered powerup, and
             // the trigger is judged by that kept pyramid.
             l.objects.push_back(Cover(2, 1, Pyramid));
         }),
         {}},
        {"a Brickz on clear ground",
         with([](Level& l) { l.objects.push_back(Bricks(5, 5)); }),
         {{"bad-brickz", {{5, 5}}}}},
        {"a Brickz on a brick tile",
         with([](Level& l) {
             l.tiles[{5, 5}] = Brick;
             l.objects.push_back(Bricks(5, 5));
         }),
         {}},
        {"a switch tile that no switch answers",
         with([](Level& l) {
             l.tiles[{4, 4}] = Toggle;
         }),
         {{"no-switch-logic", {{4, 4}}}}},
        {"a pressed toggle tile that no switch answers",
         with([](Level& l) {
             l.tiles[{4, 4}] = TogglePressed;
         }),
         {{"no-switch-logic", {{4, 4}}}}},
        {"a multi switch tile answered by a toggle switch",
         with([](Level& l) {
             l.tiles[{4, 4}] = Multi;
             l.tiles[{5, 4}] = Toggle;
             Object other = Switch(5, 4);
             // The switch at (5,4) takes the ID 1028, which belongs to (4,4). That leaves its own
             // tile, ID 1284, without an answer, and it does not serve the multi tile either,
             // because it stands on a tile of another kind.
             other.id = Id(4, 4);
             l.objects.push_back(other);
             l.objects.push_back(Trigger(2, 1, {Id(4, 4)}));
         }),
         {{"no-switch-logic", {{4, 4}, {5, 4}}}, {"switch-id-not-own-tile", {{5, 4}}}}},
        {"a toggle switch tile answered by a hold switch of its ID",
         with([](Level& l) {
             l.tiles[{4, 4}] = Toggle;
             l.tiles[{5, 4}] = Hold;
             Object other = Switch(5, 4);
             // The same exchange of IDs as above, but here (4,4) counts as answered: a hold switch
             // will do for a toggle tile. Only the tile at (5,4), whose ID nobody has, is left
             // over.
             other.id = Id(4, 4);
             l.objects.push_back(other);
             // Names the borrowed ID, so that the switch is not also reported as having no
             // trigger.
             l.objects.push_back(Trigger(2, 1, {Id(4, 4)}));
         }),
         {{"no-switch-logic", {{5, 4}}}, {"switch-id-not-own-tile", {{5, 4}}}}},
        {"a switch tile under a covered powerup that no switch answers",
         with([](Level& l) {
             l.tiles[{4, 4}] = Covered;
             l.objects.push_back(Cover(4, 4, Toggle));
         }),
         {{"no-switch-logic", {{4, 4}}}}},
        {"a switch tile under a giant rock that no switch answers",
         with([](Level& l) {
             l.tiles[{4, 4}] = Rock;
             // Element 0 of a rock at (5,5) is the tile (4,4), so a secret switch lies hidden
             // there and has no switch to answer it.
             l.objects.push_back(GiantRock(5, 5, 0, Secret));
         }),
         {{"no-switch-logic", {{4, 4}}}}},
        {"a switch that no trigger names",
         with([](Level& l) { l.objects.pop_back(); }),
         {{"no-trigger-logic", {{1, 1}}}}},
        {"a toggle switch named only by a toggle-bridge trigger",
         with([](Level& l) {
             // A trigger on a toggle bridge does not count for a toggle switch, although it names
             // its ID. For the time switch in the next case it does.
             l.tiles[{2, 1}] = ToggleBridge;
         }),
         {{"no-trigger-logic", {{1, 1}}}}},
        {"a time switch named only by a toggle-bridge trigger",
         with([](Level& l) {
             l.tiles[{1, 1}] = Time;
             l.tiles[{2, 1}] = ToggleBridge;
         }),
         {}},
        {"a secret trigger that keeps no tile",
         with([](Level& l) {
             l.objects[1] = Trigger(2, 1, {Id(1, 1)}, "TileSecretTrigger");
             // Trigger gives every trigger a pyramid to keep, so the kept tile has to be cleared
             // by hand.
             l.objects[1].coveredTile = 0;
         }),
         {{"secret-trigger-without-tile", {{2, 1}}}}},
        {"a secret trigger that keeps a tile",
         with([](Level& l) { l.objects[1] = Trigger(2, 1, {Id(1, 1)}, "TileSecretTrigger"); }),
         {}},
        {"a trigger that names no switch",
         with([](Level& l) { l.objects.push_back(Trigger(3, 3, {9999})); }),
         {{"trigger-names-no-switch", {{3, 3}}}}},
        {"a toggle-bridge trigger that runs without a switch",
         with([](Level& l) {
             l.tiles[{3, 3}] = ToggleBridge;
             // Names nothing at all, and still no trigger-names-no-switch is expected, because a
             // toggle bridge works without a switch.
             l.objects.push_back(Trigger(3, 3, {}));
         }),
         {}},
        {"a trigger of Damage 0 under a time switch",
         with([](Level& l) {
             l.tiles[{1, 1}] = Time;
             // A Damage of 0 is a fault only under some switches: the time switch here and the
             // secret switch in the next case, but not the toggle switch after them.
             l.objects[1].damage = 0;
         }),
         {{"trigger-never-fires", {{2, 1}}}}},
        {"a trigger of Damage 0 under a secret switch",
         with([](Level& l) {
             l.tiles[{1, 1}] = Secret;
             l.objects[1].damage = 0;
         }),
         {{"trigger-never-fires", {{2, 1}}}}},
        {"a trigger of Damage 0 under a toggle switch", with([](Level& l) { l.objects[1].damage = 0; }), {}},
        {"a trigger on a wall",
         with([](Level& l) {
             l.tiles[{2, 1}] = Solid;
         }),
         {{"trigger-tile-unchangeable", {{2, 1}}}}},
        {"a trigger on a wall that never fires",
         with([](Level& l) {
             l.tiles[{1, 1}] = Time;
             l.tiles[{2, 1}] = Solid;
             // Both faults apply, but only the first is reported: a trigger that never fires never
             // gets to change its wall.
             l.objects[1].damage = 0;
         }),
         {{"trigger-never-fires", {{2, 1}}}}},
        {"a switch whose ID is another tile",
         with([](Level& l) {
             l.objects[0].id = Id(7, 7);
             // The trigger is moved to the new ID, 1799, to keep it out of the findings. What
             // remains is the switch with a foreign ID and its tile, whose ID 257 no switch has.
             l.objects[1] = Trigger(2, 1, {Id(7, 7)});
         }),
         {{"no-switch-logic", {{1, 1}}}, {"switch-id-not-own-tile", {{1, 1}}}}},
        {"a second switch on a tile, whose ID is another tile",
         with([](Level& l) {
             Object duplicate = Switch(1, 1);
             // The first switch still answers the tile, and nothing is expected for the second,
             // neither for its foreign ID nor for having no trigger.
             duplicate.id = Id(7, 7);
             l.objects.push_back(duplicate);
         }),
         {}},
        {"no table: only what needs no kinds",
         with([](Level& l) {
             l.table = false;
             l.tiles[{1, 1}] = Clear;
             l.objects.push_back(Bricks(5, 5));
             // Naming no switch is a fault only with a table. The Brickz at (5,5) is found
             // regardless, since it is judged by the tile's value and not by its kind.
             l.objects.push_back(Trigger(3, 3, {9999}));
         }),
         {{"bad-brickz", {{5, 5}}}}},
    };
    ExpectEachFound(cases);
}

TEST_F(MachineryTest, EachPlaceHasItsTileMessageAndSentence)
{
    Level level = WellMade();
    level.tiles[{1, 1}] = UpDown;
    level.tiles[{3, 1}] = UpDown;
    // Covered without a covered powerup to match, which gives the bad-switch finding at (4,4).
    level.tiles[{4, 4}] = Covered;
    level.objects[0] = Switch(1, 1, {Id(3, 1), 7842});
    level.objects.push_back(Switch(3, 1, {Id(1, 1)}));
    level.objects.push_back(Trigger(2, 1, {Id(3, 1)}));
    level.objects.push_back(Switch(4, 4));
    // Names the switch at (4,4) so that bad-switch is its only finding.
    level.objects.push_back(Trigger(4, 5, {Id(4, 4)}));
    std::string line;
    AppendJsonLine(line, Gather(Document(level)));
    const Json findings = Json::parse(line)["findings"];
    // Compares the whole array, so the order, the counts and the absence of further members are
    // all checked. The places differ by finding: bad-switch carries a position in pixels, 4 * 32 +
    // 16 = 144, with a message, and the up-down partner carries the missing ID.
    EXPECT_EQ(
        findings,
        Json::parse(R"([{"finding":"bad-switch","severity":"error","count":1,"places":[)"
                    R"({"column":4,"row":4,"x":144,"y":144,"message":"Bad switch at: x=144, y=144"}],)"
                    R"("text":"1 switch lies under a covered powerup or giant rock that is missing or keeps )"
                    R"(no tile for it, so the game does not load the level."},)"
                    R"({"finding":"up-down-partner-missing","severity":"error","count":1,"places":[)"
                    R"({"column":1,"row":1,"id":7842}],"text":"1 partner that an up-down switch lists )"
                    R"(is no up-down switch: pressing such a switch after a partner has raised it ends )"
                    R"(the game."}])"));
    // The sentence about a single place is not in the JSON, so it is read from the gathered data.
    const MapData data = Gather(Document(level));
    ASSERT_EQ(data.findings.size(), 2u);
    EXPECT_EQ(
        data.findings[1].places[0].text,
        "Pressing the up-down switch at (1,1) after a partner has raised it ends the game: it lists 7842, "
        "and no up-down switch has that ID.");
}

TEST_F(MachineryTest, EveryPlaceIsCountedAndTheFirstHundredNamed)
{
    Level level = WellMade();
    for (std::uint32_t at = 0; at < 130; ++at) {
        // Division and remainder go from left to right, so rows 5 to 9 are used: 73 gives column 3
        // and row 5 + 7 % 5 = 7. The 130 triggers share 50 tiles, and each is counted on its own
        // even where several stand on one tile.
        level.objects.push_back(Trigger(at % 10, 5 + at / 10 % 5, {9999}));
    }
    const MapData data = Gather(Document(level));
    ASSERT_EQ(data.findings.size(), 1u);
    // The count and the sentence give the true total; only the list of places is cut at 100.
    EXPECT_EQ(data.findings[0].count, 130u);
    EXPECT_EQ(data.findings[0].places.size(), 100u);
    EXPECT_EQ(data.findings[0].text, "130 triggers name no switch, so they never change their tiles.");
}

TEST_F(MachineryTest, SwitchesListTheirTypesAndTheTriggersThatNameThem)
{
    Level level = WellMade();
    level.tiles[{3, 3}] = Covered;
    level.tiles[{5, 5}] = Rock;
    level.tiles[{6, 6}] = Rock;
    // The pressed tile under the cover is listed as type toggle with `pressed` true, so the kept
    // tile decides and not the cover.
    level.objects.push_back(Cover(3, 3, TogglePressed));
    level.objects.push_back(Switch(3, 3));
    level.objects.push_back(GiantRock(6, 6, 0, Secret));
    level.objects.push_back(Switch(5, 5));
    // Names the switch at (3,3) twice, yet is expected only once in that switch's list, with a
    // triggerCount of 1.
    level.objects.push_back(Trigger(2, 2, {Id(3, 3), Id(5, 5), Id(3, 3)}, "TileSecretTrigger"));
    level.objects.push_back(Trigger(2, 3, {Id(5, 5)}));
    // Column 20 and row 20 are off the 10 by 10 plane, and the expected list leaves this switch
    // out.
    Object off = Switch(20, 20);
    level.objects.push_back(off);
    std::string line;
    AppendJsonLine(line, Gather(Document(level)));
    const Json object = Json::parse(line);
    EXPECT_EQ(object["switches"],
              Json::parse(R"([{"id":257,"column":1,"row":1,"type":"toggle","pressed":false,"targetColumn":1,)"
                          R"("targetRow":1,"found":true,"triggerCount":1,"triggers":[)"
                          R"({"logic":"TileTrigger","column":2,"row":1}]},)"
                          R"({"id":771,"column":3,"row":3,"type":"toggle","pressed":true,"targetColumn":3,)"
                          R"("targetRow":3,"found":true,"triggerCount":1,"triggers":[)"
                          R"({"logic":"TileSecretTrigger","column":2,"row":2}]},)"
                          R"({"id":1285,"column":5,"row":5,"type":"secret","pressed":false,"targetColumn":5,)"
                          R"("targetRow":5,"found":true,"triggerCount":2,"triggers":[)"
                          R"({"logic":"TileSecretTrigger","column":2,"row":2},)"
                          R"({"logic":"TileTrigger","column":2,"row":3}]}])"));
    level.table = false;
    // AppendJsonLine adds to the string; with the old line still in it, the text would hold two
    // JSON values and fail to parse.
    line.clear();
    AppendJsonLine(line, Gather(Document(level)));
    // A default Json is null: without the table the switch is still listed, but its type and
    // pressed state are unknown.
    EXPECT_EQ(Json::parse(line)["switches"][1]["type"], Json());
    EXPECT_EQ(Json::parse(line)["switches"][1]["pressed"], Json());
}

TEST_F(MachineryTest, IdsThatFloodAHashAreGroupedLikeAnyOthers)
{
    // Distinct IDs that one bucket of an index hashed by its keys would hold, on the plane and far
    // off it, each with one switch and one trigger; then 150 switches of one ID and 150 triggers.
    const std::size_t count = 3000;
    const auto buckets = static_cast<std::int32_t>(benchmaps::BucketsAfter(count));
    Level level;
    level.table = false;
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < count; ++i) {
        // Even positions give positive multiples and odd ones negative: position 0 gives the
        // bucket count itself, position 1 minus twice that. The factor i + 1 differs each time, so
        // no ID comes twice. 3000 times the bucket count has to fit in 32 bits.
        const std::int32_t id = i % 2 == 0 ? static_cast<std::int32_t>(i + 1) * buckets
                                           : -static_cast<std::int32_t>(i + 1) * buckets;
        ids.push_back(id);
        Object wired = Switch(static_cast<std::uint32_t>(i % 10), 0);
        wired.id = id;
        level.objects.push_back(wired);
        level.objects.push_back(
            Trigger(static_cast<std::uint32_t>(i % 10), 1 + static_cast<std::uint32_t>(i % 9), {id, id + 1}));
    }
    for (std::uint32_t i = 0; i < 150; ++i) {
        // All 150 switches have the ID 2313 of the tile (9,9), and each of the 150 triggers names
        // it, so every switch belongs with every trigger.
        level.objects.push_back(Switch(9, 9));
        level.objects.push_back(Trigger(i % 10, 9, {Id(9, 9)}));
    }
    std::string line;
    AppendJsonLine(line, Gather(Document(level)));
    const Json switches = Json::parse(line)["switches"];
    ASSERT_EQ(switches.size(), count + 150);
    for (std::size_t i = 0; i < count; ++i) {
        // The switches come out in the order of the objects, so position i has the i-th ID. The
        // assertions stop at the first mismatch.
        ASSERT_EQ(switches[i]["id"], ids[i]);
        ASSERT_EQ(switches[i]["triggerCount"], 1);
        // The row is what tells the triggers apart: the trigger made with switch i stands in row 1
        // + i % 9, so switch 10 expects row 2.
        ASSERT_EQ(switches[i]["triggers"][0]["row"], 1 + i % 9);
    }
    EXPECT_EQ(switches[count]["triggerCount"], 150);
    EXPECT_EQ(switches[count]["triggers"].size(), 150u);
    EXPECT_EQ(switches[count + 149]["triggerCount"], 150);
    // The first switch of the shared ID lists all its 150 triggers, the last only 100. The
    // triggerCount is 150 for both, so it is the number to rely on.
    EXPECT_EQ(switches[count + 149]["triggers"].size(), 100u);
}

namespace {

Object Start(std::uint32_t column, std::uint32_t row, std::int32_t player, std::int32_t tool = 0)
{
    Object object = MakeObject("GruntStartingPoint", "GAME_GRUNTSTARTINGPOINT", Px(column), Px(row));
    // A start keeps its player in the field that holds a covered tile in other objects; 0 is the
    // player's own. The tool goes into heldItem.
    object.coveredTile = player;
    object.heldItem = tool;
    return object;
}

Object Teleporter(std::uint32_t column, std::uint32_t row, std::int32_t targetColumn, std::int32_t targetRow,
                  std::int32_t colour = 0)
{
    Object object = MakeObject("Teleporter", "LEVEL_TELEPORTER", Px(column), Px(row));
    object.targetTileX = targetColumn;
    object.targetTileY = targetRow;
    // A teleporter's colour is read from `health`, a wormhole's from `coveredTile`; the cases
    // below set each accordingly.
    object.health = colour;
    return object;
}

// A secret teleporter that opens at (1,8), leads to `target` and comes back at (3,8).
Object SecretTeleporter(std::uint32_t column, std::uint32_t row, std::int32_t targetColumn,
                        std::int32_t targetRow)
{
    Object object = MakeObject("SecretTeleporterTrigger", "LEVEL_TELEPORTER", Px(column), Px(row));
    // These two fields are the column and row where it opens.
    object.score = 1;
    object.megaphoneItem = 8;
    object.targetTileX = targetColumn;
    object.targetTileY = targetRow;
    // These two are the column and row of the way back. Both ends lie on clear ground in the
    // well-made level, so only the target can be at fault.
    object.heldItem = 3;
    object.damage = 8;
    return object;
}

// The well-made machinery, with the player's start at (8,8), an exit at (5,8) whose 3 by 3 no
// start touches, and the Warpstone at (7,6).
Level Playable()
{
    Level level = WellMade();
    // Cases rely on these positions: objects[2] is the start, objects[3] the exit and the last one
    // the Warpstone.
    level.objects.push_back(Start(8, 8, 0));
    level.objects.push_back(MakeObject("ExitTrigger", "LEVEL_EXIT", Px(5), Px(8)));
    level.objects.push_back(MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_WARPSTONEZ", Px(7), Px(6)));
    return level;
}

} // namespace

TEST_F(MachineryTest, EachFaultOfPlayIsFoundWhereItIsAndTheMendedLevelHasNone)
{
    const auto with = [](auto change) { return Changed(Playable(), change); };
    Object coveredStone = Cover(6, 6, Clear);
    // The number 20 names the Warpstone here and in the megaphone below, two other ways by which a
    // level can hold one.
    coveredStone.heldItem = 20;
    Object calledStone = MakeObject("InGameIcon", "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ", Px(6), Px(6));
    calledStone.megaphoneItem = 20;
    const FoundCase cases[] = {
        {"the well-made level", Playable(), {}},
        {"an enemy's start on water",
         with([](Level& l) {
             l.tiles[{3, 3}] = Water;
             l.objects.push_back(Start(3, 3, 1));
         }),
         {{"start-point-blocked", {{3, 3}}}}},
        {"mended: an enemy's start with a Toob on water",
         with([](Level& l) {
             l.tiles[{3, 3}] = Water;
             // The Toob, tool 18, lets an enemy start on water. The next case gives the player's
             // own start the same tool, and it stays blocked.
             l.objects.push_back(Start(3, 3, 1, 18));
         }),
         {}},
        {"the player's own start with a Toob on water",
         with([](Level& l) {
             l.tiles[{3, 3}] = Water;
             l.objects.push_back(Start(3, 3, 0, 18));
         }),
         {{"start-point-blocked", {{3, 3}}}}},
        {"a start on a wall",
         with([](Level& l) {
             l.tiles[{3, 3}] = Solid;
             l.objects.push_back(Start(3, 3, 2));
         }),
         {{"start-point-blocked", {{3, 3}}}}},
        {"a start beside the exit",
         with([](Level& l) { l.objects.push_back(Start(6, 9, 2)); }),
         {{"start-point-blocked", {{6, 9}}}}},
        {"sixteen starts of one player, two of them on one tile",
         with([](Level& l) {
             for (std::uint32_t at = 0; at < 16; ++at) {
                 // The starts go twice over the eight columns of row 4. Fifteen are allowed, so
                 // the finding names the sixteenth, whose column is 15 % 8 = 7. Sharing a tile is
                 // no fault in itself, as the case with fifteen shows.
                 l.objects.push_back(Start(at % 8, 4, 1));
             }
         }),
         {{"too-many-start-points", {{7, 4}}}}},
        {"mended: fifteen starts of one player",
         with([](Level& l) {
             for (std::uint32_t at = 0; at < 15; ++at) {
                 l.objects.push_back(Start(at % 8, 4, 1));
             }
         }),
         {}},
        {"a start for player 4",
         with([](Level& l) { l.objects.push_back(Start(3, 3, 4)); }),
         {{"start-point-bad-player", {{3, 3}}}}},
        {"a start for player -1",
         with([](Level& l) { l.objects.push_back(Start(3, 3, -1)); }),
         {{"start-point-bad-player", {{3, 3}}}}},
        {"no start of the player's own",
         with([](Level& l) { l.objects[2] = Start(8, 8, 1); }),
         {{"no-player-start", {}}}},
        {"no exit", with([](Level& l) { l.objects.erase(l.objects.begin() + 3); }), {{"no-exit", {}}}},
        {"no Warpstone", with([](Level& l) { l.objects.pop_back(); }), {{"no-exit", {}}}},
        {"mended: the Warpstone under a cover",
         with([&](Level& l) {
             // Takes the plain Warpstone away and puts the covered one in its place, so the level
             // would count as having no exit if the cover's content were ignored.
             l.objects.back() = coveredStone;
             l.tiles[{6, 6}] = Covered;
         }),
         {}},
        {"mended: the Warpstone called by a megaphone",
         with([&](Level& l) { l.objects.back() = calledStone; }),
         {}},
        {"a giant-rock tile with no rock",
         with([](Level& l) {
             l.tiles[{4, 4}] = Rock;
         }),
         {{"giant-rock-tile-without-rock", {{4, 4}}}}},
        {"mended: a rock beside it",
         with([](Level& l) {
             l.tiles[{4, 4}] = Rock;
             // Element 0 of a rock at (5,5) is the tile (4,4), which gives the rock tile its
             // owner.
             l.objects.push_back(GiantRock(5, 5, 0, Clear));
         }),
         {}},
        {"a rock that keeps a rock tile",
         with([](Level& l) { l.objects.push_back(GiantRock(5, 5, 10, Rock)); }),
         {{"giant-rock-tile-without-rock", {{6, 6}}}}},
        {"a rock on the edge",
         with([](Level& l) { l.objects.push_back(GiantRock(0, 4, 0, Clear)); }),
         {{"giant-rock-on-edge", {{0, 4}}}}},
        {"a rock on the last row",
         with([](Level& l) { l.objects.push_back(GiantRock(4, 9, 0, Clear)); }),
         {{"giant-rock-on-edge", {{4, 9}}}}},
        {"a brick tile with no Brickz",
         with([](Level& l) {
             l.tiles[{5, 5}] = Brick;
         }),
         {{"brick-tile-without-brickz", {{5, 5}}}}},
        {"a teleporter to a wall",
         with([](Level& l) {
             l.tiles[{3, 5}] = Solid;
             // The finding is placed at the teleporter's own tile, (1,5), and not at the target it
             // cannot reach.
             l.objects.push_back(Teleporter(1, 5, 3, 5));
         }),
         {{"teleporter-target-blocked", {{1, 5}}}}},
        {"a teleporter off the plane",
         with([](Level& l) { l.objects.push_back(Teleporter(1, 5, 10, 5)); }),
         {{"teleporter-target-blocked", {{1, 5}}}}},
        {"mended: a teleporter to clear ground",
         with([](Level& l) { l.objects.push_back(Teleporter(1, 5, 3, 5)); }),
         {}},
        {"a teleporter of colour 10",
         with([](Level& l) { l.objects.push_back(Teleporter(1, 5, 3, 5, 10)); }),
         {{"bad-colour", {{1, 5}}}}},
        {"a wormhole of colour -2",
         with([](Level& l) {
             Object wormhole = MakeObject("Wormhole", "LEVEL_WORMHOLE", Px(2), Px(5));
             // -1 means the default colour and is accepted in the next case but one; -2 is below
             // the range.
             wormhole.coveredTile = -2;
             l.objects.push_back(wormhole);
         }),
         {{"bad-colour", {{2, 5}}}}},
        {"mended: a wormhole of the default colour",
         with([](Level& l) {
             Object wormhole = MakeObject("Wormhole", "LEVEL_WORMHOLE", Px(2), Px(5));
             wormhole.coveredTile = -1;
             l.objects.push_back(wormhole);
         }),
         {}},
        {"a secret teleporter that leads into water",
         with([](Level& l) {
             l.tiles[{2, 7}] = Water;
             l.objects.push_back(SecretTeleporter(0, 0, 2, 7));
         }),
         {{"secret-teleporter-blocked", {{0, 0}}}}},
        {"mended: a secret teleporter to clear ground",
         with([](Level& l) { l.objects.push_back(SecretTeleporter(0, 0, 2, 7)); }),
         {}},
        {"a checkpoint trigger with an empty list",
         with([](Level& l) { l.objects.push_back(Trigger(4, 2, {}, "CheckpointTrigger")); }),
         {{"checkpoint-trigger-list", {{4, 2}}}}},
        {"a checkpoint trigger that lists a toggle switch",
         with([](Level& l) { l.objects.push_back(Trigger(4, 2, {Id(1, 1)}, "CheckpointTrigger")); }),
         {{"checkpoint-trigger-list", {{4, 2}}}}},
        {"mended: a checkpoint trigger that lists its plate",
         with([](Level& l) {
             l.tiles[{6, 2}] = Plate;
             l.objects.push_back(Switch(6, 2));
             Object trigger = MakeObject("CheckpointTrigger", "LEVEL_TRIGGER", Px(4), Px(2));
             // The list holds 6 * 256 + 2 = 1538, the ID of the switch that stands on the plate.
             trigger.nearbyTiles[0] = Id(6, 2);
             l.objects.push_back(trigger);
         }),
         {}},
        {"a multi switch whose one trigger lists a toggle switch",
         with([](Level& l) {
             l.tiles[{1, 3}] = Multi;
             l.tiles[{2, 3}] = Pyramid;
             l.objects.push_back(Switch(1, 3));
             Object trigger = Trigger(2, 3, {});
             // The two IDs are written side by side because Trigger would put a 0 between them,
             // and a 0 ends the list. The finding is placed at the multi switch and not at the
             // trigger.
             trigger.nearbyTiles[0] = Id(1, 3);
             trigger.nearbyTiles[1] = Id(1, 1);
             l.objects.push_back(trigger);
         }),
         {{"multi-switch-list", {{1, 3}}}}},
        {"mended: a toggle switch named after the list's 0",
         with([](Level& l) {
             l.tiles[{1, 3}] = Multi;
             l.tiles[{2, 3}] = Pyramid;
             l.objects.push_back(Switch(1, 3));
             Object trigger = Trigger(2, 3, {});
             trigger.nearbyTiles[0] = Id(1, 3);
             // Element 1 stays 0 and ends the list there, so the toggle switch in element 2 is not
             // read as part of it.
             trigger.nearbyTiles[2] = Id(1, 1);
             l.objects.push_back(trigger);
         }),
         {}},
        {"a tile past the table",
         with([](Level& l) {
             // 304, one past the table's last record, which is number 303.
             l.tiles[{7, 1}] = Brick + 1;
         }),
         {{"tile-past-table", {{7, 1}}}}},
        {"a tile past the plane's one image set",
         with([](Level& l) {
             // The upper half of the value is 1, the second image set, while the plane has only
             // set 0. The lower half is 0, and no tile-past-table is expected beside it.
             l.tiles[{7, 1}] = 0x00010000;
         }),
         {{"tile-past-image-sets", {{7, 1}}}}},
        {"mended: no tile, and filled",
         with([](Level& l) {
             l.tiles[{7, 1}] = -1;
             // The bytes 0xEEEEEEEE as a signed number. Like -1 this is no real tile, so neither
             // the table nor the image sets are consulted for it.
             l.tiles[{7, 2}] = -286331154;
         }),
         {}},
        {"a title of area 3 on area 1's tiles",
         with([](Level& l) {
             // Level 12 belongs to area 3, since (12 - 1) / 4 + 1 = 3, while the tile set says 1.
             // Level 4 in the next case is the last of area 1.
             l.title = "Gruntz - Level 12";
             l.tileSet = "\\AREA1\\TILEZ";
         }),
         {{"title-area-mismatch", {}}}},
        {"mended: a title of area 1",
         with([](Level& l) {
             l.title = "Gruntz - Level 4";
             l.tileSet = "\\AREA1\\TILEZ";
         }),
         {}},
        {"no table: only what needs no kinds",
         with([](Level& l) {
             l.table = false;
             l.tiles[{1, 1}] = Clear;
             l.tiles[{3, 3}] = Water;
             l.objects.push_back(Start(3, 3, 1));
             // One teleporter with two faults that need no table: colour 12 is out of range and
             // column 10 is off the plane. The start on water beside it goes unreported, because
             // water is a kind.
             l.objects.push_back(Teleporter(1, 5, 10, 5, 12));
             l.objects.push_back(GiantRock(0, 4, 0, Clear));
         }),
         {{"bad-colour", {{1, 5}}},
          {"giant-rock-on-edge", {{0, 4}}},
          {"teleporter-target-blocked", {{1, 5}}}}},
    };
    ExpectEachFound(cases);
}

TEST_F(MachineryTest, AFaultOfPlayHasItsMessageAndSeverity)
{
    Level level = Playable();
    level.tiles[{3, 3}] = Water;
    level.objects.push_back(Start(3, 3, 1));
    level.tiles[{4, 4}] = Rock;
    // A multi switch with two triggers, one of which lists a toggle switch: the game's order
    // decides, a warning.
    level.tiles[{1, 3}] = Multi;
    level.tiles[{2, 3}] = Pyramid;
    level.tiles[{2, 4}] = Pyramid;
    level.objects.push_back(Switch(1, 3));
    level.objects.push_back(Trigger(2, 3, {Id(1, 3)}));
    Object faulty = Trigger(2, 4, {});
    // Written into neighbouring elements, so no 0 ends the list between the two. The toggle
    // switch's ID, 257, is the one the finding has to name.
    faulty.nearbyTiles[0] = Id(1, 1);
    faulty.nearbyTiles[1] = Id(1, 3);
    level.objects.push_back(faulty);
    level.title = "Level Set 29";
    level.tileSet = "\\AREA1\\TILEZ";
    const MapData data = Gather(Document(level));
    // Points into `data.findings`, so `data` has to outlive the map and stay unchanged.
    std::map<std::string, const Finding*> byCode;
    for (const Finding& finding : data.findings) {
        byCode[std::string(FindingCode(finding.kind))] = &finding;
    }
    ASSERT_EQ(byCode.size(), 4u);
    const FindingPlace& start = byCode.at("start-point-blocked")->places.at(0);
    EXPECT_EQ(start.message, "Could not add Grunt: Player=1, x=112, y=112");
    EXPECT_EQ(start.text,
              "The start point of player 1 at (3,3) is a tile of the kind \"water\", where a Grunt "
              "cannot stand, so the game cannot add its Grunt and does not load the level.");
    EXPECT_EQ(SeverityOf(byCode.at("start-point-blocked")->kind), Severity::Error);
    EXPECT_EQ(byCode.at("giant-rock-tile-without-rock")->places.at(0).message,
              "No giant rock logic found at: x=144, y=144");
    const Finding& multi = *byCode.at("multi-switch-list");
    EXPECT_EQ(SeverityOf(multi.kind), Severity::Warning);
    EXPECT_EQ(multi.places.at(0).id, Id(1, 1));
    const Finding& areas = *byCode.at("title-area-mismatch");
    EXPECT_EQ(areas.titleArea, 8);
    EXPECT_EQ(areas.tileSetArea, 1);
    // --check lists them with the others, errors first, and ends with 1.
    std::string lines;
    AppendCheckLines(lines, data);
    // "Level.WWD: " is 11 characters long, so the sentence about the start point has to follow the
    // first mention of the file at once. That makes it the first finding listed, ahead of the
    // warning.
    EXPECT_EQ(lines.find("error: (3,3): The start point"), lines.find("Level.WWD: ") + 11);
    EXPECT_TRUE(HasErrors(data));
}

TEST(LevelArea, TheTitlesFirstNumberAndTheTileSetsArea)
{
    EXPECT_EQ(TitleArea("Gruntz - Level 1"), 1);
    // Four levels make an area: (12 - 1) / 4 + 1 = 3, and likewise 29 gives 8 and 36 gives 9, the
    // highest here. Level 0 and a title without digits give area 1.
    EXPECT_EQ(TitleArea("Gruntz - Level 12"), 3);
    EXPECT_EQ(TitleArea("Level Set 29"), 8);
    EXPECT_EQ(TitleArea("Level 36"), 9);
    EXPECT_EQ(TitleArea("Level 37 of 2"), 1);
    EXPECT_EQ(TitleArea("No digits"), 1);
    EXPECT_EQ(TitleArea("Level 0"), 1);
    EXPECT_EQ(TitleArea("Level 99999999999999999999999999999999"), 7);
    EXPECT_EQ(TileSetArea("\\AREA8\\TILEZ"), 8);
    EXPECT_EQ(TileSetArea("\\area3\\tilez"), 3);
    // Only a name of the AREA form yields a number, in capitals or not; a digit elsewhere in the
    // path does not count.
    EXPECT_EQ(TileSetArea("\\LEVEL1\\TILES"), std::nullopt);
    EXPECT_EQ(TileSetArea("AREA"), std::nullopt);
    // AreasOf answers only for a mismatch: it gives nothing when both areas agree, nor when the
    // tile set names no area.
    EXPECT_FALSE(AreasOf("Gruntz - Level 1", "\\AREA1\\TILEZ"));
    EXPECT_FALSE(AreasOf("Level 12", "\\CLAW\\TILES"));
}

TEST_F(MachineryTest, APlaneOfNoTilesAcrossOrDownIsCheckedInTheTimeOfItsBytes)
{
    // Either way the plane has 0 tiles although one side is 2147483647 long. A check that went
    // along that side without regard to the other would take over two thousand million steps for a
    // document of a few objects.
    for (const auto& [width, height] : {std::pair{0, 2147483647}, std::pair{2147483647, 0}}) {
        SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
        Level level = Playable();
        level.tiles.clear();
        std::vector<Object> objects = level.objects;
        objects.push_back(Bomb());
        // Document always makes a 10 by 10 plane, so the map is put together here by hand with the
        // same bomb and table.
        wwdwriter::Document map = MapWithObjects(objects, width, height);
        map.tileAttributes = wwdwriter::UniformTable(Attributes);
        const MapData data = Gather(wwdwriter::Write(map));
        ASSERT_TRUE(data.listing);
        std::string check;
        AppendCheckLines(check, data);
        // With no tiles in one direction no position can be on the plane, so the objects are
        // reported as lying off it.
        EXPECT_NE(check.find("[off-plane]"), std::string::npos);
        std::string json;
        AppendJsonLine(json, data);
        // The height comes out as the document states it, however large, and is not reduced to fit
        // the missing tiles.
        EXPECT_EQ(Json::parse(json)["mainPlane"]["height"], height);
        std::string csv;
        AppendCsvLine(csv, data);
        EXPECT_NE(csv.find(",1,0,0,0,0,0,"), std::string::npos);
    }
}
