/*
 * Checks which objects the listing takes as items, in which section and in what wording. Most
 * tests build a map from a few objects, write it to bytes, run the program on them in process and
 * compare single sections of the console text, so reading and listing are tested together. The
 * last test looks at the item tables directly, since the listing depends on their codes and image
 * sets being unique.
 */
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "map/the_map.h"
#include "stats/listing.h"
#include "test_support.h"

using namespace testing_support;
using wwdwriter::Object;

namespace {

// The image set is the same for every cover, so only the two codes can decide what is listed. A
// held code of 50 stands for a megaphone, and then the megaphone code names the item; with another
// held code the megaphone code is not listed.
Object Covering(const char* logic, std::int32_t held, std::int32_t megaphone, std::uint32_t x,
                std::uint32_t y)
{
    Object object = MakeObject(logic, "LEVEL_COVER", x, y);
    object.heldItem = held;
    object.megaphoneItem = megaphone;
    return object;
}

// The item called goes in the megaphone code, the field that a cover uses for a hidden megaphone.
Object Megaphone(std::int32_t item, std::uint32_t x, std::uint32_t y)
{
    Object object = MakeObject("InGameIcon", "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ", x, y);
    object.megaphoneItem = item;
    return object;
}

// The console lines of one section for a map of these objects.
std::string SectionLines(std::vector<Object> objects, const std::string& heading)
{
    // The result is compared with entry lines alone, without the heading or the total, so a
    // section that lists nothing gives an empty string.
    return ConsoleSection(RunInProcess(wwdwriter::Write(MapWithObjects(std::move(objects)))).console,
                          heading);
}

using CategoryListing = FreshMapTest;

} // namespace

TEST_F(CategoryListing, WritesTheFourFormsOfEntry)
{
    // The objects alternate between sections to show that numbers count within a section: the coin
    // comes second in the map, yet the Gravity Boots after it are still tool 2. The shovel is held
    // code 50 with megaphone code 13, and its pixel row 400 falls in tile row 12.
    const std::string console =
        RunInProcess(wwdwriter::Write(MapWithObjects({
                         MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 100, 140),
                         Covering("CoveredPowerup", 80, 0, 330, 230),
                         Megaphone(8, 64, 64),
                         Covering("GiantRock", 50, 13, 0, 400),
                     })))
            .console;
    // An item in sight has three spaces before the bar, where the other forms have a bracketed
    // word and two.
    EXPECT_EQ(ConsoleSection(console, "Tools"), "#1  Bomb   |  Tile: (3,4)\n"
                                                "#2  Gravity Boots (megaphone)  |  Tile: (2,2)\n"
                                                "#3  Shovel (hidden megaphone)  |  Tile: (0,12)\n");
    EXPECT_EQ(ConsoleSection(console, "Coins"), "#1  Coin (hidden)  |  Tile: (10,7)\n");
    // Each item is listed in its own section alone.
    for (const char* other : {"Toys", "Powerups", "WARP Letters", "Secrets"}) {
        // The section's name is added to a failure's message, as the loop would otherwise not tell
        // which one failed.
        EXPECT_EQ(ConsoleSection(console, other), "") << other;
    }
}

