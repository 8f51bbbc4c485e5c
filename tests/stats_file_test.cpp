// The stats file's name, its closing lines and its completeness, on the real binary where the
// file system or the console is what fails.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/closing_lines.h"
#include "bomb_map.h"
#include "map/cmap.h"
#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The console's last lines when the stats file at `path` could not be saved for `reason`.
std::string NotSavedEnding(const std::string& path, int reason)
{
    return "\n\nLog could not be saved in: \n  " + path + "\n  " + std::strerror(reason) + "\n\n" + "\n\n" +
           PausePrompt;
}

// Runs tovrik on `map` in `folder` through the shell, with `before` said first (limits, traps)
// and `program` the words that start the program.
RunResult RunThroughShell(const fs::path& folder, const std::string& before, const std::string& program,
                          const std::string& map)
{
    RunResult result;
    result.console = CaptureOutput("cd " + ShellQuote(folder.string()) + " && " + before + " exec " +
                                       program + " " + ShellQuote(map) + " </dev/null",
                                   &result.exitCode);
    return result;
}

// A map with this many bombs in sight, each on a tile of its own.
wwdwriter::Document ManyBombs(int count)
{
    std::vector<wwdwriter::Object> objects;
    for (int i = 0; i < count; ++i) {
        objects.push_back(MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ",
                                     static_cast<std::uint32_t>(32 * (i % 200) + 5),
                                     static_cast<std::uint32_t>(32 * (i / 200) + 5)));
    }
    return MapWithObjects(std::move(objects), 200, count / 200 + 1);
}

bool IsRoot()
{
    return geteuid() == 0;
}

} // namespace

TEST(StatsFileName, WhateverHoldsANameMovesTheRunToTheNextNumber)
{
    // What stands at the first names before the run, and the name the listing must get.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> takeNames;
        const char* savedIn;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "Bomb_statz.txt").c_str(), 0644), 0); },
         "Bomb_statz(2).txt"},
        {"a directory", [](const fs::path& d) { fs::create_directory(d / "Bomb_statz.txt"); },
         "Bomb_statz(2).txt"},
        {"a directory, then a FIFO",
         [](const fs::path& d) {
             fs::create_directory(d / "Bomb_statz.txt");
             ASSERT_EQ(mkfifo((d / "Bomb_statz(2).txt").c_str(), 0644), 0);
         },
         "Bomb_statz(3).txt"},
        {"a link to a directory",
         [](const fs::path& d) {
             fs::create_directory(d / "elsewhere");
             fs::create_directory_symlink(d / "elsewhere", d / "Bomb_statz.txt");
         },
         "Bomb_statz(2).txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
        c.takeNames(dir.Path());
        const RunResult run = RunBinary(dir.Path(), {"Bomb.WWD"});
        EXPECT_NE(run.console.find(std::string("\n\nLog is saved in: \n  ") + c.savedIn + "\n\n"),
                  std::string::npos)
            << run.console;
        EXPECT_EQ(ReadFile(dir.Path() / c.savedIn), BombStats);
        EXPECT_EQ(run.exitCode, 0);
    }
}

