// Writes a large map for the benchmark and prints the size of its logical document:
//
//   make_bench_map <output.WWD> <objects> [--compressed]
//   make_bench_map <output.WWD> <objects> --colliding-tiles | --ordinary-tiles
//   make_bench_map <output.WWD> <objects> --wired | --plain-objects | --scenery
//   make_bench_map <output.WWD> <objects> --play
//   make_bench_map <folder> <maps> --pack
//   make_bench_map <output.WWD> <GiB> --bomb
//
// The first form is a busy level: icons of every category, megaphones, covered powerups, giant
// rocks with secret cells, switches, teleporters, and scenery objects with names and animations.
// The second is half secret switches and half giant rocks, each rock with one secret cell on a
// switch, on tiles that flood a tile index hashed by its keys alone, or on ordinary tiles. The
// third is half toggle switches and half triggers that each name one of them, every switch on a
// tile of its own and every trigger on a pyramid, with the table that tells the tiles' kinds; or
// as many objects on the same plane that lie in plain sight: coins, each an entry of the listing,
// or scenery, which the listing leaves out. The fourth is half start points of the four players and
// half teleporters that each send a Grunt to the start point beside it, on clear ground.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

#include "bench/colliding_tiles.h"
#include "wwd_writer/wwd_writer.h"

