/*
 * Runs the program with --check on maps in a temporary folder and compares its whole output and
 * exit code. The code is 0 when there are at most warnings, 1 when a file has an error or cannot
 * be listed, and 2 when no file is named. SwitchLevel gives a level that passes or fails by the
 * switch's ID alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
using wwdwriter::Object;

namespace {

// A plane of 4 by 2 tiles whose table makes tile value 1 a toggle switch and 2 a pyramid: a
// switch at (1,0) whose trigger at (2,0) raises the pyramid, and a bomb. `id` is the switch's ID.
std::string SwitchLevel(std::int32_t id)
{
    // Pixels are at tile centres: 16 and 48 divided by 32 put the bomb on (0,1), clear of the
    // switch and the trigger.
    Object bomb = MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 16, 48);
    Object wired = MakeObject("TileTriggerSwitch", "LEVEL_SWITCH", 48, 16);
    wired.id = id;
    // The target is the switch's own column; naming another tile would bring a switch-tile
    // warning.
    wired.targetTileX = 1;
    Object trigger = MakeObject("TileTrigger", "LEVEL_TRIGGER", 80, 16);
    // The trigger names whatever ID the switch has, so the two stay joined even when that ID is
    // wrong for the tile.
    trigger.nearbyTiles[0] = id;
    trigger.damage = 1000;
    wwdwriter::Document map = MapWithObjects({bomb, wired, trigger}, 4, 2);
    // Tiles run row by row, four to a row, and each value is a position in the table below.
    map.planes[0].tiles = {0, 1, 2, 0, 0, 0, 0, 0};
    map.tileAttributes = wwdwriter::UniformTable({0x00, 0x33, 0x5F});
    return wwdwriter::Write(map);
}

} // namespace

TEST(CheckForm, TheDemoMapHasItsWarningsAndCountsAndEndsWithZero)
{
    TempDir dir;
    dir.Write("Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    const Streams run = RunStreams(dir.Path(), {"--check", "Demo.WWD"});
    std::string expected;
    // Each row has the switch's tile, the tile it names and its own tile's ID, which is column *
    // 256 + row: (1,12) gives 256 + 12 = 268. The rows must stay in the order of the output.
    const std::vector<std::vector<std::string>> strays = {
        {"1,12", "3,12", "268"}, {"12,9", "14,9", "3081"}, {"10,3", "0,0", "2563"}, {"15,14", "2,2", "3854"}};
    for (const auto& stray : strays) {
        expected += "Demo.WWD: warning: (" + stray[0] + "): The switch names the tile (" + stray[1] +
                    ") in Speed X and Speed Y, so pressing it changes that tile; CalcCowID sets them to the "
                    "switch's own tile. [switch-tile]\n";
    }
    // A second loop is needed because findings are grouped by rule, not by switch. Four of each
    // and the missing exit make 9 warnings.
    for (const auto& stray : strays) {
        expected += "Demo.WWD: warning: (" + stray[0] + "): The switch at (" + stray[0] +
                    ") has the ID 0, not its "
                    "own tile's " +
                    stray[2] + ", so a Grunt on its tile never presses it. [switch-id-not-own-tile]\n";
    }
    // It has a start point but no exit and no Warpstone.
    expected += "Demo.WWD: warning: The level can never be won: it has no ExitTrigger, and no Warpstone lies "
                "on it, under a cover or rock, or is called by a megaphone. [no-exit]\n";
    expected += "Demo.WWD: 0 errors, 9 warnings, 0 notes\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    // A check leaves no stats page behind in the folder.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"Demo.WWD"}));
}

TEST(CheckForm, AMapWithAnErrorOrThatCannotBeListedEndsWithOne)
{
    TempDir dir;
    // 256 is the ID of tile (1,0), so this level has no findings.
    dir.Write("Clean.WWD", SwitchLevel(256));
    // Its switch has the ID of another tile: no switch answers its own tile, an error.
    dir.Write("Level.WWD", SwitchLevel(7));
    // The name starts with an escape character, which the output must show as "?" so that a
    // terminal does not act on it.
    dir.Write("\x1b]0;evil.WWD", "not a map");
    const Streams clean = RunStreams(dir.Path(), {"--check", "Clean.WWD"});
    EXPECT_EQ(clean.out, "Clean.WWD: 0 errors, 0 warnings, 0 notes\n");
    EXPECT_EQ(clean.exitCode, 0);

    // The first file already has an error, yet the rest are still checked, each with its own line
    // of counts. Gone.WWD is never written.
    const Streams run =
        RunStreams(dir.Path(), {"--check", "Level.WWD", "Clean.WWD", "\x1b]0;evil.WWD", "Gone.WWD"});
    EXPECT_EQ(
        run.out,
        "Level.WWD: error: (1,0): A Grunt who steps on the toggle switch tile at (1,0) ends the game: no "
        "switch has its ID 256. [no-switch-logic]\n"
        "Level.WWD: warning: (1,0): The switch at (1,0) has the ID 7, not its own tile's 256, so a Grunt on "
        "its tile never presses it. [switch-id-not-own-tile]\n"
        "Level.WWD: 1 error, 1 warning, 0 notes\n"
        "Clean.WWD: 0 errors, 0 warnings, 0 notes\n"
        "?]0;evil.WWD: error: The file is not a WapWorldDocument! [not-a-map]\n"
        "?]0;evil.WWD: 1 error, 0 warnings, 0 notes\n"
        "Gone.WWD: error: The file cannot be opened: No such file or directory [cannot-open]\n"
        "Gone.WWD: 1 error, 0 warnings, 0 notes\n");
    // Even a file that cannot be opened is reported on standard output.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 1);

    const Streams usage = RunStreams(dir.Path(), {"--check"});
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.exitCode, 2);
}