TEST(ClosingLines, SayTheFileIsSavedOnlyWhenItIsWhole)
{
    TempDir dir;
    const std::string written = (dir.Path() / "Bomb_statz.txt").string();
    const std::string underAFile = (dir.Write("plain", "x") / "Bomb_statz.txt").string();
    // Where the stats file goes and what the console must say at the end.
    struct Case {
        std::string path;
        std::string closing;
    };
    const Case cases[] = {
        {written, "\n\nLog is saved in: \n  " + written + "\n\n"},
        {underAFile,
         "\n\nLog could not be saved in: \n  " + underAFile + "\n  " + std::strerror(ENOTDIR) + "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CMap map;
        map.logPath = c.path;
        map.logFile.Open(map.logPath, [] { return std::string("unused"); });
        map.logFile.Write("listing\n");
        std::ostringstream console;
        PrintClosingLines(map, console);
        EXPECT_EQ(console.str(), c.closing);
        EXPECT_EQ(map.logPath, c.path);
    }
    EXPECT_EQ(ReadFile(written), "listing\n");
}

TEST(ClosingLines, AnInProcessRunSaysItsStatsTextIsSaved)
{
    CMap map;
    std::ostringstream text;
    map.logFile.RedirectTo(&text);
    map.logPath = "Level_statz.txt";
    map.logFile.Open(map.logPath, [] { return std::string("unused"); });
    map.logFile.Write("listing\n");
    std::ostringstream console;
    PrintClosingLines(map, console);
    EXPECT_EQ(console.str(), "\n\nLog is saved in: \n  Level_statz.txt\n\n");
    EXPECT_EQ(text.str(), "listing\n");
}

TEST(EndToEnd, AStatsFileThatCannotBeSavedIsNamedWithTheSystemsReasonAndLeftNowhere)
{
    const std::string bombs = wwdwriter::Write(ManyBombs(5000));
    // Permission bits do not stop root, so root runs the program as nobody, from a copy that
    // nobody may start wherever the build folder lies.
    TempDir bin;
    std::string withoutWriteRights = ShellQuote(TOVRIK_EXE);
    if (IsRoot()) {
        fs::copy_file(TOVRIK_EXE, bin.Path() / "tovrik");
        fs::permissions(bin.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        withoutWriteRights = "setpriv --reuid=65534 --regid=65534 --clear-groups " +
                             ShellQuote((bin.Path() / "tovrik").string());
    }
    const std::string asUs = ShellQuote(TOVRIK_EXE);
    // The map, the folder it is run in, the shell's words before it, and why saving fails.
    struct Case {
        const char* what;
        std::string mapName;
        std::string mapBytes;
        bool readOnlyFolder;
        std::string before;
        std::string program;
        int reason;
    };
    const Case cases[] = {
        {"folder that cannot be written", "Bomb.WWD", wwdwriter::Write(BombMap()), true, "",
         withoutWriteRights, EACCES},
        {"name too long", std::string(250, 'L') + ".WWD", wwdwriter::Write(BombMap()), false, "", asUs,
         ENAMETOOLONG},
        {"size limit met at the close", "Bomb.WWD", wwdwriter::Write(BombMap()), false,
         "trap '' XFSZ && ulimit -f 0 &&", asUs, EFBIG},
        {"size limit met while writing", "Bombs.WWD", bombs, false, "trap '' XFSZ && ulimit -f 40 &&", asUs,
         EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write(c.mapName, c.mapBytes);
        if (c.readOnlyFolder) {
            fs::permissions(dir.Path(),
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        const RunResult run = RunThroughShell(dir.Path(), c.before, c.program, c.mapName);
        const std::string statsName = c.mapName.substr(0, c.mapName.rfind('.')) + "_statz.txt";
        EXPECT_TRUE(run.console.ends_with(NotSavedEnding(statsName, c.reason)))
            << run.console.substr(run.console.size() > 400 ? run.console.size() - 400 : 0);
        EXPECT_EQ(run.console.find("Log is saved"), std::string::npos);
        EXPECT_NE(run.console.find("Total number of Secrets: 0\n"), std::string::npos);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{c.mapName});
        EXPECT_EQ(run.exitCode, 0);
        fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
    }
}

// The console is a pipe whose reader stops after a few bytes; the run must still end normally
// and write the whole stats file.
class ClosedConsole : public FreshMapTest {};

TEST_F(ClosedConsole, NeitherStopsTheRunNorCutsTheStatsFile)
{
    TempDir dir;
    const std::string map = wwdwriter::Write(ManyBombs(20000));
    dir.Write("Bombs.WWD", map);
    const std::string command = "cd " + ShellQuote(dir.Path().string()) + " && ( " + ShellQuote(TOVRIK_EXE) +
                                " Bombs.WWD </dev/null; echo $? >status ) | head -c 100";
    const std::string console = CaptureOutput(command);
    EXPECT_EQ(console, OpeningBanner.substr(0, 100));
    EXPECT_EQ(ReadFile(dir.Path() / "status"), "0\n");
    const std::string stats = ReadFile(dir.Path() / "Bombs_statz.txt");
    EXPECT_GT(stats.size(), std::size_t{500000});
    EXPECT_TRUE(stats == RunInProcess(map, "Bombs.WWD").stats);
}
