// The level findings of a listing: WARP letters repeated, entries off the main plane
// and a main plane with objects but no entry, each present and absent; and the same findings
// gathered from maps read in process.
#include <functional>
#include <gtest/gtest.h>

#include "stats/findings.h"
#include "stats/map_data.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Index of the WARP letters in Listing::sections, whose order is that of the console: Tools is 0,
// Coins 3.
constexpr std::size_t Warp = 4;

// A listing with the letters given ("WARP" for one each) and a bomb at (1,1).
Listing WithLetters(const std::string& letters)
{
    Listing listing;
    // The bomb keeps the listing from being empty, so that no case gets the no-items finding; it
    // and the letters lie on the 8 by 8 plane, which rules out off-plane too.
    listing.sections[0].push_back({1, "Bomb", Note::Plain, 1, 1});
    std::int32_t number = 0;
    for (const char letter : letters) {
        const std::string_view names[] = {"\"W\" Letter", "\"A\" Letter", "\"R\" Letter", "\"P\" Letter"};
        // The place in "WARP" picks the name, so R is 2. Another character would give npos and an
        // index past the array, so callers pass only W, A, R and P.
        const std::size_t at = std::string_view("WARP").find(letter);
        listing.sections[Warp].push_back({++number, names[at], Note::Hidden, 2, 2});
    }
    return listing;
}

std::vector<std::string> Strings(const std::vector<std::string_view>& views)
{
    return {views.begin(), views.end()};
}

} // namespace

TEST(Findings, OnlyAWarpLetterPlacedMoreThanOnceIsFound)
{
    // The letters on a map; the finding's repeated letters and its text, or no text when there is
    // no finding. An area's letters are spread over its levels, so one letter, some or none is
    // ordinary.
    struct Case {
        std::string letters;
        std::vector<std::string> repeated;
        std::string text;
    };
    // The repeated letters come in the order of WARP whatever their order on the map: PPRRRWW
    // gives W, R, P. The count is of all placings, so the A in WARPPPAA counts 3, not the 2 extra
    // ones.
    const Case cases[] = {
        {"WARP", {}, ""},
        {"PRAW", {}, ""},
        {"", {}, ""},
        {"W", {}, ""},
        {"RW", {}, ""},
        {"WAR", {}, ""},
        {"WWARP", {"W"}, "WARP letters: W is placed 2 times on this map."},
        {"WW", {"W"}, "WARP letters: W is placed 2 times on this map."},
        {"WARPPPAA", {"A", "P"}, "WARP letters: A is placed 3 times and P 3 times on this map."},
        {"WWA", {"W"}, "WARP letters: W is placed 2 times on this map."},
        {"PPRRRWW",
         {"W", "R", "P"},
         "WARP letters: W is placed 2 times, R 3 times and P 2 times on this map."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::vector<Finding> findings = FindFindings(WithLetters(c.letters), 8, 8, 10);
        if (c.text.empty()) {
            EXPECT_TRUE(findings.empty());
            continue;
        }
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].kind, FindingKind::WarpLetters);
        EXPECT_EQ(FindingCode(findings[0].kind), "warp-letters");
        EXPECT_EQ(Strings(findings[0].repeated), c.repeated);
        EXPECT_EQ(findings[0].text, c.text);
    }
}

TEST(Findings, EntriesOffTheMainPlaneAreNamedUpToAHundredAndCountedAll)
{
    // The plane's size, the tiles of the coins on it, and which of them lie off it.
    struct Case {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> tiles;
        // Numbers of the entries expected off the plane, counted from 1 in the order of the tiles.
        std::vector<std::int32_t> off;
        std::string text;
    };
    // A tile is on the plane when its column is below the width and its row below the height: on 8
    // by 4, (7,3) is on and (8,0) off. The far tile would be -1 if taken as signed, and a height
    // of -3 would be 4294967293 if taken as unsigned; either conversion would let an entry through
    // that has to be found.
    const Case cases[] = {
        {"all on it", 8, 4, {{0, 0}, {7, 3}, {3, 2}}, {}, ""},
        {"the last column and row are its own", 8, 4, {{7, 0}, {0, 3}}, {}, ""},
        {"one column past",
         8,
         4,
         {{7, 3}, {8, 0}},
         {2},
         "1 entry lies outside the main plane of 8 by 4 tiles."},
        {"one row past",
         8,
         4,
         {{0, 4}, {1, 1}, {2, 9}},
         {1, 3},
         "2 entries lie outside the main plane of 8 by 4 tiles."},
        {"far away",
         8,
         4,
         {{4294967295u, 4294967295u}},
         {1},
         "1 entry lies outside the main plane of 8 by 4 tiles."},
        {"no width", 0, 4, {{0, 0}, {1, 1}}, {1, 2}, "2 entries lie outside the main plane of 0 by 4 tiles."},
        {"a negative height", 8, -3, {{0, 0}}, {1}, "1 entry lies outside the main plane of 8 by -3 tiles."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listing listing;
        std::int32_t number = 0;
        for (const auto& [column, row] : c.tiles) {
            listing.sections[3].push_back({++number, "Coin", Note::Plain, column, row});
        }
        const std::vector<Finding> findings = FindFindings(listing, c.width, c.height, 3);
        if (c.off.empty()) {
            EXPECT_TRUE(findings.empty());
            continue;
        }
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(FindingCode(findings[0].kind), "off-plane");
        EXPECT_EQ(findings[0].count, c.off.size());
        std::vector<std::int32_t> numbers;
        for (const FindingPlace& place : findings[0].places) {
            EXPECT_EQ(place.section, "Coins");
            numbers.push_back(place.number);
        }
        EXPECT_EQ(numbers, c.off);
        EXPECT_EQ(findings[0].text, c.text);
    }

    // Entries off the plane in every section, the teleporter too: the first hundred by section
    // and number, and all of them counted.
    Listing crowded;
    // Six sections of 30 entries make 180, all in column 99 of a plane 8 wide.
    for (std::size_t section = 0; section < SectionCount; ++section) {
        for (std::int32_t number = 1; number <= 30; ++number) {
            crowded.sections[section].push_back({number, "Secret Teleporter", Note::Bare, 99, 0});
        }
    }
    const std::vector<Finding> findings = FindFindings(crowded, 8, 8, 180);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].count, 180u);
    // The cap shortens places only, not count. Tools fills places 0 to 29, Toys 30 to 59 and
    // Powerups 60 to 89, which leaves 90 to 99 for Coins 1 to 10.
    ASSERT_EQ(findings[0].places.size(), FindingNamed);
    EXPECT_EQ(findings[0].places.front().section, "Tools");
    EXPECT_EQ(findings[0].places.front().number, 1);
    EXPECT_EQ(findings[0].places[30].section, "Toys");
    EXPECT_EQ(findings[0].places.back().section, "Coins");
    EXPECT_EQ(findings[0].places.back().number, 10);
    EXPECT_EQ(findings[0].text, "180 entries lie outside the main plane of 8 by 8 tiles.");
}