namespace {

const char* const IconSets[] = {"GAME_INGAMEICONZ_TOOLZ_BOMBZ",   "GAME_INGAMEICONZ_TOOLZ_SHOVELZ",
                                "GAME_INGAMEICONZ_TOOLZ_WANDZ",   "GAME_INGAMEICONZ_TOYZ_YOYOZ",
                                "GAME_INGAMEICONZ_TOYZ_GOKARTZ",  "GAME_INGAMEICONZ_POWERUPZ_ROIDZ",
                                "GAME_INGAMEICONZ_POWERUPZ_COIN", "GAME_INGAMEICONZ_SECRETW",
                                "GAME_INGAMEICONZ_TOOLZ_WELDERZ", "GAME_INGAMEICONZ_POWERUPZ_SUPERSPEED"};
const char* const Scenery[][3] = {
    {"Puddle", "GruntPuddle", "LEVEL_PUDDLE"},
    {"Candy", "BehindCandy", "LEVEL_CANDY"},
    {"Brick", "BrickWall", "LEVEL_BRICKZ"},
    {"Arrow", "ArrowSign", "LEVEL_SIGNZ"},
};
const std::int32_t ItemCodes[] = {1, 4, 13, 19, 22, 24, 29, 50, 55, 59, 80, 90, 93, 0, 20};

// Writes the document to `path`; false when it cannot be written whole.
bool WriteDocument(const std::string& path, const wwdwriter::Document& map)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = wwdwriter::Write(map);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Writes the document to `path` and prints the size of its logical document.
int WriteMap(const char* path, const wwdwriter::Document& map)
{
    std::cout << wwdwriter::WriteLogical(map).size() << "\n";
    return WriteDocument(path, map) ? 0 : 1;
}

// A document of the benchmark's own, its body's size stored in its header.
wwdwriter::Document BenchDocument()
{
    wwdwriter::Document map;
    map.author = "Benchmark";
    map.storeBodySize = true;
    return map;
}

// The main plane of `width` × `height` tiles, its tiles not yet set.
wwdwriter::Plane ActionPlane(std::int32_t width, std::int32_t height, std::vector<std::string> imageSets)
{
    wwdwriter::Plane action;
    action.flags = 1;
    action.name = "Action";
    action.width = width;
    action.height = height;
    action.imageSets = std::move(imageSets);
    return action;
}

// Half switches, half rocks that each name one switch through one of their nine cells in turn.
wwdwriter::Document SwitchesUnderRocks(long count, bool colliding)
{
    const auto pairs = static_cast<std::size_t>(count / 2);
    const std::vector<benchmaps::Tile> tiles =
        colliding ? benchmaps::CollidingTiles(pairs) : benchmaps::OrdinaryTiles(pairs, 12345);
    wwdwriter::Document map = BenchDocument();
    wwdwriter::Plane action = ActionPlane(64, 64, {"LEVEL_SWITCHES", "LEVEL_GIANTROCK"});
    action.tiles.assign(64 * 64, 12);
    map.planes.push_back(action);
    map.objects.reserve(2 * pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        const benchmaps::Tile tile = tiles[i];
        const auto offset = static_cast<std::uint32_t>(i % 32);
        wwdwriter::Object switchObject;
        switchObject.logic = "TileTriggerSwitch";
        switchObject.imageSet = "LEVEL_SWITCHES_SECRET";
        switchObject.x = benchmaps::Pixel(tile.column, offset);
        switchObject.y = benchmaps::Pixel(tile.row, offset);
        map.objects.push_back(switchObject);

        const RockCell& cell = RockCells[i % std::size(RockCells)];
        wwdwriter::Object rock;
        rock.logic = "GiantRock";
        rock.imageSet = "LEVEL_GIANTROCK";
        rock.x = benchmaps::Pixel(tile.column - static_cast<std::uint32_t>(cell.columnOffset), offset);
        rock.y = benchmaps::Pixel(tile.row - static_cast<std::uint32_t>(cell.rowOffset), offset);
        rock.nearbyTiles.fill(12);
        rock.nearbyTiles[cell.element] = 241;
        map.objects.push_back(rock);
    }
    return map;
}

// A busy level of `count` objects on a main plane of `side` × `side` tiles.
wwdwriter::Document BusyLevel(long count, std::int32_t side, bool compressed, std::mt19937& random)
{
    auto below = [&random](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };

    wwdwriter::Document map = BenchDocument();
    map.flags = compressed ? 2 : 0;
    wwdwriter::Plane back;
    back.name = "Background";
    back.width = side / 4;
    back.height = side / 4;
    back.imageSets = {"LEVEL_BACK"};
    map.planes.push_back(back);
    wwdwriter::Plane action =
        ActionPlane(side, side, {"LEVEL_ACTION", "GAME", "LEVEL_SWITCHES", "LEVEL_GIANTROCK"});
    action.tiles.resize(std::size_t(side) * std::size_t(side));
    for (auto& tile : action.tiles) {
        const std::uint32_t roll = below(100);
        tile = roll == 0 ? 241 : static_cast<std::int32_t>(roll);
    }
    map.planes.push_back(action);

    map.objects.reserve(static_cast<std::size_t>(count));
    const auto span = static_cast<std::uint32_t>(side) * 32;
    for (long i = 0; i < count; ++i) {
        wwdwriter::Object object;
        object.x = below(span);
        object.y = below(span);
        object.animation = "GAME_CYCLE100";
        const std::int32_t code = ItemCodes[below(std::size(ItemCodes))];
        switch (i % 10) {
        case 0:
        case 1:
            object.logic = "InGameIcon";
            object.imageSet = IconSets[below(std::size(IconSets))];
            break;
        case 2:
            object.logic = "InGameIcon";
            object.imageSet = "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ";
            object.megaphoneItem = code;
            break;
        case 3:
            object.logic = "CoveredPowerup";
            object.imageSet = "LEVEL_COVEREDPOWERUP";
            object.heldItem = code;
            object.megaphoneItem = ItemCodes[below(std::size(ItemCodes))];
            object.coveredTile = below(8) == 0 ? 241 : 40;
            break;
        case 4:
            object.logic = "GiantRock";
            object.imageSet = "LEVEL_GIANTROCK";
            object.heldItem = code;
            for (auto& tile : object.nearbyTiles) {
                tile = below(6) == 0 ? 241 : 12;
            }
            break;
        case 5:
            object.name = "Switch";
            object.logic = "TileTriggerSwitch";
            object.imageSet = "LEVEL_SWITCHES_SECRET";
            object.targetTileX = static_cast<std::int32_t>(below(static_cast<std::uint32_t>(side)));
            object.targetTileY = static_cast<std::int32_t>(below(static_cast<std::uint32_t>(side)));
            break;
        case 6:
            if (below(4) == 0) {
                object.logic = "SecretTeleporterTrigger";
                object.imageSet = "LEVEL_TELEPORTER";
                break;
            }
            [[fallthrough]];
        default: {
            const auto& kind = Scenery[below(std::size(Scenery))];
            object.name = kind[0];
            object.logic = kind[1];
            object.imageSet = kind[2];
            object.animation = std::string(kind[2]) + "_IDLE";
        }
        }
        map.objects.push_back(std::move(object));
    }
    return map;
}

// A zlib bomb: a compressed map whose body inflates to `gibibytes` GiB of zero bytes after its
// header; written as it is deflated, so that it never lies whole in memory.
int WriteBomb(const char* path, long gibibytes)
{
    wwdwriter::Document map;
    map.author = "Bomb";
    map.flags = 2;
    const std::string logical = wwdwriter::WriteLogical(map);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(logical.data(), wwdwriter::HeaderSize);
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK) {
        return 1;
    }
    const std::string zeros(std::size_t{1} << 20, '\0');
    std::string piece(std::size_t{1} << 16, '\0');
    const long pieces = gibibytes * 1024;
    for (long i = 0; i <= pieces; ++i) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs.avail_in = i < pieces ? static_cast<uInt>(zeros.size()) : 0;
        const int flush = i < pieces ? Z_NO_FLUSH : Z_FINISH;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(piece.data());
            zs.avail_out = static_cast<uInt>(piece.size());
            deflate(&zs, flush);
            out.write(piece.data(), static_cast<std::streamsize>(piece.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    std::cout << wwdwriter::HeaderSize + (std::uint64_t(gibibytes) << 30) << "\n";
    return out ? 0 : 1;
}

// A pack of `count` real-size levels in `folder`, Pack0000.WWD on: 80 × 80 tiles and 500 to
// 2,000 objects each, compressed, as real levels are; prints their logical documents' sizes added.
int WritePack(const std::string& folder, long count)
{
    std::mt19937 random(4242);
    std::uint64_t logical = 0;
    for (long i = 0; i < count; ++i) {
        const long objects = 500 + static_cast<long>(random() % 1501);
        const wwdwriter::Document map = BusyLevel(objects, 80, true, random);
        char name[32];
        std::snprintf(name, sizeof name, "/Pack%04ld.WWD", i);
        if (!WriteDocument(folder + name, map)) {
            return 1;
        }
        logical += wwdwriter::WriteLogical(map).size();
    }
    std::cout << logical << "\n";
    return 0;
}

// What the objects of WiredSwitches are.
enum class Wiring { Wired, Coins, Scenery };

// Half switches and half triggers that name them, or as many coins or scenery objects, on a plane
// whose even columns are toggle switch tiles and odd columns pyramids.
wwdwriter::Document WiredSwitches(long count, Wiring kind)
{
    const bool wired = kind == Wiring::Wired;
    const char* const logic = kind == Wiring::Coins ? "InGameIcon" : "BehindCandy";
    const char* const imageSet = kind == Wiring::Coins ? "GAME_INGAMEICONZ_POWERUPZ_COIN" : "LEVEL_CANDY";
    const auto pairs = static_cast<std::uint32_t>(count / 2);
    const std::uint32_t rows = 256;
    const std::uint32_t columns = 2 * ((pairs + rows - 1) / rows);
    wwdwriter::Document map = BenchDocument();
    wwdwriter::Plane action = ActionPlane(static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows),
                                          {"LEVEL_SWITCHES", "LEVEL_TRIGGERS"});
    action.tiles.resize(std::size_t{columns} * rows);
    for (std::size_t at = 0; at < action.tiles.size(); ++at) {
        action.tiles[at] = static_cast<std::int32_t>(at % columns % 2);
    }
    map.planes.push_back(action);
    // Tile value 0 is a toggle switch, 1 a white pyramid.
    map.tileAttributes = wwdwriter::UniformTable({0x33, 0x5F});
    map.objects.reserve(2 * std::size_t{pairs});
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const std::uint32_t column = 2 * (i / rows);
        const std::uint32_t row = i % rows;
        wwdwriter::Object switchObject;
        switchObject.logic = wired ? "TileTriggerSwitch" : logic;
        switchObject.imageSet = wired ? "LEVEL_SWITCHES" : imageSet;
        switchObject.x = benchmaps::Pixel(column, 16);
        switchObject.y = benchmaps::Pixel(row, 16);
        switchObject.id = wwdwriter::CowId(switchObject);
        switchObject.targetTileX = static_cast<std::int32_t>(column);
        switchObject.targetTileY = static_cast<std::int32_t>(row);
        map.objects.push_back(switchObject);

        wwdwriter::Object trigger;
        trigger.logic = wired ? "TileTrigger" : logic;
        trigger.imageSet = wired ? "LEVEL_TRIGGERS" : imageSet;
        trigger.x = benchmaps::Pixel(column + 1, 16);
        trigger.y = benchmaps::Pixel(row, 16);
        trigger.damage = 1000;
        trigger.nearbyTiles[0] = switchObject.id;
        map.objects.push_back(trigger);
    }
    return map;
}

