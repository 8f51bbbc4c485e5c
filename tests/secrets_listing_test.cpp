/*
 * Checks the Secrets section of the console and the TileSet class. Small maps are built from
 * switches, covered powerups, giant rocks and teleporters, run in-process, and the section is
 * compared line by line. The lines come from three passes with one running number: teleporters,
 * then switches whose target tile holds 241 or lies under a covered powerup with 241, then
 * switches on a tile that a rock marks with 241. Within a pass, the order of the objects counts.
 * The tile sets are filled and sealed before they are asked.
 */
#include <gtest/gtest.h>
#include <utility>

#include "stats/tile_set.h"
#include "test_support.h"

using namespace testing_support;
using wwdwriter::Object;

namespace {

// The position is in pixels, 32 to a tile, but the target is given in tiles.
Object Switch(std::uint32_t x, std::uint32_t y, std::int32_t targetColumn, std::int32_t targetRow)
{
    Object object = MakeObject("TileTriggerSwitch", "LEVEL_SWITCH", x, y);
    object.targetTileX = targetColumn;
    object.targetTileY = targetRow;
    return object;
}

Object CoveredPowerup(std::uint32_t x, std::uint32_t y, std::int32_t coveredTile)
{
    Object object = MakeObject("CoveredPowerup", "LEVEL_COVER", x, y);
    object.coveredTile = coveredTile;
    return object;
}

// A giant rock with the given value in each of the listed elements of its nearby tiles.
Object Rock(std::uint32_t x, std::uint32_t y, std::vector<std::size_t> secretCells, std::int32_t value = 241)
{
    Object object = MakeObject("GiantRock", "LEVEL_GIANTROCK", x, y);
    for (const std::size_t cell : secretCells) {
        // The elements used here form rows of four around the rock's own tile, element 5: the
        // column offset is cell % 4 - 1 and the row offset is cell / 4 - 1. Element 10 of a rock
        // on (2,2) therefore means (3,3). An element has to be below 12.
        object.nearbyTiles[cell] = value;
    }
    return object;
}

Object Rename(Object object, const std::string& logic)
{
    object.logic = logic;
    return object;
}

Object Teleporter(std::uint32_t x, std::uint32_t y)
{
    return MakeObject("SecretTeleporterTrigger", "LEVEL_TELEPORTER", x, y);
}

// The Secrets section for these objects on a 32 x 32 main plane whose listed tiles hold values.
std::string Secrets(std::vector<Object> objects, std::vector<std::pair<std::size_t, std::int32_t>> tiles = {})
{
    wwdwriter::Document map = MapWithObjects(std::move(objects), 32, 32);
    // The tiles start as zeros, so that only the listed ones can hold 241.
    map.planes[0].tiles.assign(32 * 32, 0);
    for (const auto& [cell, value] : tiles) {
        map.planes[0].tiles[cell] = value;
    }
    return ConsoleSection(RunInProcess(wwdwriter::Write(map)).console, "Secrets");
}

std::size_t Cell(std::size_t column, std::size_t row)
{
    // The 32 is the width of the plane that Secrets builds; the two have to change together.
    return column + 32 * row;
}

} // namespace

TEST(SecretsListing, WritesTheThreeFormsOfLineInPassOrder)
{
    // The switch at (330, 230) is on tile (10,7) and aims at (6,6), where pixel (197, 223) puts
    // the powerup, so it counts as hidden. The one at (100, 140) aims at (5,5), which holds 241
    // itself. The rock on (22,10) names (21,9) with element 0, the tile of the first switch, which
    // therefore comes last although it is the first object.
    const std::string lines = Secrets(
        {
            Switch(680, 300, 0, 0),
            Rock(704, 320, {0}),
            Switch(330, 230, 6, 6),
            CoveredPowerup(6 * 32 + 5, 6 * 32 + 31, 241),
            Switch(100, 140, 5, 5),
            Teleporter(400, 230),
        },
        {{Cell(5, 5), 241}});
    EXPECT_EQ(lines, "#1  Secret Teleporter  |  Tile: (12,7)\n"
                     "#2  Secret Switch (hidden)  |  Tile: (10,7)\n"
                     "#3  Secret Switch   |  Tile: (3,4)\n"
                     "#4  Secret Switch (hidden)  |  Tile: (21,9)\n");
}

