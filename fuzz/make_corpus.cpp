// Writes the fuzzer's seed corpus: make_corpus <folder>
//
// Small maps of every shape, each seeded twice: as a stored document (first byte 0) and as a
// logical document to be deflated (first byte 1).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "wwd_writer/demo_map.h"

namespace {

using wwdwriter::Document;
using wwdwriter::Object;
using wwdwriter::Plane;

Object Make(const char* logic, const char* imageSet, std::uint32_t x, std::uint32_t y)
{
    Object object;
    object.logic = logic;
    object.imageSet = imageSet;
    object.x = x;
    object.y = y;
    return object;
}

Plane MakePlane(std::uint32_t flags, std::int32_t width, std::int32_t height, std::vector<std::string> sets)
{
    Plane plane;
    plane.flags = flags;
    plane.name = flags & 1 ? "Action" : "Back";
    plane.width = width;
    plane.height = height;
    plane.tiles.assign(std::size_t(width * height), 241);
    plane.imageSets = std::move(sets);
    return plane;
}

std::vector<std::pair<std::string, std::string>> Seeds()
{
    std::vector<std::pair<std::string, std::string>> seeds;
    const auto add = [&seeds](const std::string& name, const std::string& logical) {
        seeds.emplace_back(name, logical);
    };

    add("demo", wwdwriter::WriteLogical(wwdwriter::DemoMap()));

    Document empty;
    add("no-planes", wwdwriter::WriteLogical(empty));

    Document twoMain;
    twoMain.planes = {MakePlane(1, 2, 2, {"A"}), MakePlane(3, 3, 2, {"B", "C"}), MakePlane(2, 1, 1, {})};
    twoMain.objects = {Make("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0)};
    add("two-main-planes", wwdwriter::WriteLogical(twoMain));

    Document secrets;
    secrets.planes = {MakePlane(1, 4, 4, {"LEVEL"})};
    Object rock = Make("GiantRock", "LEVEL_GIANTROCK", 64, 64);
    rock.nearbyTiles = {241, 241, 241, 0, 241, 241, 241, 0, 241, 241, 241, 0};
    Object sw = Make("TileTriggerSwitch", "LEVEL_SWITCH", 32, 32);
    sw.targetTileX = 1;
    sw.targetTileY = 2;
    Object covered = Make("CoveredPowerup", "LEVEL_COVER", 32, 64);
    covered.coveredTile = 241;
    covered.heldItem = 50;
    covered.megaphoneItem = 80;
    Object megaphone = Make("InGameIcon", "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ", 0, 0);
    megaphone.megaphoneItem = 90;
    secrets.objects = {rock, sw, covered, megaphone,
                       Make("SecretTeleporterTrigger", "LEVEL_TELEPORTER", 99, 99)};
    add("secrets", wwdwriter::WriteLogical(secrets));

    // The same level with a tile-attribute table of every tag after its objects, in which the
    // plane's tile 241 is an arrow; and that table cut short.
    Document terrain = secrets;
    std::vector<std::uint32_t> attributes(250, 0);
    attributes[241] = 0x0B;
    terrain.tileAttributes = wwdwriter::UniformTable(attributes);
    terrain.tileAttributes->records[1].tag = 2;
    terrain.tileAttributes->records[1].rectangle = {0, 0, 15, 15};
    terrain.tileAttributes->records[2].tag = 3;
    terrain.tileAttributes->records[2].width = 4;
    terrain.tileAttributes->records[2].height = 4;
    terrain.tileAttributes->records[2].pixels.assign(16, 0x0B);
    const std::string withTable = wwdwriter::WriteLogical(terrain);
    add("terrain", withTable);
    add("terrain-cut", withTable.substr(0, withTable.size() - 3));

    // The same level wired: every tile a toggle switch, triggers of each logic that name the switch,
    // a wrong one and nothing, a Brickz off the brick tiles, and its switch with its own ID.
    Document machinery = secrets;
    machinery.objects[1].id = 256 * 1 + 1;
    machinery.objects[1].nearbyTiles[0] = 7842;
    for (const char* logic : {"TileTrigger", "TileSecretTrigger", "CheckpointTrigger"}) {
        Object trigger = Make(logic, "LEVEL_TRIGGER", 96, 32);
        trigger.nearbyTiles = {0, 257, 0, 9999, 257, 0, 0, 0, 0, 0, 0, 0};
        trigger.laterRectangles[11] = 512;
        machinery.objects.push_back(trigger);
    }
    machinery.objects.push_back(Make("Brickz", "LEVEL_BRICKZ", 96, 96));
    machinery.tileAttributes = wwdwriter::UniformTable({0x33, 0x3B, 0x22, 0x21});
    add("machinery", wwdwriter::WriteLogical(machinery));

    // The same level with what it is played with: start points of two players, one of them on a
    // rock, an exit, a teleporter that sends a Grunt off the plane and a wormhole of no colour.
    Document play = machinery;
    for (const std::int32_t player : {0, 1}) {
        Object start = Make("GruntStartingPoint", "GAME_GRUNTSTARTINGPOINT", 32 * player + 16, 80);
        start.coveredTile = player;
        start.heldItem = 18;
        play.objects.push_back(start);
    }
    play.objects.push_back(Make("ExitTrigger", "LEVEL_EXIT", 112, 112));
    Object teleporter = Make("Teleporter", "LEVEL_TELEPORTER", 80, 16);
    teleporter.targetTileX = 9;
    teleporter.health = 12;
    play.objects.push_back(teleporter);
    Object wormhole = Make("Wormhole", "LEVEL_WORMHOLE", 16, 112);
    wormhole.coveredTile = -2;
    play.objects.push_back(wormhole);
    add("play", wwdwriter::WriteLogical(play));

    const std::string whole = wwdwriter::WriteLogical(secrets);
    add("cut-in-objects", whole.substr(0, whole.size() - 40));
    add("cut-in-planes", whole.substr(0, wwdwriter::HeaderSize + 100));
    add("cut-in-header", whole.substr(0, 600));
    std::string huge = whole;
    wwdwriter::PutU32(huge, 732, 0xFFFFFFFFu);
    add("huge-plane-count", huge);
    std::string count = whole;
    wwdwriter::PutU32(count, wwdwriter::HeaderSize + 128, 0x7FFFFFFFu);
    add("huge-object-count", count);
    std::string negative = whole;
    wwdwriter::PutU32(negative, wwdwriter::HeaderSize + 96, 0xFFFFFFFEu);
    add("negative-width", negative);
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: make_corpus <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& [name, logical] : Seeds()) {
        for (const char mode : {'\0', '\1'}) {
            std::ofstream out(folder / (name + (mode == '\0' ? ".plain" : ".deflate")), std::ios::binary);
            out.put(mode);
            out.write(logical.data(), static_cast<std::streamsize>(logical.size()));
        }
    }
    // Compressed documents whose streams stop yielding output again and again, taken as stored,
    // with first bytes that choose different tiny buffer sizes.
    std::string demo = wwdwriter::WriteLogical(wwdwriter::DemoMap());
    demo[8] = 2;
    const std::pair<const char*, std::string> flushed[] = {
        {"demo-sync-flushed", wwdwriter::CompressBodyFlushed(demo, 61, 1)},
        {"demo-empty-block-runs", wwdwriter::CompressBodyFlushed(demo, 256, 30)},
        {"demo-flushed-cut", wwdwriter::CompressBodyFlushed(demo, 97, 4).substr(0, 2400)},
    };
    char mode = 0;
    for (const auto& [name, stored] : flushed) {
        std::ofstream out(folder / (std::string(name) + ".stored"), std::ios::binary);
        out.put(mode);
        mode = static_cast<char>(mode + 0x5A);
        out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
    }
    return 0;
}
