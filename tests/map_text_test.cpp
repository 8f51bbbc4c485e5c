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

TEST(ConsoleText, ControlCharactersBecomeQuestionMarksAndNothingElseChanges)
{
    const ShownCase cases[] = {
        {"", ""},
        {"Tester", "Tester"},
        {"\x1b[2J\x1b]0;title\x07", "?[2J?]0;title?"},
        {std::string("a\0b", 3), "a?b"},
        {"\x01\x1f\x20\x7e\x7f", "?? ~?"},
        {"tab\there\r\n", "tab?here??"},
        {"J\xfcrgen \xc5\x81\xc4\x85ka \x80\x9b\xff", "J\xfcrgen \xc5\x81\xc4\x85ka \x80\x9b\xff"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConsoleText(c.text), c.shown);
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
        {"J\xfcrgen\x7f", "J\xfcrgen?", "Gr\xfc\xdf\x65\t", "Gr\xfc\xdf\x65?"},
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