TEST_F(CategoryListing, FollowsTheRulesOfEachKindOfObject)
{
    // Objects, the section they are listed in, and its lines.
    struct Case {
        const char* what;
        std::vector<Object> objects;
        const char* heading;
        std::string lines;
    };
    // Several cases sit on an edge. Held 50 with megaphone 57 lists Conversion, while megaphone 50
    // or 0 lists nothing, and held 0 with megaphone 1 shows that the megaphone code is not used as
    // a fallback. Positions have to be divided as unsigned numbers: 0xFFFFFFFF / 32 is 134217727
    // and 0x80000000 / 32 is 67108864, where signed ones would give other tiles.
    const std::vector<Case> cases = {
        {"coins in sight, hidden and by megaphone, numbered in object order",
         {MakeObject("InGameIcon", "GAME_INGAMEICONZ_POWERUPZ_COIN", 40, 40),
          Covering("GiantRock", 80, 0, 64, 0), Megaphone(80, 0, 64)},
         "Coins",
         "#1  Coin   |  Tile: (1,1)\n#2  Coin (hidden)  |  Tile: (2,0)\n#3  Coin (megaphone)  |  Tile: "
         "(0,2)\n"},
        {"held megaphone is listed by its megaphone code only",
         {Covering("CoveredPowerup", 50, 57, 0, 0)},
         "Powerups",
         "#1  Conversion (hidden megaphone)  |  Tile: (0,0)\n"},
        {"held megaphone of no item",
         {Covering("CoveredPowerup", 50, 50, 0, 0), Covering("GiantRock", 50, 0, 0, 0)},
         "Tools",
         ""},
        {"held codes 0, 20 and 50 name no tool",
         {Covering("CoveredPowerup", 0, 1, 0, 0), Covering("CoveredPowerup", 20, 0, 0, 0)},
         "Tools",
         ""},
        {"a covering object is not listed by its image set",
         {MakeObject("CoveredPowerup", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0)},
         "Tools",
         ""},
        {"a megaphone is never its own item, and 0 names nothing", {Megaphone(0, 0, 0)}, "Powerups", ""},
        {"names that differ by case or one character",
         {MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMB", 0, 0),
          MakeObject("InGameIcon", "game_ingameiconz_toolz_bombz", 0, 0),
          MakeObject("IngameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0),
          MakeObject("InGameIcons", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0), Covering("Giantrock", 1, 0, 0, 0),
          Covering("CoveredPowerUp", 1, 0, 0, 0), Covering("GiantRock ", 1, 0, 0, 0)},
         "Tools",
         ""},
        {"pixels 31 and 32, and a position stored as all ones",
         {MakeObject("InGameIcon", "GAME_INGAMEICONZ_SECRETW", 31, 32),
          MakeObject("InGameIcon", "GAME_INGAMEICONZ_SECRETP", 0xFFFFFFFFu, 0x80000000u)},
         "WARP Letters",
         "#1  \"W\" Letter   |  Tile: (0,1)\n#2  \"P\" Letter   |  Tile: (134217727,67108864)\n"},
        {"toys of every kind",
         {MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOYZ_YOYOZ", 0, 0), Covering("GiantRock", 23, 0, 0, 0),
          Megaphone(31, 0, 0)},
         "Toys",
         "#1  Yo-yo   |  Tile: (0,0)\n#2  Baby-Walker (hidden)  |  Tile: (0,0)\n#3  Squeak Toy (megaphone)  "
         "|  "
         "Tile: (0,0)\n"},
    };
    for (const Case& c : cases) {
        // A failed expectation does not end the loop, so the trace is what ties a failure to its
        // case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SectionLines(c.objects, c.heading), c.lines);
    }
}

TEST_F(CategoryListing, EachSectionNumbersFromOne)
{
    // One tool and one toy: a count shared between sections would make the Go-Kart number 2.
    const std::string console =
        RunInProcess(wwdwriter::Write(MapWithObjects({
                         MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_WINGZ", 0, 0),
                         MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOYZ_GOKARTZ", 0, 0),
                     })))
            .console;
    EXPECT_EQ(ConsoleSection(console, "Tools"), "#1  Wings   |  Tile: (0,0)\n");
    EXPECT_EQ(ConsoleSection(console, "Toys"), "#1  Go-Kart   |  Tile: (0,0)\n");
    // The line break after the number keeps 1 from matching the start of 10. The whole console is
    // searched because the totals are not part of a cut section.
    EXPECT_NE(console.find("\nTotal number of Tools: 1\n"), std::string::npos);
    EXPECT_NE(console.find("\nTotal number of Coins: 0\n"), std::string::npos);
}

TEST(ItemCatalogue, CodesAndImageSetsAreUniqueAcrossTheTables)
{
    // The row counts are written by hand, as a pointer does not carry its table's length. A new
    // item needs its count raised here and the sum of 43 (21 + 10 + 7 + 1 + 4) below.
    const std::pair<const ItemEntry*, int> tables[] = {
        {toolItems, 21}, {toyItems, 10}, {powerupItems, 7}, {coinItems, 1}, {warpLetterItems, 4}};
    std::set<int> codes;
    // Holding std::string makes the set compare the text of the names.
    std::set<std::string> imageSets;
    int rows = 0;
    for (const auto& [table, count] : tables) {
        for (int i = 0; i < count; ++i) {
            codes.insert(table[i].number);
            imageSets.insert(table[i].imageSet);
            ++rows;
        }
    }
    EXPECT_EQ(rows, 43);
    // Sets drop duplicates, so a code used twice would leave fewer than 43.
    EXPECT_EQ(codes.size(), 43u);
    EXPECT_EQ(imageSets.size(), 43u);
    // 20 and 50 must stay free: a cover holding 20 lists nothing, and 50 marks a hidden megaphone.
    EXPECT_EQ(codes.count(20) + codes.count(50), 0u);
    EXPECT_STREQ(toolItems[19].displayName, "Welder's Kit");
    // Position 19 has code 21, so a code cannot be worked out as the position plus one.
    EXPECT_EQ(toolItems[19].number, 21);
    EXPECT_STREQ(warpLetterItems[0].displayName, "\"W\" Letter");
}
