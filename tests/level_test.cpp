// The level as the game sees it: the tile-attribute table, read whole or not at all, whole and
// damaged, plain and compressed; the kinds of ground with their names; the Grunt Machine's queue;
// the findings that follow the game's rules, each present and absent; and a drag-and-drop run that
// shows and writes the same whatever the table is.
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

#include "map/tile_attributes.h"
#include "map/tile_kinds.h"
#include "stats/known_logics.h"
#include "stats/map_data.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
using Json = nlohmann::ordered_json;

namespace {

// The lowest attribute of the arrow run 0x0B to 0x13, so the tests that put it in a table make a
// tile of kind ArrowUp.
constexpr std::uint32_t Arrow = 0x0B;

// The reader's sizes a map is read with: as a run reads it, and with tiny buffers that cross every
// boundary.
std::vector<std::pair<const char*, ReaderSizes>> SizesToTry()
{
    // Sizes with no common factor with the 4-byte fields, or nearly so, make values straddle two
    // pieces: with a fetch of 5, the second 4-byte field starts in one fetch and ends in the next.
    ReaderSizes tiny;
    tiny.chunk = 64;
    tiny.inflatePiece = 7;
    tiny.fetch = 5;
    // Inflating and fetching one byte at a time puts a boundary between every two bytes, so a
    // reader that counts on a whole field being at hand fails here.
    ReaderSizes tiniest;
    tiniest.chunk = 7;
    tiniest.inflatePiece = 1;
    tiniest.fetch = 1;
    // The empty braces stand for a default ReaderSizes, which is what Gather also uses when no
    // sizes are given.
    return {{"as a run reads", {}}, {"with tiny buffers", tiny}, {"with the tiniest buffers", tiniest}};
}

// The logical document stored plain or with its body compressed.
std::string Stored(std::string logical, bool compressed)
{
    // A plain document goes back as it is, so the flag byte is touched only when the body is to be
    // compressed.
    if (!compressed) {
        return logical;
    }
    // Byte 8 is the low byte of the header's flags, and 2 marks the body as compressed. The flag
    // and the compressed body must go together, or the reader would take compressed bytes for
    // plain ones. The string is a copy, so the caller's document keeps its own flags, but it must
    // be longer than 8 bytes.
    logical[8] = 2;
    return wwdwriter::CompressBody(logical);
}

// Reads a stored document into the shared map and returns what was gathered. Tests can call it
// again and again, in loops too, since each call starts from a new map.
MapData Gather(const std::string& stored, const ReaderSizes& sizes = {})
{
    // The map is a global, so whatever an earlier read left in it has to go first. The sizes are
    // set after this line because the assignment would overwrite them.
    theMap = CMap();
    theMap.sizes = sizes;
    // The loader holds the document by reference, so the string given to Gather must live until
    // this call returns, as a temporary in the caller's expression does.
    MapData data = GatherMapData(theMap, "Level.WWD",
                                 [&stored](CMap& map) { return map.LoadFrom("Level.WWD", stored); });
    return data;
}

// Keeps the order of the findings and gives one code per finding, however many places it has, so a
// comparison with a full list also proves that no other finding came.
std::vector<std::string> Codes(const std::vector<Finding>& findings)
{
    std::vector<std::string> codes;
    for (const Finding& finding : findings) {
        codes.emplace_back(FindingCode(finding.kind));
    }
    return codes;
}

// A main plane of 4 by 2 tiles whose values are the record indices 0 to 7, and these objects.
wwdwriter::Document PlaneOfEight(std::vector<wwdwriter::Object> objects)
{
    // The tiles lie row by row, so tile (column, row) has the value row * 4 + column: a bomb at
    // (1, 1) stands on value 5. Tests that need other ground replace the tiles but must keep eight
    // of them.
    wwdwriter::Document map = MapWithObjects(std::move(objects), 4, 2);
    map.planes[0].tiles = {0, 1, 2, 3, 4, 5, 6, 7};
    return map;
}

// The pixel at the middle of a tile.
std::uint32_t Px(std::uint32_t tile)
{
    // Tile 3 gives 3 * 32 + 16 = 112, and 112 / 32 is 3 again. The middle keeps an object clear of
    // the tile's edges, where an error of one pixel would move it to a neighbour.
    return tile * 32 + 16;
}

// An ordinary entry, listed under "Tools", of a logic the game knows. Many tests add one just so
// that the map is not without items, which would bring a "no-items" finding of its own.
wwdwriter::Object Bomb(std::uint32_t column, std::uint32_t row)
{
    return MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", Px(column), Px(row));
}

using TestFixture = FreshMapTest;

} // namespace

