// Texts from the map on the console and in the stats file: control characters never reach the
// terminal, while the stats file keeps the map's bytes.
#include <gtest/gtest.h>

#include "bomb_map.h"
#include "map/map_text.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// A text and how the console shows it.
struct ShownCase {
    std::string text;
    std::string shown;
};

} // namespace

TEST(ConsoleText, ControlCharactersBecomeQuestionMarksAndOtherTextBecomesUtf8)
{
    const ShownCase cases[] = {
        {"", ""},
        {"Tester", "Tester"},
        {"\x1b[2J\x1b]0;title\x07", "?[2J?]0;title?"},
        {std::string("a\0b", 3), "a?b"},
        {"\x01\x1f\x20\x7e\x7f", "?? ~?"},
        {"tab\there\r\n", "tab?here??"},
        // CSI and OSC as UTF-8-encoded C1 controls, and the edges of the C1 range.
        {"A\xc2\x9b"
         "2J",
         "A?2J"},
        {"\xc2\x9d"
         "0;title\x07",
         "?0;title?"},
        {"\xc2\x80\xc2\x9f\xc2\xa0", "??\xc2\xa0"},
        // The same as raw bytes: read as Windows-1252, CSI is a harmless letter, OSC a C1 control.
        {"A\x9b"
         "2J",
         "A\xe2\x80\xba"
         "2J"},
        {"\x9d"
         "0;title\x07",
         "?0;title?"},
        {"\x81\x8d\x8f\x90\x9d", "?????"},
        {"J\xfcrgen", "J\xc3\xbcrgen"},
        {"J\xc3\xbcrgen", "J\xc3\xbcrgen"},
        {"\xc5\x81\xc4\x85ka", "\xc5\x81\xc4\x85ka"},
        {"\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b", "\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        // One byte that is not UTF-8 makes the whole text Windows-1252.
        {"\xc5\x81\xc4\x85ka \x80\x9b\xff",
         "\xc3\x85?\xc3\x84\xe2\x80\xa6ka \xe2\x82\xac\xe2\x80\xba\xc3\xbf"},
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},
        {"\xf4\x90\x80\x80", "\xc3\xb4?\xe2\x82\xac\xe2\x82\xac"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConsoleText(c.text), c.shown);
    }
}

TEST(TextAsUtf8, KeepsUtf8AndReadsEverythingElseAsWindows1252)
{
    const ShownCase cases[] = {
        {"", ""},
        {"Tester \x1b[0m", "Tester \x1b[0m"},
        {"J\xc3\xbcrgen \xc2\x9b", "J\xc3\xbcrgen \xc2\x9b"},
        {"J\xfcrgen", "J\xc3\xbcrgen"},
        {"\x80\x9f\xa0\xff", "\xe2\x82\xac\xc5\xb8\xc2\xa0\xc3\xbf"},
        {"\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
        {"\x84\x93\x9c\x8a", "\xe2\x80\x9e\xe2\x80\x9c\xc5\x93\xc5\xa0"},
        // Cut and overlong sequences are not UTF-8.
        {"\xe2\x82", "\xc3\xa2\xe2\x80\x9a"},
        {"\xc1\xbf", "\xc3\x81\xc2\xbf"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextAsUtf8(c.text), c.shown);
    }
}

TEST(NameAsUtf8, EachInvalidSequenceBecomesOneReplacementCharacter)
{
    const std::string bad = "\xef\xbf\xbd";
    const ShownCase cases[] = {
        {"", ""},
        {"Demo.WWD", "Demo.WWD"},
        {"\xc5\x81\xc4\x85ka.WWD", "\xc5\x81\xc4\x85ka.WWD"},
        {"\x1b]0;t\x07.WWD", "\x1b]0;t\x07.WWD"},
        {"J\xfcrgen.WWD", "J" + bad + "rgen.WWD"},
        {"\xe2\x82", bad},
        {"\xe2\x82"
         "A",
         bad + "A"},
        {"\xf0\x9f\x98", bad},
        {"\xc0\xaf", bad + bad},
        {"\xed\xa0\x80", bad + bad + bad},
        {"\xf4\x90\x80\x80", bad + bad + bad + bad},
        {"\xff\xfe", bad + bad},
        {"\xe2\x82\xac\x80", "\xe2\x82\xac" + bad},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NameAsUtf8(c.text), c.shown);
    }
}

