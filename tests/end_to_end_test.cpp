// Runs the real binary on real files in a temporary folder and compares what it prints and writes.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "bomb_map.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(EndToEnd, NoArgumentShowsTheUsageAndCreatesNothing)
{
    // A fresh folder per test makes the emptiness check below meaningful: whatever FilesIn finds
    // there was left by the run.
    TempDir dir;
    const RunResult run = RunBinary(dir.Path(), {});
    EXPECT_EQ(run.console, OpeningBanner + UsageText + "\n\n" + PausePrompt);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST(EndToEnd, FilesThatAreNoDocumentAreRefusedWithoutStatsFile)
{
    // What stands at the map's name, how it is made there, and the line the run answers with.
    struct Case {
        const char* what;
        // Returns nothing, because ASSERT_EQ, used for the FIFO, compiles only in functions
        // returning void.
        std::function<void(const fs::path&)> make;
        std::string line;
    };
    const auto file = [](std::string bytes) {
        // The bytes are captured by value since the parameter is gone once the outer lambda
        // returns. The temporary stream closes at the end of the statement, so the content is on
        // disk before the binary starts.
        return [bytes](const fs::path& at) { std::ofstream(at, std::ios::binary) << bytes; };
    };
    const std::string notRegular = " The file cannot be opened: Pit.WWD: it is not a regular file.\n\n";
    const std::string missing = " The file cannot be opened: Pit.WWD: No such file or directory\n\n";
    // The two-byte cases carry 2000 zeros behind them, so they are refused for their content and
    // not for being short. The dangling link gets the same answer as a missing file, because
    // opening follows the link to a name that does not exist.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, missing},
        {"empty", file(""), NotADocument},
        {"one byte", file("\xF4"), NotADocument},
        {"F4 06", file(std::string("\xF4\x06") + std::string(2000, '\0')), NotADocument},
        {"05 F4", file(std::string("\x05\xF4") + std::string(2000, '\0')), NotADocument},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, notRegular},
        // A FIFO with no writer would hold a reading open forever.
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, notRegular},
        // A device that never ends would fill the memory.
        {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, notRegular},
        {"a dangling link", [](const fs::path& at) { fs::create_symlink("nowhere.WWD", at); }, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir.Path() / "Pit.WWD");
        // Taken after the entry is made, so the entry itself is in the list and any stats file
        // written by the run would show as a difference.
        const std::vector<std::string> before = FilesIn(dir.Path());
        const RunResult run = RunBinary(dir.Path(), {"Pit.WWD"});
        EXPECT_EQ(run.console, OpeningBanner + c.line + PausePrompt);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(FilesIn(dir.Path()), before);
    }
}

