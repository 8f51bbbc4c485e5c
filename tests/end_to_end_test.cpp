// Runs the real binary on real files in a temporary folder and compares what it prints and writes.
#include <filesystem>
#include <gtest/gtest.h>

#include "bomb_map.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(EndToEnd, NoArgumentShowsTheUsageAndCreatesNothing)
{
    TempDir dir;
    const RunResult run = RunTovrik(dir.Path(), {});
    EXPECT_EQ(run.console, OpeningBanner + UsageText + "\n\n" + PausePrompt);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST(EndToEnd, FilesThatAreNoDocumentAreRefusedWithoutStatsFile)
{
    // A file that is no document: what it is, and its bytes (none: the file is missing).
    struct Case {
        const char* what;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"one byte", std::string("\xF4")},
        {"F4 06", std::string("\xF4\x06") + std::string(2000, '\0')},
        {"05 F4", std::string("\x05\xF4") + std::string(2000, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.bytes) {
            dir.Write("Pit.WWD", *c.bytes);
        }
        const RunResult run = RunTovrik(dir.Path(), {"Pit.WWD"});
        EXPECT_EQ(run.console, OpeningBanner + NotADocument + PausePrompt);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(FilesIn(dir.Path()),
                  c.bytes ? std::vector<std::string>{"Pit.WWD"} : std::vector<std::string>{});
    }
}

TEST(EndToEnd, ListsAPlainMapOnTheConsoleAndInTheStatsFile)
{
    TempDir dir;
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    const RunResult run = RunTovrik(dir.Path(), {"Bomb.WWD", "ignored", "arguments"});
    EXPECT_EQ(run.console, BombConsole("Bomb_statz.txt") + PausePrompt);
    EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"), BombStats);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(EndToEnd, CompressedMapIsAnnouncedOnTheConsoleOnly)
{
    for (const unsigned char flags : {2, 3}) {
        TempDir dir;
        dir.Write("Bomb.WWD", wwdwriter::Write(BombMap(flags)));
        const RunResult run = RunTovrik(dir.Path(), {"Bomb.WWD"});
        EXPECT_EQ(run.console, BombConsole("Bomb_statz.txt", true) + PausePrompt);
        EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"), BombStats);
    }
}

TEST(EndToEnd, BaseNameKeepsEveryDotButTheLast)
{
    TempDir dir;
    dir.Write("a.b.WWD", wwdwriter::Write(BombMap()));
    const RunResult run = RunTovrik(dir.Path(), {"a.b.WWD"});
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
    const RunResult run = RunTovrik(dir.Path(), {"Pit.WWD"});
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
    RunTovrik(dir.Path(), {"Pit.WWD"});
    EXPECT_TRUE(fs::exists(dir.Path() / "Pit_statz.txt"));
    EXPECT_EQ(ReadFile(dir.Path() / "Pit_statz(2).txt"), "second");
}

TEST(EndToEnd, DanglingLinkAtTheChosenNameIsNotFollowed)
{
    TempDir dir;
    dir.Write("Pit.WWD", wwdwriter::Write(BombMap()));
    fs::create_symlink(dir.Path() / "elsewhere.txt", dir.Path() / "Pit_statz.txt");
    const RunResult run = RunTovrik(dir.Path(), {"Pit.WWD"});
    EXPECT_NE(run.console.find("Log is saved in: \n  Pit_statz(2).txt\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.Path() / "elsewhere.txt"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "Pit_statz.txt"));
    EXPECT_NE(ReadFile(dir.Path() / "Pit_statz(2).txt").find("Reading map: Pit"), std::string::npos);
}

TEST(EndToEnd, PathWithSlashesKeepsItsFolderInTheBaseName)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "Levels");
    dir.Write("Levels/Pit.WWD", wwdwriter::Write(BombMap()));
    const RunResult run = RunTovrik(dir.Path(), {"Levels/Pit.WWD"});
    EXPECT_NE(run.console.find("  Reading map: Levels/Pit\n"), std::string::npos);
    EXPECT_NE(run.console.find("Log is saved in: \n  Levels/Pit_statz.txt\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.Path() / "Levels" / "Pit_statz.txt"));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"Levels"});
}

TEST(EndToEnd, ADottedFolderIsPartOfTheBaseName)
{
    for (const char* map : {"my.levels/Pit", "my.levels/Pit.WWD"}) {
        SCOPED_TRACE(map);
        TempDir dir;
        fs::create_directory(dir.Path() / "my.levels");
        dir.Write(map, wwdwriter::Write(BombMap()));
        const RunResult run = RunTovrik(dir.Path(), {map});
        EXPECT_NE(run.console.find("  Reading map: my.levels/Pit\n"), std::string::npos);
        EXPECT_NE(run.console.find("Log is saved in: \n  my.levels/Pit_statz.txt\n"), std::string::npos);
        EXPECT_TRUE(fs::exists(dir.Path() / "my.levels" / "Pit_statz.txt"));
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"my.levels"});
    }
}

TEST(EndToEnd, DemoMapListsEverySection)
{
    TempDir dir;
    fs::copy_file(fs::path(TOVRIK_SOURCE_DIR) / "examples" / "Demo.WWD", dir.Path() / "Demo.WWD");
    const RunResult run = RunTovrik(dir.Path(), {"Demo.WWD"});
    EXPECT_EQ(run.console, ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_console.txt"));
    EXPECT_EQ(ReadFile(dir.Path() / "Demo_statz.txt"),
              ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_statz.txt"));
    EXPECT_EQ(run.exitCode, 0);
}

TEST(EndToEnd, CommittedDemoMapIsWhatTheWriterMakes)
{
    EXPECT_EQ(ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "examples" / "Demo.WWD"),
              wwdwriter::Write(wwdwriter::DemoMap()));
}