TEST(MapText, KeepsTheMapsBytesOutsideWindows)
{
    for (const std::string text : {"", "Tester", "J\xfcrgen", "\x1b[31m", "\xff\xfe\x80"}) {
        EXPECT_EQ(MapText(text), text);
    }
}

TEST(EndToEnd, ControlCharactersInTheAuthorAndPlaneNameReachTheStatsFileOnly)
{
    // What the map stores in its author and main plane's name, and what the console shows.
    struct Case {
        std::string author;
        std::string shownAuthor;
        std::string planeName;
        std::string shownPlaneName;
    };
    const Case cases[] = {
        {"Evil\x1b]0;pwned\x07", "Evil?]0;pwned?", "Act\x1b[2Jion", "Act?[2Jion"},
        {"J\xfcrgen\x7f", "J\xc3\xbcrgen?", "Gr\xfc\xdf\x65\t", "Gr\xc3\xbc\xc3\x9f\x65?"},
        {"J\xc3\xbcrgen", "J\xc3\xbcrgen", "\xc5\x81\xc4\x85ka", "\xc5\x81\xc4\x85ka"},
        {"A\xc2\x9b"
         "2J",
         "A?2J",
         "\x9d"
         "0;t\x07",
         "?0;t?"},
        {"\x1b", "?", std::string(64, '\x1b'), std::string(64, '?')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownAuthor);
        TempDir dir;
        wwdwriter::Document map = BombMap();
        map.author = c.author;
        map.planes[0].name = c.planeName;
        dir.Write("Bomb.WWD", wwdwriter::Write(map));
        const RunResult run = RunTovrik(dir.Path(), {"Bomb.WWD"});
        std::string console =
            Replaced(BombConsole("Bomb_statz.txt"), "Author: Tester", "Author: " + c.shownAuthor);
        console = Replaced(console, "\"Action\"", "\"" + c.shownPlaneName + "\"");
        EXPECT_EQ(run.console, console + PausePrompt);
        EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"),
                  Replaced(BombStats, "Author: Tester", "Author: " + c.author));
    }
}

TEST(EndToEnd, TheMapsFileNameReachesTheConsoleAsATerminalCanTakeItAndTheStatsFileAsItIs)
{
    // The map's file name without its extension, and how the console shows it.
    const ShownCase cases[] = {
        {"\x1b]0;owned\x07"
         "Evil",
         "?]0;owned?Evil"},
        {"\x1b[2J\x9b"
         "2J",
         "?[2J\xe2\x80\xba"
         "2J"},
        {"A\xc2\x9b"
         "2J\xc2\x9d"
         "0;t\x07",
         "A?2J?0;t?"},
        {"J\xfcrgen", "J\xc3\xbcrgen"},
        {"\xc5\x81\xc4\x85ka", "\xc5\x81\xc4\x85ka"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.shown);
        TempDir dir;
        dir.Write(c.text + ".WWD", wwdwriter::Write(BombMap()));
        const RunResult run = RunTovrik(dir.Path(), {c.text + ".WWD"});
        const std::string console =
            Replaced(BombConsole(c.shown + "_statz.txt"), "Reading map: Bomb", "Reading map: " + c.shown);
        EXPECT_EQ(run.console, console + PausePrompt);
        EXPECT_EQ(ReadFile(dir.Path() / (c.text + "_statz.txt")),
                  Replaced(BombStats, "Reading map: Bomb", "Reading map: " + c.text));
    }
}
