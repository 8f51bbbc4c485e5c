#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/colliding_tiles.h"
#include "test_support.h"

using namespace testing_support;
using benchmaps::Tile;
using wwdwriter::Object;

namespace {

constexpr std::size_t TileCount = 200;
// The one main-plane tile that holds the secret value; the plane is 8 x 8.
constexpr Tile PlaneSecret = {1, 1};

Tile TileOf(const Object& object)
{
    return {object.x >> 5, object.y >> 5};
}

Object At(const std::string& logic, Tile tile, std::size_t i)
{
    const auto offset = static_cast<std::uint32_t>(i % 32);
    return MakeObject(logic, "LEVEL_" + logic, benchmaps::Pixel(tile.column, offset),
                      benchmaps::Pixel(tile.row, offset));
}

// On every tile a covered powerup over a secret and a switch; every fifth switch aims at the
// plane's secret tile, every fifth but one at a plain tile of the plane, the others at another
// tile's covered powerup. A rock names each switch through one cell, and through a second cell
// a tile that mostly holds nothing. A second switch on the first tile comes last.
std::vector<Object> SecretsOn(const std::vector<Tile>& tiles)
{
    std::vector<Object> objects;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Object covered = At("CoveredPowerup", tiles[i], i);
        covered.coveredTile = 241;
        objects.push_back(covered);

        Object switchObject = At("TileTriggerSwitch", tiles[i], i);
        const Tile target = i % 5 == 0   ? PlaneSecret
                            : i % 5 == 1 ? Tile{2, 2}
                                         : tiles[(7 * i + 3) % tiles.size()];
        switchObject.targetTileX = static_cast<std::int32_t>(target.column);
        switchObject.targetTileY = static_cast<std::int32_t>(target.row);
        objects.push_back(switchObject);

        const RockCell& cell = RockCells[i % 9];
        const Tile rockTile = {tiles[i].column - static_cast<std::uint32_t>(cell.columnOffset),
                               tiles[i].row - static_cast<std::uint32_t>(cell.rowOffset)};
        Object rock = At("GiantRock", rockTile, i);
        rock.nearbyTiles[cell.element] = 241;
        rock.nearbyTiles[RockCells[(i + 4) % 9].element] = 241;
        objects.push_back(rock);
    }
    objects.push_back(At("TileTriggerSwitch", tiles[0], 31));
    return objects;
}

// The Secrets section as the listing's rules give it, found by going through all objects for
// every question.
std::string ExpectedSecrets(const std::vector<Object>& objects)
{
    std::int32_t counter = 0;
    std::string lines;
    auto list = [&](const Object& object, const char* note) {
        const Tile tile = TileOf(object);
        std::ostringstream line;
        line << '#' << ++counter << "  Secret Switch" << note << "  |  Tile: (" << tile.column << ','
             << tile.row << ")\n";
        lines += line.str();
    };
    for (const Object& object : objects) {
        if (object.logic != "TileTriggerSwitch") {
            continue;
        }
        const Tile target = {static_cast<std::uint32_t>(object.targetTileX),
                             static_cast<std::uint32_t>(object.targetTileY)};
        const bool covered = std::any_of(objects.begin(), objects.end(), [&](const Object& other) {
            return other.logic == "CoveredPowerup" && TileOf(other) == target && other.coveredTile == 241;
        });
        if (target == PlaneSecret) {
            list(object, " ");
        } else if (covered) {
            list(object, " (hidden)");
        }
    }
    for (const Object& rock : objects) {
        if (rock.logic != "GiantRock") {
            continue;
        }
        for (const RockCell& cell : RockCells) {
            const Tile named = {TileOf(rock).column + static_cast<std::uint32_t>(cell.columnOffset),
                                TileOf(rock).row + static_cast<std::uint32_t>(cell.rowOffset)};
            const auto found = std::find_if(objects.begin(), objects.end(), [&](const Object& other) {
                return other.logic == "TileTriggerSwitch" && TileOf(other) == named;
            });
            if (rock.nearbyTiles[cell.element] == 241 && found != objects.end()) {
                list(*found, " (hidden)");
            }
        }
    }
    return lines;
}

} // namespace

TEST(CollidingTiles, ListLikeOrdinaryTiles)
{
    const std::uint64_t buckets = benchmaps::BucketsAfter(TileCount);
    const std::vector<Tile> colliding = benchmaps::CollidingTiles(TileCount);
    for (const Tile tile : colliding) {
        ASSERT_EQ((std::uint64_t{tile.column} << 32 | tile.row) % buckets, 0u);
    }
    // The tiles the objects stand on, by how they are laid out.
    struct Case {
        const char* what;
        std::vector<Tile> tiles;
    };
    const std::vector<Case> cases = {
        {"colliding tiles", colliding},
        {"ordinary tiles", benchmaps::OrdinaryTiles(TileCount, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Object> objects = SecretsOn(c.tiles);
        const std::string expected = ExpectedSecrets(objects);
        ASSERT_GT(std::count(expected.begin(), expected.end(), '\n'), static_cast<std::ptrdiff_t>(TileCount));
        wwdwriter::Document map = MapWithObjects(objects);
        map.planes[0].tiles.assign(64, 0);
        map.planes[0].tiles[PlaneSecret.column + 8 * PlaneSecret.row] = 241;
        EXPECT_EQ(ConsoleSection(RunInProcess(wwdwriter::Write(map)).console, "Secrets"), expected);
    }
}