// Checks the mapping at chosen attributes and at the gaps around them, then the table of names as
// a whole, then the bounds of the arrows.
TEST(TileKinds, EveryAttributeTheGameNamesHasItsKindAndEveryKindOneName)
{
    // Two attributes may share a kind, as 0x0B and 0x0F are both ArrowUp. The last five rows fall
    // in gaps or past the named range, up to the largest 32-bit value, and must come out as Other
    // and not as an index beyond a table.
    const std::pair<std::uint32_t, TileKind> named[] = {
        {0x00, TileKind::ClearGround},
        {0x01, TileKind::Solid},
        {0x04, TileKind::Death},
        {0x0A, TileKind::Water},
        {0x0B, TileKind::ArrowUp},
        {0x0F, TileKind::ArrowUp},
        {0x10, TileKind::ArrowDown},
        {0x11, TileKind::ArrowLeft},
        {0x0E, TileKind::ArrowRight},
        {0x13, TileKind::ArrowCurrent},
        {0x1F, TileKind::GauntletRock},
        {0x39, TileKind::SwitchC},
        {0x3A, TileKind::SwitchCPressed},
        {0x3D, TileKind::SecretSwitch},
        {0x3E, TileKind::SecretSwitchUsed},
        {0x5D, TileKind::CheckpointPyramidDown},
        {0x6A, TileKind::PurplePyramidUp},
        {0x74, TileKind::ToggleDeathBridgeUp},
        {0x96, TileKind::HiddenPowerup},
        {0x99, TileKind::GauntletBrick},
        {0x9A, TileKind::PathBlocker},
        {0x05, TileKind::Other},
        {0x14, TileKind::Other},
        {0x9B, TileKind::Other},
        {301, TileKind::Other},
        {0xFFFFFFFF, TileKind::Other},
    };
    for (const auto& [attribute, kind] : named) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(KindOfAttribute(attribute), kind);
    }
    EXPECT_EQ(TileKindName(TileKind::ClearGround), "clear ground");
    EXPECT_EQ(TileKindName(TileKind::SecretSwitch), "secret switch");
    EXPECT_EQ(TileKindName(TileKind::Unknown), "unknown");
    // A set drops duplicates, so two kinds with one name would leave it smaller than
    // TileKindCount.
    const std::set<std::string_view> names(tileKindNames.begin(), tileKindNames.end());
    EXPECT_EQ(names.size(), TileKindCount);
    // A kind added without a name would leave an empty entry in the array, and a single empty
    // entry passes the size check above, so it is looked for by itself.
    EXPECT_EQ(names.count(""), 0u);

    // The arrows are attributes 0x0B to 0x13 and no others.
    for (std::uint32_t attribute = 0; attribute < 0x200; ++attribute) {
        // The loop runs to 0x1FF, past the single-byte values, so an attribute cut to its low byte
        // would show: 0x10B would then pass for the arrow 0x0B.
        EXPECT_EQ(IsArrow(KindOfAttribute(attribute)), attribute >= 0x0B && attribute <= 0x13) << attribute;
    }
}

TEST(KnownLogics, TheGamesLogicsAreKnownExactlyAndNothingElse)
{
    for (const char* logic : {"ActionArea", "UFO", "CoveredPowerup", "GiantRock", "InGameIcon",
                              "TileTriggerSwitch", "TileTriggerTransition", "SecretTeleporterTrigger",
                              "Wormhole", "GruntWingzTimeSprite", "BehindCandy", "GruntPuddle"}) {
        EXPECT_TRUE(IsKnownLogic(logic)) << logic;
    }
    // Near misses of real logics: another letter case, a trailing blank, a name one letter short
    // and one letter long. The NUL case is built with its length, 4, because a plain literal would
    // end at the NUL and be the known "UFO"; the comparison must therefore go by length and not
    // stop at a NUL.
    const std::string unknown[] = {"",
                                   "CoveredPowerUp",
                                   "ingameicon",
                                   "InGameIcon ",
                                   "UF",
                                   "UFOs",
                                   "BrickWall",
                                   "ArrowSign",
                                   std::string("UFO\0", 4),
                                   "SecretTeleporterTriggers",
                                   "AVeryLongLogicNameThatNoGameKnows"};
    for (const std::string& logic : unknown) {
        EXPECT_FALSE(IsKnownLogic(logic)) << logic;
    }
}

using TileAttributeTable = TestFixture;

