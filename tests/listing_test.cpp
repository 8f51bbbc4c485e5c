/*
 * Checks the listing that a run hands out as data against what the same run prints. A map
 * document, mostly the demo map, is written in memory and run in process; the entries that come
 * back are formatted again with WriteEntryLine and compared with the lines cut out of the console
 * text. Other tests pin the text of a single entry line at its extremes, the table behind each
 * section, and what a stopped run leaves. Where two runs are compared, the global theMap is reset
 * between them.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/listing_report.h"
#include "app/program_flow.h"
#include "stats/entry_line.h"
#include "stats/listing.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;

namespace {

// A listed entry with its texts owned and its section named, so that it outlives the run.
struct Seen {
    // The flat list in ListedRun loses the division into sections, so each entry carries the name
    // of the one it came from.
    std::string section;
    std::int32_t number;
    std::string name;
    std::string note;
    std::uint32_t column;
    std::uint32_t row;
    // Holds the line end too, as WriteEntryLine writes it, so it compares directly with what
    // EntryLines returns.
    std::string line;
};

// The listing of one in-process run on `document`, entry by entry in the order of the sections.
class ListedRun {
public:
    // Goes through the sections by index, so `seen` holds all of one section before the next
    // begins. The listing and both streams are local, so whatever a test needs has to be copied
    // out before the constructor returns.
    explicit ListedRun(const std::string& document)
    {
        std::ostringstream console;
        std::ostringstream stats;
        Listing listing;
        RunDocument(document, "Demo.WWD", console, stats, {}, &listing);
        result = {console.str(), stats.str()};
        for (std::size_t s = 0; s < SectionCount; ++s) {
            for (const Entry& entry : listing.sections[s]) {
                // The buffer is made with the room EntryLineRoom asks for. WriteEntryLine returns
                // the end of what it wrote, so its distance from the start is the true length, and
                // the rest of the buffer is cut off.
                std::string line(EntryLineRoom(entry), '\0');
                line.resize(static_cast<std::size_t>(WriteEntryLine(line.data(), entry) - line.data()));
                seen.push_back({std::string(listingSections[s].name), entry.number, std::string(entry.item),
                                std::string(NoteText(entry.note)), entry.column, entry.row, line});
            }
        }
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
        // The line end stays with its line, because the lines are compared with WriteEntryLine's
        // output, which ends in one. Text after the last line end still counts as a line, and
        // `end` then equals the size, which ends the loop.
        end = end == std::string::npos ? console.size() : end + 1;
        const std::string line = console.substr(start, end - start);
        // Both marks are required, so headings and totals are passed over and other lines that
        // merely start with a # are not taken for entries.
        if (line.starts_with('#') && line.find("|  Tile: (") != std::string::npos) {
            lines.push_back(line);
        }
        start = end;
    }
    return lines;
}

using ListingTest = FreshMapTest;

TEST_F(ListingTest, HoldsEveryLineOfTheDemoMapInOrder)
{
    const ListedRun run(wwdwriter::Write(wwdwriter::DemoMap()));
    const std::vector<std::string> lines = EntryLines(run.result.console);
    // An assertion that ends the test, since the loop below indexes both lists by one counter.
    ASSERT_EQ(run.seen.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(run.seen[i].line, lines[i]) << i;
    }
}

TEST_F(ListingTest, GivesEachEntryAsData)
{
    const ListedRun run(wwdwriter::Write(wwdwriter::DemoMap()));
    const struct {
        // The position in the flat list across all sections, whereas `number` starts again at 1 in
        // each: index 18 is the first WARP letter and index 22 the first secret.
        std::size_t index;
        const char* section;
        std::int32_t number;
        const char* name;
        const char* note;
        std::uint32_t column;
        std::uint32_t row;
    } cases[] = {
        {0, "Tools", 1, "Bomb", "", 3, 4},
        {1, "Tools", 2, "Shovel", "hidden", 4, 4},
        {3, "Tools", 4, "Sword", "hidden megaphone", 5, 6},
        {7, "Toys", 3, "Yo-yo", "megaphone", 4, 8},
        {13, "Powerups", 5, "Conversion", "hidden", 14, 9},
        {17, "Coins", 4, "Coin", "hidden megaphone", 7, 6},
        {18, "WARP Letters", 1, "\"W\" Letter", "", 16, 5},
        {22, "Secrets", 1, "Secret Teleporter", "", 22, 2},
        {23, "Secrets", 2, "Secret Switch", "", 1, 12},
        {25, "Secrets", 4, "Secret Switch", "hidden", 10, 3},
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

TEST_F(ListingTest, KeepingTheListingChangesNeitherConsoleNorStatsText)
{
    const std::string document = wwdwriter::Write(wwdwriter::DemoMap());
    const InProcessResult plain = RunInProcess(document, "Demo.WWD");
    // Both runs have to start from an untouched map; otherwise a difference could come from what
    // the first run left in theMap and not from keeping the listing.
    theMap = CMap();
    const ListedRun listed(document);
    EXPECT_EQ(listed.result.console, plain.console);
    EXPECT_EQ(listed.result.stats, plain.stats);
}

// A pixel position is divided as an unsigned number. -1 is 4294967295, which over 32 gives column
// 134217727, or 2^27 - 1; the y of 64 gives row 2.
TEST_F(ListingTest, TileOfAPixelPositionOfMinusOne)
{
    const ListedRun run(wwdwriter::Write(
        MapWithObjects({MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0xFFFFFFFFu, 64)})));
    ASSERT_EQ(run.seen.size(), 1u);
    EXPECT_EQ(run.seen[0].column, (1u << 27) - 1);
    EXPECT_EQ(run.seen[0].row, 2u);
}

TEST(EntryLines, NumbersOfEveryWidthAreWrittenInDecimal)
{
    struct Case {
        std::int32_t number;
        std::uint32_t column;
        std::uint32_t row;
        Note note;
        std::string line;
    };
    // Note::Plain puts one more space after the name than Note::Bare does, so the two differ in
    // the text. The numbers reach both ends of the signed range and the top of the unsigned one;
    // the lowest is spelled -2147483647 - 1 because 2147483648 does not fit an int.
    const std::vector<Case> cases = {
        {1, 0, 9, Note::Plain, "#1  Bomb   |  Tile: (0,9)\n"},
        {10, 99, 100, Note::Hidden, "#10  Bomb (hidden)  |  Tile: (99,100)\n"},
        {999, 1000, 9999, Note::Megaphone, "#999  Bomb (megaphone)  |  Tile: (1000,9999)\n"},
        {10000, 10001, 99999, Note::HiddenMegaphone,
         "#10000  Bomb (hidden megaphone)  |  Tile: (10001,99999)\n"},
        {100000, 1000000, 134217727, Note::Bare, "#100000  Bomb  |  Tile: (1000000,134217727)\n"},
        {2147483647, 4294967295u, 100000000, Note::Plain,
         "#2147483647  Bomb   |  Tile: (4294967295,100000000)\n"},
        {-2147483647 - 1, 4000000000u, 1000, Note::Plain,
         "#-2147483648  Bomb   |  Tile: (4000000000,1000)\n"},
    };
    for (const Case& c : cases) {
        const Entry entry{c.number, "Bomb", c.note, c.column, c.row};
        std::string line(EntryLineRoom(entry), '\0');
        line.resize(static_cast<std::size_t>(WriteEntryLine(line.data(), entry) - line.data()));
        EXPECT_EQ(line, c.line);
    }
}

TEST(EntryLines, NamesOfEveryLengthAreCopiedWhole)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Starts at 0, so an empty name is covered as well: the annotation then follows the two spaces
    // after the number directly.
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string item = letters.substr(0, length);
        for (const Note note : {Note::Bare, Note::Plain, Note::HiddenMegaphone}) {
            const Entry entry{7, item, note, 3, 4};
            std::string line(EntryLineRoom(entry), '\0');
            line.resize(static_cast<std::size_t>(WriteEntryLine(line.data(), entry) - line.data()));
            // The annotation is taken from NoteAnnotation here, so this test is about the copied
            // name alone; the test above pins the annotations' own text.
            EXPECT_EQ(line, "#7  " + item + std::string(NoteAnnotation(note)) + "  |  Tile: (3,4)\n")
                << length;
        }
    }
}

TEST(ListingSections, EachSectionListsItsOwnCatalogueTable)
{
    const std::vector<std::pair<std::string, const ItemEntry*>> expected = {{"Tools", toolItems},
                                                                            {"Toys", toyItems},
                                                                            {"Powerups", powerupItems},
                                                                            {"Coins", coinItems},
                                                                            {"WARP Letters", warpLetterItems},
                                                                            {"Secrets", nullptr}};
    ASSERT_EQ(listingSections.size(), expected.size());
    for (std::size_t s = 0; s < expected.size(); ++s) {
        EXPECT_EQ(listingSections[s].name, expected[s].first);
        // Compares addresses, not contents: a section has to point at the very table named here.
        // Secrets have no catalogue table, hence the null pointer.
        EXPECT_EQ(listingSections[s].items.rows, expected[s].second);
        EXPECT_EQ(listingSections[s].consoleHeading, "Counting " + expected[s].first + ": \n");
        EXPECT_EQ(listingSections[s].statsHeading, expected[s].first + ": \n");
        EXPECT_EQ(listingSections[s].totalPrefix, "\nTotal number of " + expected[s].first + ": ");
    }
}

} // namespace

// The console's lines, each without its line end.
std::vector<std::string> ConsoleLines(const std::string& console)
{
    // Unlike EntryLines this keeps every line, blank ones too, so an index into the result equals
    // the number of line ends before that line.
    std::vector<std::string> lines;
    std::istringstream text(console);
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ListingTest, ARunOnADocumentHandsOutItsMapAndWhereEachEntryLineStands)
{
    const std::string document = wwdwriter::Write(wwdwriter::DemoMap());
    std::ostringstream console;
    std::ostringstream stats;
    Listing listing;
    CMap kept;
    ListingLines lines;
    const Outcome outcome = RunLoaded([&document](CMap& map) { return map.LoadFrom("Demo.WWD", document); },
                                      console, stats, {}, &listing, &kept, &lines);
    EXPECT_FALSE(outcome.Stops());
    EXPECT_TRUE(kept.mainPlaneFound);
    EXPECT_TRUE(kept.TileAt(0, 0).has_value());
    // With a map to hand out, the run loads into that one and leaves the global theMap as it was.
    EXPECT_FALSE(theMap.mainPlaneFound);
    // Checked before the cast below, where a negative start would turn into a huge unsigned
    // offset.
    ASSERT_GE(lines.consoleStart, 0);
    const std::string text = console.str();
    // Turns the character offset of the listing's start into a line index by counting the line
    // ends before it.
    const auto before = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lines.consoleStart), '\n'));
    const std::vector<std::string> shown = ConsoleLines(text);
    std::size_t checked = 0;
    for (std::size_t s = 0; s < SectionCount; ++s) {
        for (std::size_t i = 0; i < listing.sections[s].size(); ++i, ++checked) {
            const Entry& entry = listing.sections[s][i];
            std::string line(EntryLineRoom(entry), '\0');
            // One less than the written length drops the line end, which ConsoleLines has removed
            // from the lines it returns.
            line.resize(static_cast<std::size_t>(WriteEntryLine(line.data(), entry) - line.data()) - 1);
            // firstEntry[s] counts lines from the start of the listing, and the entries of a
            // section stand on consecutive lines, so the i-th is i lines further on.
            const std::size_t at = before + lines.firstEntry[s] + i;
            ASSERT_LT(at, shown.size()) << s << " " << i;
            EXPECT_EQ(shown[at], line) << s << " " << i;
        }
    }
    // Without this count the loops would pass on an empty listing without comparing anything.
    EXPECT_EQ(checked, 26u);
}

TEST_F(ListingTest, ARunOnADocumentThatStopsAnswersItsStop)
{
    const struct {
        std::string document;
        StopReason reason;
    } cases[] = {
        {"", StopReason::NotAMap},
        {"not a map at all, only some text that is long enough to be read", StopReason::NotAMap},
    };
    for (const auto& c : cases) {
        std::ostringstream console;
        std::ostringstream stats;
        CMap kept;
        const std::string& document = c.document;
        const Outcome outcome =
            RunLoaded([&document](CMap& map) { return map.LoadFrom("Bad.WWD", document); }, console, stats,
                      {}, nullptr, &kept);
        EXPECT_EQ(outcome.reason, c.reason) << c.document;
        // A stopped run tells its reason on the console only: the stop line has to appear there,
        // while the stats text stays empty.
        EXPECT_NE(console.str().find(outcome.stopLine), std::string::npos) << c.document;
        EXPECT_TRUE(stats.str().empty()) << c.document;
    }
}