TEST(SecretsListing, FollowsTheRulesOfEachPass)
{
    // Objects, tile values of the main plane, and the secrets lines they give.
    struct Case {
        const char* what;
        std::vector<Object> objects;
        std::vector<std::pair<std::size_t, std::int32_t>> tiles;
        std::string lines;
    };
    // Some cases are built to catch a shortcut. Pixel 0xFFFFFFFF lies on tile 134217727, just
    // where a rock at 0 would look if 32 were subtracted from its pixel with wraparound. Target
    // (32,0) has the same element number, 32, as tile (0,1), which holds 241, so the column needs
    // a check of its own. The values 0x1F1 and 0x1F1F1 end in the byte 0xF1, which is 241, but the
    // whole value is compared.
    const std::vector<Case> cases = {
        {"numbering runs across the passes",
         {Rock(64, 64, {5}), Switch(64, 64, 9, 9), Teleporter(0, 0), Switch(32, 0, 8, 8), Teleporter(0, 32)},
         {{Cell(8, 8), 241}},
         "#1  Secret Teleporter  |  Tile: (0,0)\n#2  Secret Teleporter  |  Tile: (0,1)\n"
         "#3  Secret Switch   |  Tile: (1,0)\n#4  Secret Switch (hidden)  |  Tile: (2,2)\n"},
        {"a qualifying switch on a rock cell is listed by both passes",
         {Switch(96, 96, 1, 1), Rock(64, 64, {10})},
         {{Cell(1, 1), 241}},
         "#1  Secret Switch   |  Tile: (3,3)\n#2  Secret Switch (hidden)  |  Tile: (3,3)\n"},
        {"two rocks naming one switch list it twice",
         {Switch(96, 96, 0, 0), Rock(64, 96, {6}), Rock(128, 96, {4})},
         {},
         "#1  Secret Switch (hidden)  |  Tile: (3,3)\n#2  Secret Switch (hidden)  |  Tile: (3,3)\n"},
        {"several switches on one tile: a rock names the first only",
         {Switch(96, 96, 0, 0), Switch(100, 100, 0, 0), Rock(96, 64, {9})},
         {},
         "#1  Secret Switch (hidden)  |  Tile: (3,3)\n"},
        {"rock cells left of column 0 and above row 0 name no object",
         {Rock(0, 0, {0, 1, 2, 4, 8}), Switch(0, 0xFFFFFFFFu, 0, 0), Switch(0xFFFFFFFFu, 0, 0, 0)},
         {},
         ""},
        {"a value with more bits than 241 is no secret",
         {Switch(0, 0, 1, 1), Switch(32, 0, 2, 2), CoveredPowerup(64, 64, 241 | 0x10000),
          Rock(96, 96, {5}, 0x1F1F1), Switch(96, 96, 3, 3)},
         {{Cell(1, 1), 241 | 0x100}},
         ""},
        {"a target holding 241 wins over a covered powerup on it",
         {Switch(0, 0, 1, 1), CoveredPowerup(32, 32, 241)},
         {{Cell(1, 1), 241}},
         "#1  Secret Switch   |  Tile: (0,0)\n"},
        {"covered powerups elsewhere and rocks on the target play no part",
         {Switch(0, 0, 1, 1), CoveredPowerup(64, 32, 241), Rock(32, 32, {}), Rock(32, 32, {}, 0)},
         {},
         ""},
        {"targets outside the plane are no secret",
         {Switch(0, 0, -1, 0), Switch(0, 0, 32, 0), Switch(0, 0, 0, 40),
          Switch(0, 0, 2147483647, 2147483647)},
         {{Cell(0, 1), 241}, {Cell(0, 0), 241}},
         ""},
        {"logic names compare exactly",
         {MakeObject("SecretTeleporterTrigger2", "", 0, 0), MakeObject("secretteleportertrigger", "", 0, 0),
          Switch(0, 0, 1, 1), Rename(Switch(32, 0, 1, 1), "TileTriggerSwitch "),
          Rename(Switch(64, 0, 1, 1), "tileTriggerSwitch"),
          Rename(CoveredPowerup(32, 32, 241), "coveredPowerup"), Switch(96, 0, 1, 2)},
         {{Cell(1, 1), 241}},
         "#1  Secret Switch   |  Tile: (0,0)\n"},
        {"a teleporter at pixel -1 is printed with its unsigned tile",
         {Teleporter(0xFFFFFFFFu, 5)},
         {},
         "#1  Secret Teleporter  |  Tile: (134217727,0)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Secrets(c.objects, c.tiles), c.lines);
    }
}

// A tile set answers alike for tiles inside the plane it covers, at its edges and outside it, and
// for a plane of no tiles at all.
TEST(TileSets, HoldTilesInsideAndOutsideTheirPlane)
{
    struct Plane {
        std::int32_t width;
        std::int32_t height;
    };
    // On the 5 x 3 plane, (4,2) is the last tile inside, while (5,0) and (0,3) are the first ones
    // past its right and lower edges. The largest column and row would wrap in 32-bit arithmetic:
    // 4294967295 + 5 * 1 comes to 4, the element of (4,0).
    const std::pair<std::uint32_t, std::uint32_t> added[] = {
        {0, 0}, {4, 2}, {5, 0}, {0, 3}, {4294967295u, 1}, {1, 4294967295u}, {70000, 70000}};
    // Near misses of the added tiles: (4294967295,0) and (70000,69999) differ from added ones by
    // one row, so tiles outside the plane must be told apart by both coordinates.
    const std::pair<std::uint32_t, std::uint32_t> absent[] = {{1, 0}, {4, 1},           {3, 2},        {6, 0},
                                                              {0, 4}, {4294967295u, 0}, {70000, 69999}};
    // The 0 x 0 and -1 x 7 planes have no tiles, so every added tile is an outside one there; on
    // 100 x 100 the first four lie inside.
    for (const Plane plane : {Plane{5, 3}, Plane{1, 1}, Plane{0, 0}, Plane{-1, 7}, Plane{100, 100}}) {
        SCOPED_TRACE(testing::Message() << plane.width << " by " << plane.height);
        TileSet tiles;
        tiles.Cover(plane.width, plane.height);
        for (const auto& [column, row] : added) {
            tiles.Add(column, row);
        }
        // Sealing comes after the last Add and before the first Holds, and the set is only asked
        // from here on.
        tiles.Seal();
        for (const auto& [column, row] : added) {
            EXPECT_TRUE(tiles.Holds(column, row)) << column << "," << row;
        }
        for (const auto& [column, row] : absent) {
            EXPECT_FALSE(tiles.Holds(column, row)) << column << "," << row;
        }
    }
}