// Each case is run six times, plain and compressed with three sets of reader sizes, and must give
// the same result each time. A table that fails anywhere yields count 0 and no kinds, even when
// the records before the damage were good.
TEST_F(TileAttributeTable, IsReadWholeOrNotAtAll)
{
    // How the table is made or damaged, and what is read of it: whether it is there, its count, and
    // the kinds of the tile values 0 to 7 of the plane and of three more values.
    struct Case {
        const char* what;
        // A function and not a finished string, so that the document is built anew for each run.
        std::function<std::string()> logical;
        bool readable;
        std::uint32_t count;
        // Entry n is the kind expected for tile value n, so it has eight entries even when the
        // table has fewer records; the rest are Unknown.
        std::vector<TileKind> kinds;
    };
    // Five records for a plane that uses the values 0 to 7, so the values 5, 6 and 7 lie past the
    // table. 301 does not fit in a byte: cut to its low 8 bits it would be 0x2D and not the same
    // attribute.
    const std::vector<std::uint32_t> attributes = {0, 1, Arrow, 0x3D, 301};
    // Writes the logical document with the given table. A caller that means to cut or patch the
    // bytes passes a layout, which receives the offsets at which the parts were written.
    const auto withTable = [](const wwdwriter::TileAttributeTable& table,
                              wwdwriter::Layout* layout = nullptr) {
        wwdwriter::Document map = PlaneOfEight({Bomb(1, 1)});
        map.tileAttributes = table;
        return wwdwriter::WriteLogical(map, layout);
    };
    const wwdwriter::TileAttributeTable uniform = wwdwriter::UniformTable(attributes);
    // The records differ in length here: one holds a rectangle and one a map of 32 * 32 pixels.
    // Water is found in the last record only if the reader steps over both by their right lengths.
    wwdwriter::TileAttributeTable everyTag = wwdwriter::UniformTable({4, 0, 0, 0x0A});
    everyTag.records[1].tag = 2;
    everyTag.records[1].rectangle = {0, 0, 15, 15};
    everyTag.records[2].tag = 3;
    everyTag.records[2].pixels.assign(32 * 32, 1);
    // With width 0 the map has 0 * 7 = 0 pixels, so nothing follows the record's sizes. It is
    // still a whole record and counts as Mixed, and the next one must be found straight after it.
    wwdwriter::TileAttributeTable tinyPixelMaps = wwdwriter::UniformTable({0, 0});
    for (wwdwriter::TileAttribute& record : tinyPixelMaps.records) {
        record.tag = 3;
        record.width = 0;
        record.height = 7;
    }
    // Turns a change to the table into a document builder for a case. It works on a copy, so the
    // uniform table stays whole for the other cases. The change is captured by value because the
    // parameter is gone by the time the builder runs, while the two captured by reference live as
    // long as the test.
    const auto damaged = [&withTable,
                          &uniform](const std::function<void(wwdwriter::TileAttributeTable&)>& change) {
        return [&withTable, &uniform, change] {
            wwdwriter::TileAttributeTable table = uniform;
            change(table);
            return withTable(table);
        };
    };
    const std::vector<TileKind> none(8, TileKind::Unknown);
    // The kinds of the five attributes above in order, then Unknown for the three values without a
    // record.
    const std::vector<TileKind> read = {TileKind::ClearGround,  TileKind::Solid,  TileKind::ArrowUp,
                                        TileKind::SecretSwitch, TileKind::Other,  TileKind::Unknown,
                                        TileKind::Unknown,      TileKind::Unknown};
    // The first five cases are read and the others refused. A table of no records counts as read,
    // with count 0, which differs from no table: both give Unknown kinds, but only the read one
    // brings the "tile-past-table" finding. Bytes after the last record do no harm.
    const Case cases[] = {
        {"uniform records", [&] { return withTable(uniform); }, true, 5, read},
        {"records of every tag",
         [&] { return withTable(everyTag); },
         true,
         4,
         {TileKind::Death, TileKind::Mixed, TileKind::Mixed, TileKind::Water, TileKind::Unknown,
          TileKind::Unknown, TileKind::Unknown, TileKind::Unknown}},
        {"pixel maps of no pixels",
         [&] { return withTable(tinyPixelMaps); },
         true,
         2,
         {TileKind::Mixed, TileKind::Mixed, TileKind::Unknown, TileKind::Unknown, TileKind::Unknown,
          TileKind::Unknown, TileKind::Unknown, TileKind::Unknown}},
        {"no records", [&] { return withTable({}); }, true, 0, none},
        {"bytes after the table", [&] { return withTable(uniform) + std::string(7, 'x'); }, true, 5, read},
        {"no table", [] { return wwdwriter::WriteLogical(PlaneOfEight({Bomb(1, 1)})); }, false, 0, none},
        {"offset 0", damaged([](auto& table) { table.offset = 0; }), false, 0, none},
        {"far past the end", damaged([](auto& table) { table.offset = 0xFFFFFF00u; }), false, 0, none},
        {"its header cut",
         [&] {
             wwdwriter::Layout layout;
             const std::string logical = withTable(uniform, &layout);
             // Keeps 31 bytes from the table's start, too few for its header, while the offset in
             // the document's header still points inside the document. Checking the offset alone
             // would not refuse this one.
             return logical.substr(0, layout.tileAttributes + 31);
         },
         false, 0, none},
        {"inside the object records",
         [&] {
             wwdwriter::Layout layout;
             std::string logical = withTable(uniform, &layout);
             // The four bytes at 740 hold the table's offset. The true table is still in the
             // document, but the offset now leads to the object records, whose bytes must not pass
             // for a table.
             wwdwriter::PutU32(logical, 740, static_cast<std::uint32_t>(layout.objects));
             return logical;
         },
         false, 0, none},
        {"at the tile arrays",
         [&] {
             wwdwriter::Layout layout;
             std::string logical = withTable(uniform, &layout);
             // The same patch, aimed at the tile arrays, which hold the plane's values 0 to 7:
             // small numbers that look more like a plausible header than random bytes do.
             wwdwriter::PutU32(logical, 740, static_cast<std::uint32_t>(layout.tileArrays));
             return logical;
         },
         false, 0, none},
        {"its last record cut",
         [&] {
             const std::string whole = withTable(uniform);
             // The table ends the document, so dropping one byte cuts the last record and leaves
             // the four before it whole. They must be thrown away as well.
             return whole.substr(0, whole.size() - 1);
         },
         false, 0, none},
        {"a count one past its records", damaged([](auto& table) { table.count = 6; }), false, 0, none},
        {"a count no document can hold", damaged([](auto& table) { table.count = 0xFFFFFFFFu; }), false, 0,
         none},
        {"an unknown tag", damaged([](auto& table) { table.records[3].tag = 7; }), false, 0, none},
        {"a tag 0", damaged([](auto& table) { table.records[0].tag = 0; }), false, 0, none},
        {"a pixel map larger than the document", damaged([](auto& table) {
             // 0x10000 * 0x10000 is 2 to the power 32, which is 0 in 32 bits. A size multiplied in
             // 32 bits would look like a map of no pixels, which is a valid record, so the product
             // has to be taken in a wider type.
             table.records[4].tag = 3;
             table.records[4].width = 0x10000;
             table.records[4].height = 0x10000;
         }),
         false, 0, none},
        {"a pixel map of the most pixels", damaged([](auto& table) {
             // The largest sides there are: their product is 1 in 32 bits, which would pass for a
             // map of one pixel, and it is too large for a signed 64-bit number.
             table.records[4].tag = 3;
             table.records[4].width = 0xFFFFFFFFu;
             table.records[4].height = 0xFFFFFFFFu;
         }),
         false, 0, none},
    };
    const std::vector<std::uint32_t> special = {0xFFFFFFFFu, 0xEEEEEEEEu, 0x00070002u};
    for (const Case& c : cases) {
        for (const bool compressed : {false, true}) {
            for (const auto& [how, sizes] : SizesToTry()) {
                SCOPED_TRACE(std::string(c.what) + (compressed ? ", compressed, " : ", plain, ") + how);
                const MapData data = Gather(Stored(c.logical(), compressed), sizes);
                // The map must be listed whatever became of the table: a damaged table costs only
                // what is told from it, not the read.
                ASSERT_TRUE(data.listing);
                const TileAttributes& terrain = data.listing->level.terrain;
                EXPECT_EQ(terrain.readable, c.readable);
                EXPECT_EQ(terrain.count, c.count);
                std::vector<TileKind> kinds;
                for (std::uint32_t value = 0; value < 8; ++value) {
                    kinds.push_back(terrain.KindOf(value));
                }
                EXPECT_EQ(kinds, c.kinds);
                // These two values are compared whole, before the low 16 bits are taken; otherwise
                // they would be looked up as records 0xFFFF and 0xEEEE. They hold even when no
                // table was read.
                EXPECT_EQ(terrain.KindOf(0xFFFFFFFFu), TileKind::NoTile);
                EXPECT_EQ(terrain.KindOf(0xEEEEEEEEu), TileKind::Filled);
                // A value names its record by its low 16 bits.
                EXPECT_EQ(terrain.KindOf(0x00070002u), c.kinds[2]);
                // Nothing of the table reaches the listing. The plane's values past the table's
                // records crash the game as it loads, and a secret switch tile that no switch
                // answers ends it, findings that only a table read tells.
                EXPECT_EQ(data.listing->sections[0].size(), 1u);
                // The expected codes are added in the order in which the findings come, since the
                // vectors are compared element by element.
                std::vector<std::string> codes;
                if (c.readable) {
                    // Each readable table here has at most five records and the plane uses eight
                    // values, so this finding goes with all of them, the table of no records
                    // included.
                    codes.push_back("tile-past-table");
                }
                if (c.readable && c.kinds[3] == TileKind::SecretSwitch) {
                    codes.push_back("no-switch-logic");
                }
                EXPECT_EQ(Codes(data.findings), codes);
            }
        }
    }
}