// Half start points, of the players in turn, and half teleporters, each beside a start point and
// sending a Grunt to it, on a plane of clear ground with the table that says so.
wwdwriter::Document PlayObjects(long count)
{
    const auto pairs = static_cast<std::uint32_t>(count / 2);
    const std::uint32_t rows = 256;
    const std::uint32_t columns = 2 * ((pairs + rows - 1) / rows);
    wwdwriter::Document map = BenchDocument();
    wwdwriter::Plane action = ActionPlane(static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows),
                                          {"LEVEL_TELEPORTERS"});
    action.tiles.assign(std::size_t{columns} * rows, 0);
    map.planes.push_back(action);
    map.tileAttributes = wwdwriter::UniformTable({0x00});
    map.objects.reserve(2 * std::size_t{pairs});
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const std::uint32_t column = 2 * (i / rows);
        const std::uint32_t row = i % rows;
        wwdwriter::Object start;
        start.logic = "GruntStartingPoint";
        start.imageSet = "GAME_GRUNTSTARTINGPOINT";
        start.x = benchmaps::Pixel(column, 16);
        start.y = benchmaps::Pixel(row, 16);
        start.coveredTile = static_cast<std::int32_t>(i % 4);
        map.objects.push_back(start);

        wwdwriter::Object teleporter;
        teleporter.logic = "Teleporter";
        teleporter.imageSet = "LEVEL_TELEPORTERS";
        teleporter.x = benchmaps::Pixel(column + 1, 16);
        teleporter.y = benchmaps::Pixel(row, 16);
        teleporter.targetTileX = static_cast<std::int32_t>(column);
        teleporter.targetTileY = static_cast<std::int32_t>(row);
        teleporter.health = static_cast<std::int32_t>(i % 10);
        map.objects.push_back(teleporter);
    }
    return map;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: make_bench_map <output.WWD> <objects> [--compressed | --colliding-tiles | "
                     "--ordinary-tiles]\n"
                     "       make_bench_map <output.WWD> <objects> --wired | --plain-objects | --scenery\n"
                     "       make_bench_map <output.WWD> <objects> --play\n"
                     "       make_bench_map <folder> <maps> --pack\n"
                     "       make_bench_map <output.WWD> <GiB> --bomb\n";
        return 2;
    }
    const long count = std::stol(argv[2]);
    const char* const mode = argc > 3 ? argv[3] : "";
    if (std::strcmp(mode, "--colliding-tiles") == 0 || std::strcmp(mode, "--ordinary-tiles") == 0) {
        return WriteMap(argv[1], SwitchesUnderRocks(count, std::strcmp(mode, "--colliding-tiles") == 0));
    }
    if (std::strcmp(mode, "--wired") == 0) {
        return WriteMap(argv[1], WiredSwitches(count, Wiring::Wired));
    }
    if (std::strcmp(mode, "--plain-objects") == 0 || std::strcmp(mode, "--scenery") == 0) {
        return WriteMap(argv[1], WiredSwitches(count, std::strcmp(mode, "--scenery") == 0 ? Wiring::Scenery
                                                                                          : Wiring::Coins));
    }
    if (std::strcmp(mode, "--play") == 0) {
        return WriteMap(argv[1], PlayObjects(count));
    }
    if (std::strcmp(mode, "--pack") == 0) {
        return WritePack(argv[1], count);
    }
    if (std::strcmp(mode, "--bomb") == 0) {
        return WriteBomb(argv[1], count);
    }
    const bool compressed = std::strcmp(mode, "--compressed") == 0;
    const auto side = static_cast<std::int32_t>(std::sqrt(4.1 * static_cast<double>(count)));
    std::mt19937 random(12345);
    return WriteMap(argv[1], BusyLevel(count, side, compressed, random));
}