TEST(Findings, AMainPlaneWithObjectsButNoEntryIsNoGruntzLevel)
{
    const std::string text = "No Gruntz item, coin, letter or secret on this map: is it a Gruntz level?";
    // The finding needs both halves: objects on the plane (12 here) and an empty listing. With 0
    // objects, or with a single bomb or secret listed, there is none.
    const std::vector<Finding> none = FindFindings(Listing{}, 8, 8, 12);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(FindingCode(none[0].kind), "no-items");
    EXPECT_EQ(none[0].text, text);
    EXPECT_TRUE(FindFindings(Listing{}, 8, 8, 0).empty());
    EXPECT_TRUE(FindFindings(WithLetters(""), 8, 8, 12).empty());
    Listing secretOnly;
    secretOnly.sections[SecretsSection].push_back({1, "Secret Switch", Note::Hidden, 1, 1});
    EXPECT_TRUE(FindFindings(secretOnly, 8, 8, 12).empty());
}

TEST(Findings, FindingsComeInTheirOrder)
{
    Listing listing = WithLetters("WW");
    // Both letters lie at (2,2), on the plane, so the shovel at (50,50) is the only entry off it
    // and each finding has one cause.
    listing.sections[0].push_back({2, "Shovel", Note::Plain, 50, 50});
    const std::vector<Finding> findings = FindFindings(listing, 8, 8, 4);
    ASSERT_EQ(findings.size(), 2u);
    // The warnings come in their order: off-plane before warp-letters.
    EXPECT_EQ(findings[0].kind, FindingKind::OffPlane);
    EXPECT_EQ(findings[1].kind, FindingKind::WarpLetters);
    // No-items cannot appear in the list above, as it needs a listing without entries and the
    // other two need entries; only its code is checked.
    EXPECT_EQ(FindingCode(FindingKind::NoItems), "no-items");
}

using GatheredFindings = FreshMapTest;

TEST_F(GatheredFindings, AMapReadInProcessHasTheFindingsOfItsListing)
{
    // A map's objects, its plane's size and the codes of its findings.
    struct Case {
        const char* what;
        std::vector<wwdwriter::Object> objects;
        std::int32_t width;
        std::vector<std::string> codes;
    };
    const auto icon = [](const char* imageSet, std::uint32_t column) {
        // Places the icon in the middle of its 32-pixel tile in the top row: column 9 gives x =
        // 304, and 304 / 32 is 9 again, past a plane of width 8.
        return MakeObject("InGameIcon", imageSet, column * 32 + 16, 16);
    };
    // A letter off the plane still counts as placed, so W in columns 9 and 2 is both off-plane and
    // repeated. The candy is an object that gives no entry, which makes the no-items case.
    const Case cases[] = {
        {"a bomb", {icon("GAME_INGAMEICONZ_TOOLZ_BOMBZ", 1)}, 8, {}},
        {"a letter off the plane", {icon("GAME_INGAMEICONZ_SECRETW", 9)}, 8, {"off-plane"}},
        {"one letter twice, once off the plane",
         {icon("GAME_INGAMEICONZ_SECRETW", 9), icon("GAME_INGAMEICONZ_SECRETW", 2)},
         8,
         {"off-plane", "warp-letters"}},
        {"nothing to list", {MakeObject("BehindCandy", "LEVEL_CANDY", 0, 0)}, 8, {"no-items"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads into the same theMap, so what the case before left in it has to go
        // first.
        theMap = CMap();
        const std::string document = wwdwriter::Write(MapWithObjects(c.objects, c.width));
        // The loader only refers to document, which therefore has to live until GatherMapData has
        // called it.
        const MapData data = GatherMapData(
            theMap, "Level.WWD", [&document](CMap& map) { return map.LoadFrom("Level.WWD", document); });
        ASSERT_FALSE(data.error);
        std::vector<std::string> codes;
        for (const Finding& finding : data.findings) {
            codes.emplace_back(FindingCode(finding.kind));
        }
        EXPECT_EQ(codes, c.codes);
    }
}