TEST_F(TileAttributeTable, KeepsTheKindsOfTheRecordsThatAValueCanName)
{
    // 65586 records, 50 more than 16 bits can name. Record 0xFFFF, the last one within reach, is
    // the only arrow, so a limit that is one too low would lose it.
    std::vector<std::uint32_t> attributes(0x10000 + 50, 1);
    attributes[0xFFFF] = Arrow;
    wwdwriter::Document map = PlaneOfEight({Bomb(0, 0)});
    map.tileAttributes = wwdwriter::UniformTable(attributes);
    const MapData data = Gather(wwdwriter::Write(map));
    ASSERT_TRUE(data.listing);
    const TileAttributes& terrain = data.listing->level.terrain;
    EXPECT_TRUE(terrain.readable);
    // The count tells what the table holds, all 65586, while the kinds stop at the records a value
    // can name, which bounds the memory that a long table takes.
    EXPECT_EQ(terrain.count, attributes.size());
    EXPECT_EQ(terrain.kinds.size(), TileAttributes::NamedRecords);
    // 0x0001FFFF has the low bits 0xFFFF and so names the arrow; 0x00010000 has the low bits 0 and
    // names the first record.
    EXPECT_EQ(terrain.KindOf(0x0001FFFFu), TileKind::ArrowUp);
    EXPECT_EQ(terrain.KindOf(0x00010000u), TileKind::Solid);
}

using LevelFindings = TestFixture;

// Compares the entries found with those expected, by section and by their number in it, counted
// from 1. The finding needs both a readable table and an entry inside the plane.
TEST_F(LevelFindings, AnEntryOnAnArrowTileIsFoundOnlyWithATable)
{
    // Record 1 is an arrow up, 2 the second arrow up, 3 the current, 4 just past the arrows, 5 water.
    const wwdwriter::TileAttributeTable table = wwdwriter::UniformTable({0, Arrow, 0x0F, 0x13, 0x14, 0x0A});
    wwdwriter::Object coin = MakeObject("CoveredPowerup", "LEVEL_COVER", Px(3), Px(0));
    // A cover is listed by what it holds: 80 is a coin, so the entry comes under "Coins".
    coin.heldItem = 80;
    wwdwriter::Object teleporter = MakeObject("SecretTeleporterTrigger", "LEVEL_TELEPORTER", Px(2), Px(0));
    // The objects, the tile values of the plane (4 by 2), whether the map has the table, and the
    // entries found on arrows.
    struct Case {
        const char* what;
        std::vector<wwdwriter::Object> objects;
        // Signed, so the two special values are written as -1, which is 0xFFFFFFFF, and
        // -286331154, which is 0xEEEEEEEE.
        std::vector<std::int32_t> tiles;
        bool table;
        std::vector<std::pair<std::string, std::int32_t>> onArrow;
    };
    // In the case by section the teleporter comes first in the map, yet the coin is reported
    // first, as the sections have their own order. Off the plane, all tiles are arrows on purpose:
    // column 4 of row 0 would give index 0 * 4 + 4 = 4, which is tile (0, 1), so column and row
    // must each be checked against the plane and not the index alone.
    const Case cases[] = {
        {"a bomb on an arrow up", {Bomb(1, 0)}, {0, 1, 0, 0, 0, 0, 0, 0}, true, {{"Tools", 1}}},
        {"a bomb on clear ground", {Bomb(0, 0)}, {0, 1, 0, 0, 0, 0, 0, 0}, true, {}},
        {"on the second arrow up and the current",
         {Bomb(0, 1), Bomb(2, 1), Bomb(3, 1)},
         {0, 0, 0, 0, 2, 0, 3, 0},
         true,
         {{"Tools", 1}, {"Tools", 2}}},
        {"just past the arrows and on water", {Bomb(0, 0), Bomb(1, 0)}, {4, 5, 0, 0, 0, 0, 0, 0}, true, {}},
        {"a hidden coin and a teleporter, by section",
         {teleporter, coin, Bomb(0, 0)},
         {0, 0, 3, 1, 0, 0, 0, 0},
         true,
         {{"Coins", 1}, {"Secrets", 1}}},
        {"a value that names an arrow by its low bits",
         {Bomb(1, 1)},
         {0, 0, 0, 0, 0, 0x00050001, 0, 0},
         true,
         {{"Tools", 1}}},
        {"no tile, and filled", {Bomb(0, 0), Bomb(1, 0)}, {-1, -286331154, 0, 0, 0, 0, 0, 0}, true, {}},
        {"an arrow but no table", {Bomb(1, 0)}, {0, 1, 0, 0, 0, 0, 0, 0}, false, {}},
        {"off the plane", {Bomb(4, 0), Bomb(0, 2)}, {1, 1, 1, 1, 1, 1, 1, 1}, true, {}},
    };
    for (const Case& c : cases) {
        for (const bool compressed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (compressed ? ", compressed" : ""));
            wwdwriter::Document map = PlaneOfEight(c.objects);
            map.planes[0].tiles = c.tiles;
            if (c.table) {
                map.tileAttributes = table;
            }
            const MapData data = Gather(Stored(wwdwriter::WriteLogical(map), compressed));
            ASSERT_TRUE(data.listing);
            std::vector<std::pair<std::string, std::int32_t>> found;
            for (const Finding& finding : data.findings) {
                // A case may raise other findings, such as the one for entries off the plane, and
                // only the arrows matter here.
                if (finding.kind != FindingKind::OnArrow) {
                    continue;
                }
                // Holds while there are at most 100 places; beyond that the count goes on and the
                // places stop, as the crowded map below shows.
                EXPECT_EQ(finding.count, finding.places.size());
                for (const FindingPlace& place : finding.places) {
                    found.emplace_back(place.section, place.number);
                }
                EXPECT_EQ(finding.text, finding.count == 1
                                            ? "1 entry lies on an arrow tile, where a Grunt is carried "
                                              "along and can never pick it up."
                                            : std::to_string(finding.count) +
                                                  " entries lie on arrow tiles, where a Grunt is "
                                                  "carried along and can never pick them up.");
            }
            // Compared after the loop over the findings, so a finding that should have come and
            // did not also fails.
            EXPECT_EQ(found, c.onArrow);
        }
    }

    // A hundred and fifty bombs on an arrow: the first hundred named, all counted.
    wwdwriter::Document crowded = PlaneOfEight(std::vector<wwdwriter::Object>(150, Bomb(1, 0)));
    crowded.planes[0].tiles = {0, 1, 0, 0, 0, 0, 0, 0};
    crowded.tileAttributes = table;
    const MapData data = Gather(wwdwriter::Write(crowded));
    ASSERT_EQ(Codes(data.findings), (std::vector<std::string>{"on-arrow"}));
    EXPECT_EQ(data.findings[0].count, 150u);
    ASSERT_EQ(data.findings[0].places.size(), 100u);
    // The numbers start at 1, so the hundredth place has number 100. The text still gives the full
    // count.
    EXPECT_EQ(data.findings[0].places.back().number, 100);
    EXPECT_EQ(data.findings[0].text,
              "150 entries lie on arrow tiles, where a Grunt is carried along and can never pick them up.");
}