TEST(EndToEnd, ListsAPlainMapOnTheConsoleAndInTheStatsFile)
{
    TempDir dir;
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    const RunResult run = RunBinary(dir.Path(), {"Bomb.WWD"});
    // The whole console text is compared, so any change of wording or spacing shows here. The
    // pause prompt is added separately because the stats file does not contain it.
    EXPECT_EQ(run.console, BombConsole("Bomb_statz.txt") + PausePrompt);
    EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"), BombStats);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(EndToEnd, CompressedMapIsAnnouncedOnTheConsoleOnly)
{
    for (const unsigned char flags : {2, 3}) {
        TempDir dir;
        dir.Write("Bomb.WWD", wwdwriter::Write(BombMap(flags)));
        const RunResult run = RunBinary(dir.Path(), {"Bomb.WWD"});
        EXPECT_EQ(run.console, BombConsole("Bomb_statz.txt", true) + PausePrompt);
        // The same expected text as for the plain map: compression must change neither the listing
        // nor its layout in the file.
        EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"), BombStats);
    }
}

TEST(EndToEnd, BaseNameKeepsEveryDotButTheLast)
{
    TempDir dir;
    dir.Write("a.b.WWD", wwdwriter::Write(BombMap()));
    const RunResult run = RunBinary(dir.Path(), {"a.b.WWD"});
    // Cutting at the first dot would give "a" here, and the stats file would be named after that.
    EXPECT_NE(run.console.find("  Reading map: a.b\n"), std::string::npos);
    EXPECT_NE(run.console.find("Log is saved in: \n  a.b_statz.txt\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.Path() / "a.b_statz.txt"));
}

TEST(EndToEnd, TakenStatsNamesAreLeftAloneAndTheNextNumberIsUsed)
{
    TempDir dir;
    dir.Write("Pit.WWD", wwdwriter::Write(BombMap()));
    dir.Write("Pit_statz.txt", "first");
    dir.Write("Pit_statz(2).txt", "second");
    // The plain name and number 2 are both taken, so the search goes on to 3. Numbering starts at
    // 2, there being no "(1)".
    const RunResult run = RunBinary(dir.Path(), {"Pit.WWD"});
    EXPECT_NE(run.console.find("Log is saved in: \n  Pit_statz(3).txt\n"), std::string::npos);
    EXPECT_EQ(ReadFile(dir.Path() / "Pit_statz.txt"), "first");
    EXPECT_EQ(ReadFile(dir.Path() / "Pit_statz(2).txt"), "second");
    EXPECT_NE(ReadFile(dir.Path() / "Pit_statz(3).txt").find("  Reading map: Pit\n"), std::string::npos);
}

TEST(EndToEnd, OnlyANumberedNamePresentLeavesThePlainNameFree)
{
    TempDir dir;
    dir.Write("Pit.WWD", wwdwriter::Write(BombMap()));
    dir.Write("Pit_statz(2).txt", "second");
    RunBinary(dir.Path(), {"Pit.WWD"});
    // The plain name is tried first, whatever numbered names exist. Continuing after the highest
    // number found would have given "(3)" instead.
    EXPECT_TRUE(fs::exists(dir.Path() / "Pit_statz.txt"));
    EXPECT_EQ(ReadFile(dir.Path() / "Pit_statz(2).txt"), "second");
}

TEST(EndToEnd, DanglingLinkAtTheChosenNameIsNotFollowed)
{
    TempDir dir;
    dir.Write("Pit.WWD", wwdwriter::Write(BombMap()));
    // The link's target does not exist, so a check that follows links would call this name free,
    // and writing there would create elsewhere.txt. The link itself has to count as taken, which
    // moves the output to "(2)".
    fs::create_symlink(dir.Path() / "elsewhere.txt", dir.Path() / "Pit_statz.txt");
    const RunResult run = RunBinary(dir.Path(), {"Pit.WWD"});
    EXPECT_NE(run.console.find("Log is saved in: \n  Pit_statz(2).txt\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.Path() / "elsewhere.txt"));
    // is_symlink looks at the link itself, whereas exists would follow it and report false even if
    // the link were untouched.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "Pit_statz.txt"));
    EXPECT_NE(ReadFile(dir.Path() / "Pit_statz(2).txt").find("Reading map: Pit"), std::string::npos);
}

TEST(EndToEnd, TheBaseNameLosesItsFoldersAndTheStatsFileStaysBesideTheMap)
{
    // The map as it is given, the folder it lies in, and the stats file's path as it is shown.
    struct Case {
        std::string map;
        std::string folder;
        std::string statsPath;
    };
    TempDir dir;
    const std::string absolute = (dir.Path() / "my.levels" / "Pit.WWD").string();
    // The cases share one folder and run in this order. Three of them have the base name Pit
    // inside my.levels, so their stats files become the plain name, "(2)" and "(3)"; moving or
    // removing a case changes the numbers expected after it. The dot in my.levels also shows that
    // a folder's dot must not be taken for the start of an extension.
    const Case cases[] = {
        {"Levels/Pit.WWD", "Levels", "Levels/Pit_statz.txt"},
        {"my.levels/Pit", "my.levels", "my.levels/Pit_statz.txt"},
        {"my.levels/Pit.WWD", "my.levels", "my.levels/Pit_statz(2).txt"},
        {absolute, "my.levels", (dir.Path() / "my.levels" / "Pit_statz(3).txt").string()},
        // A backslash is a letter of a name outside Windows.
        {"my.levels/a\\Pit.WWD", "my.levels", "my.levels/a\\Pit_statz.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // Does not fail when the folder is already there, as it is for the repeated my.levels
        // cases.
        fs::create_directories(dir.Path() / c.folder);
        const std::string name = fs::path(c.map).filename().string();
        dir.Write(c.folder + "/" + name, wwdwriter::Write(BombMap()));
        const RunResult run = RunBinary(dir.Path(), {c.map});
        // For "Pit" rfind returns npos, and substr then keeps the whole name; "Pit.WWD" is cut to
        // "Pit".
        const std::string base = name.substr(0, name.rfind('.'));
        // The expected texts are written for a map called Bomb, so its name is swapped for this
        // case's base name. The stats path is shown in the form the map was given, relative or
        // absolute.
        EXPECT_EQ(run.console,
                  Replaced(BombConsole(c.statsPath), "Reading map: Bomb", "Reading map: " + base) +
                      PausePrompt);
        EXPECT_EQ(ReadFile(dir.Path() / c.statsPath),
                  Replaced(BombStats, "Reading map: Bomb", "Reading map: " + base));
    }
    // A stats file written to the top folder instead of beside its map would appear here as an
    // extra entry.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"Levels", "my.levels"}));
}

TEST(EndToEnd, DemoMapListsEverySection)
{
    TempDir dir;
    // Works on a copy, since the stats file is written beside the map and would otherwise land in
    // the examples folder of the sources.
    fs::copy_file(fs::path(TOVRIK_SOURCE_DIR) / "examples" / "Demo.WWD", dir.Path() / "Demo.WWD");
    const RunResult run = RunBinary(dir.Path(), {"Demo.WWD"});
    // Nothing is appended to the expected text, so demo_console.txt has to hold the complete
    // output, pause prompt included.
    EXPECT_EQ(run.console, ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_console.txt"));
    EXPECT_EQ(ReadFile(dir.Path() / "Demo_statz.txt"),
              ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_statz.txt"));
    EXPECT_EQ(run.exitCode, 0);
}

TEST(EndToEnd, CommittedDemoMapIsWhatTheWriterMakes)
{
    // Compares byte for byte, so a change to DemoMap or to the writer's output requires the stored
    // Demo.WWD to be made anew. The listing test above reads that stored file, so its expected
    // texts may have to follow.
    EXPECT_EQ(ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "examples" / "Demo.WWD"),
              wwdwriter::Write(wwdwriter::DemoMap()));
}
