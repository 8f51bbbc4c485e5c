// Texts from the map on the console and in the stats file: control characters never reach the
// terminal, and the stats file shows every text as the console does.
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
        // The bidirectional controls, and the characters on either side of their two ranges.
        {"a\xe2\x80\xaa\xe2\x80\xae"
         "b\xe2\x81\xa6\xe2\x81\xa9",
         "a??b??"},
        {"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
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

TEST(UnsafeAt, NamesEachCharacterThatNoOutputCarriesWithItsLengthAndCode)
{
    // A text, where in it to look, and the length and code found there.
    struct Case {
        std::string text;
        std::size_t at;
        std::size_t length;
        char32_t code;
    };
    const Case cases[] = {
        {"a", 0, 0, 0},
        {std::string(1, '\0'), 0, 1, 0},
        {"\x1b[", 0, 1, 0x1B},
        {"\x7f", 0, 1, 0x7F},
        {"x\xc2\x9b", 1, 2, 0x9B},
        {"\xc2\xa0", 0, 0, 0},
        {"\xe2\x80\xae", 0, 3, 0x202E},
        {"\xe2\x81\xa6", 0, 3, 0x2066},
        {"\xe2\x82\xac", 0, 0, 0},
        // A sequence cut short is no character at all.
        {"\xe2\x80", 0, 0, 0},
        {"\xc2", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const UnsafeCharacter unsafe = UnsafeAt(c.text, c.at);
        EXPECT_EQ(unsafe.length, c.length);
        EXPECT_EQ(unsafe.code, c.code);
    }
}

TEST(EndToEnd, TheStatsFileShowsTheAuthorAsTheConsoleDoes)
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
        {"Bad\x1b]2;pwned\x07\x1b[31m\xe2\x80\xaeJ\xc3\xbcrgen", "Bad?]2;pwned??[31m?J\xc3\xbcrgen",
         "\xe2\x81\xa6Gr\xc3\xbc\xc3\x9f\x65", "?Gr\xc3\xbc\xc3\x9f\x65"},
        {"\x1b]2;pwned\x07 J\xfcrgen \x9b", "?]2;pwned? J\xc3\xbcrgen \xe2\x80\xba", "Gr\xfc\xdf\x65",
         "Gr\xc3\xbc\xc3\x9f\x65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownAuthor);
        TempDir dir;
        wwdwriter::Document map = BombMap();
        map.author = c.author;
        map.planes[0].name = c.planeName;
        dir.Write("Bomb.WWD", wwdwriter::Write(map));
        const RunResult run = RunBinary(dir.Path(), {"Bomb.WWD"});
        std::string console =
            Replaced(BombConsole("Bomb_statz.txt"), "Author: Tester", "Author: " + c.shownAuthor);
        console = Replaced(console, "\"Action\"", "\"" + c.shownPlaneName + "\"");
        EXPECT_EQ(run.console, console + PausePrompt);
        EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"),
                  Replaced(BombStats, "Author: Tester", "Author: " + c.shownAuthor));
    }
}

TEST(EndToEnd, TheMapsFileNameReachesTheConsoleAndTheStatsFileAsATerminalCanTakeIt)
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
        const RunResult run = RunBinary(dir.Path(), {c.text + ".WWD"});
        const std::string console =
            Replaced(BombConsole(c.shown + "_statz.txt"), "Reading map: Bomb", "Reading map: " + c.shown);
        EXPECT_EQ(run.console, console + PausePrompt);
        EXPECT_EQ(ReadFile(dir.Path() / (c.text + "_statz.txt")),
                  Replaced(BombStats, "Reading map: Bomb", "Reading map: " + c.shown));
    }
}