// Each case places its logics in the top row and compares the names reported with those expected,
// in the map's order.
TEST_F(LevelFindings, AnObjectOfALogicTheGameDoesNotKnowIsFound)
{
    // The logics of the objects, at tiles (0,0), (1,0), ..., and those found unknown, decoded.
    struct Case {
        const char* what;
        std::vector<std::string> logics;
        std::vector<std::string> unknown;
    };
    // An empty logic is not reported, although IsKnownLogic says false for it, so the finding must
    // leave it out by itself. Names are reported in UTF-8: the byte 0x80 is the euro sign in
    // Windows-1252 and comes out as the three bytes E2 82 AC. A NUL and a name longer than any
    // known one are kept whole.
    const Case cases[] = {
        {"logics the game knows", {"GruntCreationPoint", "Wormhole", "UFO", "EyeCandy", "BehindCandy"}, {}},
        {"an empty logic", {"", "BehindCandy"}, {}},
        {"the editor guide's spelling", {"CoveredPowerUp"}, {"CoveredPowerUp"}},
        {"letter case and a trailing blank", {"ingameicon", "InGameIcon "}, {"ingameicon", "InGameIcon "}},
        {"Windows-1252 and a NUL",
         {"Brick\x80Wall", std::string("UFO\0", 4)},
         {"Brick\xe2\x82\xac"
          "Wall",
          std::string("UFO\0", 4)}},
        {"longer than any logic",
         {"ASecretTeleporterTriggerThatIsTooLong"},
         {"ASecretTeleporterTriggerThatIsTooLong"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<wwdwriter::Object> objects = {Bomb(3, 1)};
        std::uint32_t column = 0;
        for (const std::string& logic : c.logics) {
            // The column grows with each logic, so five logics put the last at column 4, outside
            // the plane. The case of known logics has five and still expects no findings.
            objects.push_back(MakeObject(logic, "LEVEL_THING", Px(column++), 0));
        }
        const MapData data = Gather(wwdwriter::Write(PlaneOfEight(objects)));
        ASSERT_TRUE(data.listing);
        // Here the whole list must be empty, not just free of unknown logics, so the case also
        // proves that nothing else is raised.
        if (c.unknown.empty()) {
            EXPECT_TRUE(data.findings.empty());
            continue;
        }
        ASSERT_EQ(Codes(data.findings), (std::vector<std::string>{"unknown-logic"}));
        const Finding& finding = data.findings[0];
        EXPECT_EQ(finding.count, c.unknown.size());
        std::vector<std::string> logics;
        for (const FindingPlace& object : finding.places) {
            logics.push_back(object.logic);
            EXPECT_EQ(object.row, 0u);
        }
        EXPECT_EQ(logics, c.unknown);
        EXPECT_EQ(
            finding.text,
            finding.count == 1
                ? "1 object has a logic that the game does not know, so the game leaves it out of the level."
                : std::to_string(finding.count) +
                      " objects have logics that the game does not know, so the game leaves them out of "
                      "the level.");
    }

    // A hundred and thirty of them: the first hundred in the map's order, with their tiles.
    std::vector<wwdwriter::Object> many = {Bomb(0, 0)};
    for (std::uint32_t at = 0; at < 130; ++at) {
        // The columns run to 129 on a plane 4 tiles wide. The tile comes from the position alone:
        // Px(99) is 3184, and 3184 / 32 is 99. The bomb before them is of a known logic and takes
        // no place, so place 99 is "Scenery99".
        many.push_back(MakeObject("Scenery" + std::to_string(at), "LEVEL_THING", Px(at), Px(1)));
    }
    const MapData data = Gather(wwdwriter::Write(PlaneOfEight(many)));
    ASSERT_EQ(Codes(data.findings), (std::vector<std::string>{"unknown-logic"}));
    EXPECT_EQ(data.findings[0].count, 130u);
    ASSERT_EQ(data.findings[0].places.size(), 100u);
    EXPECT_EQ(data.findings[0].places[99].logic, "Scenery99");
    EXPECT_EQ(data.findings[0].places[99].column, 99u);
    EXPECT_EQ(data.findings[0].places[99].row, 1u);
}

// A switch is reported when its target differs from its own tile in column or row. The target is
// reported as it stands, even when it lies outside the plane.
TEST_F(LevelFindings, ASwitchThatNamesATileNotItsOwnIsFound)
{
    const auto switchAt = [](const std::string& logic, std::uint32_t column, std::uint32_t row,
                             std::int32_t x, std::int32_t y) {
        wwdwriter::Object object = MakeObject(logic, "LEVEL_SWITCH", Px(column), Px(row));
        object.id = wwdwriter::CowId(object);
        object.targetTileX = x;
        object.targetTileY = y;
        return object;
    };
    // The objects, and the switches found as (column, row, target column, target row).
    struct Case {
        const char* what;
        std::vector<wwdwriter::Object> objects;
        // Signed 64-bit numbers hold both the unsigned columns and rows and a negative target such
        // as -1.
        std::vector<std::array<std::int64_t, 4>> found;
    };
    // Only the exact logic "TileTriggerSwitch" counts: other triggers name tiles too, and the
    // lower-case spelling is not the same logic. In the last case the middle switch, at (1, 1),
    // names its own tile and drops out, which leaves the first and the third in the map's order.
    const Case cases[] = {
        {"a switch that names its own tile", {switchAt("TileTriggerSwitch", 2, 1, 2, 1)}, {}},
        {"another column", {switchAt("TileTriggerSwitch", 2, 1, 3, 1)}, {{2, 1, 3, 1}}},
        {"another row", {switchAt("TileTriggerSwitch", 2, 1, 2, 0)}, {{2, 1, 2, 0}}},
        {"a tile left of the plane", {switchAt("TileTriggerSwitch", 0, 1, -1, 1)}, {{0, 1, -1, 1}}},
        {"other logics that name tiles",
         {switchAt("TileTrigger", 2, 1, 3, 1), switchAt("TileSecretTrigger", 2, 1, 0, 0),
          switchAt("tiletriggerswitch", 1, 1, 0, 0)},
         {}},
        {"in the map's order",
         {switchAt("TileTriggerSwitch", 3, 1, 0, 0), switchAt("TileTriggerSwitch", 1, 1, 1, 1),
          switchAt("TileTriggerSwitch", 0, 0, 1, 1)},
         {{3, 1, 0, 0}, {0, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<wwdwriter::Object> objects = {Bomb(0, 0)};
        objects.insert(objects.end(), c.objects.begin(), c.objects.end());
        const MapData data = Gather(wwdwriter::Write(PlaneOfEight(objects)));
        ASSERT_TRUE(data.listing);
        std::vector<std::array<std::int64_t, 4>> found;
        for (const Finding& finding : data.findings) {
            if (finding.kind != FindingKind::SwitchTile) {
                continue;
            }
            EXPECT_EQ(finding.count, finding.places.size());
            for (const FindingPlace& stray : finding.places) {
                // The target is optional, since other kinds of finding have none, and it is read
                // on the next line, so the test must stop here if it is absent.
                ASSERT_TRUE(stray.target);
                found.push_back({stray.column, stray.row, (*stray.target)[0], (*stray.target)[1]});
            }
            EXPECT_EQ(
                finding.text,
                finding.count == 1
                    ? "1 switch names a tile other than its own in Speed X and Speed Y, so pressing it "
                      "changes that tile; CalcCowID sets them to the switch's own tile."
                    : std::to_string(finding.count) +
                          " switches name tiles other than their own in Speed X and Speed Y, so pressing "
                          "them changes those tiles; CalcCowID sets them to each switch's own tile.");
        }
        EXPECT_EQ(found, c.found);
    }

    std::vector<wwdwriter::Object> many;
    for (std::int32_t at = 0; at < 120; ++at) {
        // All stand at (1, 1) and name row 0, so each is astray, even the one whose target column
        // is 1. There is no bomb this time, which is why "no-items" follows.
        many.push_back(switchAt("TileTriggerSwitch", 1, 1, at, 0));
    }
    const MapData data = Gather(wwdwriter::Write(PlaneOfEight(many)));
    ASSERT_EQ(Codes(data.findings), (std::vector<std::string>{"switch-tile", "no-items"}));
    EXPECT_EQ(data.findings[0].count, 120u);
    ASSERT_EQ(data.findings[0].places.size(), 100u);
    EXPECT_EQ((*data.findings[0].places[99].target)[0], 99);
}

// One map that raises six findings at once, to fix their order and the shape of each in the JSON
// line.
TEST_F(LevelFindings, AllComeInTheirOrderWithTheirKeys)
{
    // Placed twice below, on the arrow at (1, 0), this letter gives two findings: two entries on
    // an arrow, and a W that is there 2 times.
    wwdwriter::Object letter = MakeObject("InGameIcon", "GAME_INGAMEICONZ_SECRETW", Px(1), Px(0));
    wwdwriter::Object stray = MakeObject("TileTriggerSwitch", "LEVEL_SWITCH", Px(0), Px(0));
    // Only the column is set; the row stays at its default, which the JSON below shows as 0, the
    // switch's own row.
    stray.targetTileX = 3;
    wwdwriter::Document map =
        PlaneOfEight({letter, letter, Bomb(9, 9), MakeObject("BrickWall", "LEVEL_BRICKZ", 0, 0), stray});
    // Only the values 0 and 1 are used, to match the table of two records, so no tile lies past
    // the table and no further finding comes in.
    map.planes[0].tiles = {0, 1, 0, 0, 0, 0, 0, 0};
    map.tileAttributes = wwdwriter::UniformTable({0, Arrow});
    theMap = CMap();
    const MapData data = Gather(wwdwriter::Write(map));
    // The switch stands on clear ground, which is no switch: an error, first.
    EXPECT_EQ(Codes(data.findings),
              (std::vector<std::string>{"switch-on-unknown-tile", "switch-tile", "off-plane", "unknown-logic",
                                        "on-arrow", "warp-letters"}));
    std::string line;
    AppendJsonLine(line, data);
    // The ordered kind of JSON keeps the keys as they were written, so the test can check their
    // order; the library's default kind would sort them.
    const Json object = Json::parse(line);
    // The list of places goes under a name that fits the finding: "places", "switches", "entries"
    // or "objects". The letters have neither a count nor places but a "repeated" key.
    const std::vector<std::vector<std::string>> keys = {
        {"finding", "severity", "count", "places", "text"},
        {"finding", "severity", "count", "switches", "text"},
        {"finding", "severity", "count", "entries", "text"},
        {"finding", "severity", "count", "objects", "text"},
        {"finding", "severity", "count", "entries", "text"},
        {"finding", "severity", "repeated", "text"},
    };
    const std::vector<std::string> severities = {"error",   "warning", "warning",
                                                 "warning", "warning", "warning"};
    // The loop below indexes the findings by these keys, so a different number of them has to stop
    // the test first.
    ASSERT_EQ(object["findings"].size(), keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at) {
        std::vector<std::string> found;
        for (const auto& item : object["findings"][at].items()) {
            found.push_back(item.key());
        }
        EXPECT_EQ(found, keys[at]);
        EXPECT_EQ(object["findings"][at]["severity"], severities[at]);
        const std::string text = object["findings"][at]["text"];
        EXPECT_EQ(text.back(), '.');
    }
    EXPECT_EQ(
        object["findings"][0]["places"],
        Json::parse(
            R"([{"column":0,"row":0,"x":16,"y":16,"message":"Switch on an unknown tile at: x=16, y=16"}])"));
    EXPECT_EQ(object["findings"][5]["text"], "WARP letters: W is placed 2 times on this map.");
    EXPECT_EQ(object["findings"][4]["entries"], Json::parse(R"([{"section":"WARP Letters","number":1},)"
                                                            R"({"section":"WARP Letters","number":2}])"));
    EXPECT_EQ(object["findings"][3]["objects"], Json::parse(R"([{"logic":"BrickWall","column":0,"row":0}])"));
    EXPECT_EQ(object["findings"][1]["switches"],
              Json::parse(R"([{"column":0,"row":0,"targetColumn":3,"targetRow":0}])"));
}

using MegaphoneQueueTest = TestFixture;

// Covers both kinds of megaphone, those lying open and those hidden under a cover, among objects
// that only resemble them.
TEST_F(MegaphoneQueueTest, TheMegaphonesComeByTheirScoreAndThoseOfOneScoreInTheMapsOrder)
{
    const auto megaphone = [](std::int32_t score, std::int32_t item, std::uint32_t column) {
        wwdwriter::Object object =
            MakeObject("InGameIcon", "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ", Px(column), Px(1));
        object.score = score;
        object.megaphoneItem = item;
        return object;
    };
    // A cover counts as a megaphone when the item it holds is 50. The one that holds 13 below has
    // the score -9 and would come near the front if it were taken for one.
    const auto covering = [](const char* logic, std::int32_t held, std::int32_t score, std::int32_t item,
                             std::uint32_t column) {
        wwdwriter::Object object = MakeObject(logic, "LEVEL_COVER", Px(column), Px(0));
        object.heldItem = held;
        object.score = score;
        object.megaphoneItem = item;
        return object;
    };
    wwdwriter::Object notAMegaphone = megaphone(-7, 8, 0);
    // One letter short of the right image set, so matching by the start of the name would be too
    // loose.
    notAMegaphone.imageSet = "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONE";
    wwdwriter::Object otherLogic = megaphone(-8, 8, 0);
    // The right image set under another logic is no megaphone either. Both impostors have low
    // scores, so a mistake would show near the head of the queue.
    otherLogic.logic = "FrontCandy";
    // Sorted by score, the queue is the lowest number, -1, 0 and then the three with 3, which keep
    // the map's order: items 8, 0 and 999. A sort that is not stable could mix these. The lowest
    // score is written as -2147483647 - 1 because 2147483648 does not fit in an int, and comparing
    // scores by subtraction would overflow on it.
    const wwdwriter::Document map = PlaneOfEight({
        megaphone(3, 8, 1),
        covering("CoveredPowerup", 50, -1, 80, 2),
        covering("GiantRock", 50, 3, 0, 3),
        megaphone(0, 90, 0),
        covering("CoveredPowerup", 13, -9, 8, 0),
        notAMegaphone,
        otherLogic,
        covering("GiantRock", 50, 3, 999, 1),
        megaphone(-2147483647 - 1, 50, 3),
    });
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const MapData data = Gather(Stored(wwdwriter::WriteLogical(map), compressed));
        std::string line;
        AppendJsonLine(line, data);
        // An item code without a name keeps its number and gets a null item, so 0, 50 and 999 stay
        // in the queue.
        EXPECT_EQ(Json::parse(line)["megaphones"],
                  Json::parse(
                      R"([{"order":-2147483648,"itemCode":50,"item":null,"column":3,"row":1,"hidden":false},)"
                      R"({"order":-1,"itemCode":80,"item":"Coin","column":2,"row":0,"hidden":true},)"
                      R"({"order":0,"itemCode":90,"item":"\"W\" Letter","column":0,"row":1,"hidden":false},)"
                      R"({"order":3,"itemCode":8,"item":"Gravity Boots","column":1,"row":1,"hidden":false},)"
                      R"({"order":3,"itemCode":0,"item":null,"column":3,"row":0,"hidden":true},)"
                      R"({"order":3,"itemCode":999,"item":null,"column":1,"row":0,"hidden":true}])"));
        std::string level;
        AppendJsonLevel(level, data);
        // The line and the level form must tell the same queue, so it is compared with the one
        // just checked.
        EXPECT_EQ(Json::parse(level)["megaphones"], Json::parse(line)["megaphones"]);
    }

    // A map without a megaphone has an empty queue.
    const MapData none = Gather(wwdwriter::Write(PlaneOfEight({Bomb(0, 0)})));
    std::string line;
    AppendJsonLine(line, none);
    // The key must be there with an empty array: a missing key would read as null, which is not
    // equal to it.
    EXPECT_EQ(Json::parse(line)["megaphones"], Json::array());
}

using DragAndDrop = TestFixture;

// Guards the plain run against the table: neither a good one, which would put each entry on an
// arrow, nor a damaged one may change the console or the stats file.
TEST_F(DragAndDrop, ShowsAndWritesTheSameWhateverTheTable)
{
    wwdwriter::TileAttributeTable arrows = wwdwriter::UniformTable(std::vector<std::uint32_t>(300, Arrow));
    const std::vector<std::pair<const char*, std::function<void(wwdwriter::Document&)>>> tables = {
        {"every tile an arrow", [&arrows](wwdwriter::Document& map) { map.tileAttributes = arrows; }},
        {"far past the end",
         [&arrows](wwdwriter::Document& map) {
             map.tileAttributes = arrows;
             map.tileAttributes->offset = 0xFFFFFFF0u;
         }},
        {"too long",
         [&arrows](wwdwriter::Document& map) {
             map.tileAttributes = arrows;
             // One more than the 300 records that are written, so the reader would have to run
             // past the last record.
             map.tileAttributes->count = 301;
         }},
        {"an unknown tag",
         [&arrows](wwdwriter::Document& map) {
             map.tileAttributes = arrows;
             map.tileAttributes->records[9].tag = 9;
         }},
    };
    const std::string expectedConsole =
        ReadFile(std::filesystem::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_console.txt");
    const std::string expectedStats =
        ReadFile(std::filesystem::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_statz.txt");
    for (const auto& [what, change] : tables) {
        SCOPED_TRACE(what);
        wwdwriter::Document demo = wwdwriter::DemoMap();
        change(demo);
        const wwdwriter::Document plain = wwdwriter::DemoMap();
        // 0 stores the document plain and 2 compressed, the same flag that Stored sets.
        for (const unsigned char flags : {0, 2}) {
            demo.flags = flags;
            wwdwriter::Document without = plain;
            without.flags = flags;
            // Both runs use the same file name and flags and differ only in the table, so any
            // difference in the output comes from it.
            const InProcessResult with = RunInProcess(wwdwriter::Write(demo), "Demo.WWD");
            const InProcessResult before = RunInProcess(wwdwriter::Write(without), "Demo.WWD");
            EXPECT_EQ(with.console, before.console);
            EXPECT_EQ(with.stats, before.stats);
        }
        // The real binary, dropped onto, as the committed demo map shows and writes.
        demo.flags = 0;
        // A new directory for each table, so a stats file from the run before cannot stand in for
        // one that was not written.
        TempDir dir;
        dir.Write("Demo.WWD", wwdwriter::Write(demo));
        const RunResult run = RunBinary(dir.Path(), {"Demo.WWD"});
        EXPECT_EQ(run.console, expectedConsole);
        EXPECT_EQ(ReadFile(dir.Path() / "Demo_statz.txt"), expectedStats);
    }
}

// Reads the same document with and without gathering. The entries must be listed both ways, while
// the queue, the findings' places and the table are filled in only when asked for.
TEST_F(DragAndDrop, TheListingGathersTheLevelOnlyWhenAsked)
{
    wwdwriter::Object megaphone =
        MakeObject("InGameIcon", "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ", Px(1), Px(0));
    megaphone.megaphoneItem = 8;
    // One object for each thing to gather: the megaphone makes a queue of one and stands on the
    // arrow at (1, 0), and the other object has a logic the game does not know. Without gathering,
    // each of these counts must be 0 and not left over from elsewhere.
    wwdwriter::Document map = PlaneOfEight({megaphone, MakeObject("BrickWall", "LEVEL_BRICKZ", 0, 0)});
    map.tileAttributes = wwdwriter::UniformTable({0, Arrow});
    const std::string document = wwdwriter::Write(map);
    for (const bool gather : {false, true}) {
        SCOPED_TRACE(gather ? "gathered" : "not gathered");
        // Both the map and the listing are new in each round, so what one round gathered cannot
        // show in the other.
        theMap = CMap();
        Listing listing;
        const Outcome read = ReadListing(
            theMap, [&document](CMap& into) { return into.LoadFrom("Level.WWD", document); }, {}, listing,
            gather);
        ASSERT_FALSE(read.Stops());
        EXPECT_EQ(listing.sections[0].size(), 1u);
        EXPECT_EQ(listing.level.megaphones.size(), gather ? 1u : 0u);
        EXPECT_EQ(listing.level.places[FindingKind::UnknownLogic].count, gather ? 1u : 0u);
        EXPECT_EQ(listing.level.terrain.readable, gather);
        EXPECT_EQ(listing.level.places[FindingKind::OnArrow].count, gather ? 1u : 0u);
    }
}
