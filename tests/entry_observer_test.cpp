/*
 * Runs map documents in process with a callback installed that is handed the listed entries, and
 * checks what it received against the console text and against known values. ObservedRun installs
 * the callback, does the run and replaces the callback with an empty one, leaving copies of the
 * entries beside the run's result. EntryLines picks the entry lines out of the same console text,
 * so the two sequences can be compared by position. theMap is shared state, so a second run in one
 * test starts by resetting it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "stats/entry_observer.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;

namespace {

// An observed entry with its texts owned, so that it outlives the run.
struct Seen {
    std::string section;
    std::int32_t number;
    std::string name;
    std::string note;
    std::uint32_t column;
    std::uint32_t row;
    std::string line;
};

// Observes the entries of one in-process run on `document`.
class ObservedRun {
public:
    explicit ObservedRun(const std::string& document)
    {
        ObserveEntries([this](const ListedEntry& entry) {
            seen.push_back({std::string(entry.section), entry.number, std::string(entry.name),
                            std::string(entry.note), entry.column, entry.row, std::string(entry.line)});
        });
        result = RunInProcess(document, "Demo.WWD");
        // The callback holds this object's address, so it must not stay installed once the object
        // is gone.
        ObserveEntries({});
    }
    std::vector<Seen> seen;
    InProcessResult result;
};

// The console's entry lines, in order.
std::vector<std::string> EntryLines(const std::string& console)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < console.size()) {
        std::size_t end = console.find('\n', start);
        // The end is taken one past the newline, so a line keeps its newline and start moves on in
        // each pass. A last line without a newline ends with the text.
        end = end == std::string::npos ? console.size() : end + 1;
        const std::string line = console.substr(start, end - start);
        if (line.starts_with('#') && line.find("|  Tile: (") != std::string::npos) {
            lines.push_back(line);
        }
        start = end;
    }
    return lines;
}

using EntryObserverTest = FreshMapTest;

TEST_F(EntryObserverTest, SeesEveryLineOfTheDemoMapInOrder)
{
    const ObservedRun run(wwdwriter::Write(wwdwriter::DemoMap()));
    const std::vector<std::string> lines = EntryLines(run.result.console);
    ASSERT_EQ(run.seen.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(run.seen[i].line, lines[i]) << i;
    }
}

TEST_F(EntryObserverTest, GivesEachEntryAsData)
{
    const ObservedRun run(wwdwriter::Write(wwdwriter::DemoMap()));
    // The index counts through the whole run while the number starts again in each section: Toys 3
    // is at index 7, behind five Tools and two Toys.
    const struct {
        std::size_t index;
        const char* section;
        std::int32_t number;
        const char* name;
        const char* note;
        std::uint32_t column;
        std::uint32_t row;
    } cases[] = {
        {0, "Tools", 1, "Bomb", "", 3, 4},
        {1, "Tools", 2, "Shovel", "(hidden)", 4, 4},
        {3, "Tools", 4, "Sword", "(hidden megaphone)", 5, 6},
        {7, "Toys", 3, "Yo-yo", "(megaphone)", 4, 8},
        {13, "Powerups", 5, "Conversion", "(hidden)", 14, 9},
        {17, "Coins", 4, "Coin", "(hidden megaphone)", 7, 6},
        {18, "WARP Letters", 1, "\"W\" Letter", "", 16, 5},
        {22, "Secrets", 1, "Secret Teleporter", "", 22, 2},
        {23, "Secrets", 2, "Secret Switch", "", 1, 12},
        {25, "Secrets", 4, "Secret Switch", "(hidden)", 10, 3},
    };
    ASSERT_EQ(run.seen.size(), 26u);
    for (const auto& c : cases) {
        const Seen& seen = run.seen[c.index];
        EXPECT_EQ(seen.section, c.section) << c.index;
        EXPECT_EQ(seen.number, c.number) << c.index;
        EXPECT_EQ(seen.name, c.name) << c.index;
        EXPECT_EQ(seen.note, c.note) << c.index;
        EXPECT_EQ(seen.column, c.column) << c.index;
        EXPECT_EQ(seen.row, c.row) << c.index;
    }
}

TEST_F(EntryObserverTest, ChangesNeitherConsoleNorStatsText)
{
    const std::string document = wwdwriter::Write(wwdwriter::DemoMap());
    const InProcessResult plain = RunInProcess(document, "Demo.WWD");
    // Without this the second run would start from the map the first one left, and a difference
    // could come from that instead of from the observer.
    theMap = CMap();
    const ObservedRun observed(document);
    EXPECT_EQ(observed.result.console, plain.console);
    EXPECT_EQ(observed.result.stats, plain.stats);
}

TEST_F(EntryObserverTest, TileOfAPixelPositionOfMinusOne)
{
    const ObservedRun run(wwdwriter::Write(
        MapWithObjects({MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0xFFFFFFFFu, 64)})));
    ASSERT_EQ(run.seen.size(), 1u);
    // The position is taken as unsigned: 4294967295 / 32 is 134217727, one less than 2 to the
    // 27th. The row is 64 / 32 = 2.
    EXPECT_EQ(run.seen[0].column, (1u << 27) - 1);
    EXPECT_EQ(run.seen[0].row, 2u);
}

TEST(EntryObserverSections, OnlyTheCatalogueTablesHaveSectionNames)
{
    EXPECT_EQ(SectionOf(toolItems), "Tools");
    EXPECT_EQ(SectionOf(toyItems), "Toys");
    EXPECT_EQ(SectionOf(powerupItems), "Powerups");
    EXPECT_EQ(SectionOf(coinItems), "Coins");
    EXPECT_EQ(SectionOf(warpLetterItems), "WARP Letters");
    // A section is found by the address of its table's start, so an address one item further in
    // has no name.
    EXPECT_EQ(SectionOf(toolItems + 1), "");
}

} // namespace
