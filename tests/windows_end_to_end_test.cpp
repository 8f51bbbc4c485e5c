// Runs tovrik.exe under wine as a Windows user would start it: one Windows path (Z:\...) on the
// command line. Runs only when TOVRIK_WINE_EXE names the exe.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>

#include "bomb_map.h"
#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const char* WineExe()
{
    return std::getenv("TOVRIK_WINE_EXE");
}

// The Windows name of a Linux path: wine's Z: drive holds the whole file system.
std::string WindowsPath(const fs::path& path)
{
    std::string windows = "Z:" + path.string();
    for (char& c : windows) {
        if (c == '/') {
            c = '\\';
        }
    }
    return windows;
}

// The console text of a run up to the prompt of the PAUSE command, whose wording is the command
// processor's own.
std::string RunExe(const fs::path& folder, const std::vector<std::string>& arguments)
{
    std::string command = "cd ";
    command.append(ShellQuote(folder.string()))
        .append(" && WINEDEBUG=-all wine ")
        .append(ShellQuote(WineExe()));
    for (const std::string& argument : arguments) {
        command.append(" ").append(ShellQuote(argument));
    }
    command.append(" </dev/null 2>/dev/null");
    const std::string console = CaptureOutput(command);
    const std::size_t prompt = console.rfind("\r\n\r\n");
    return prompt == std::string::npos ? console : console.substr(0, prompt + 4);
}

// Skips every test when no exe is given.
class WindowsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (WineExe() == nullptr) {
            GTEST_SKIP() << "TOVRIK_WINE_EXE is not set";
        }
    }
};

} // namespace

TEST_F(WindowsEndToEnd, NoArgumentShowsTheUsage)
{
    TempDir dir;
    EXPECT_EQ(RunExe(dir.Path(), {}), WithCrLf(OpeningBanner + UsageText + "\n\n"));
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST_F(WindowsEndToEnd, MissingFileIsRefused)
{
    TempDir dir;
    EXPECT_EQ(RunExe(dir.Path(), {WindowsPath(dir.Path() / "Pit.WWD")}),
              WithCrLf(OpeningBanner + NotADocument));
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST_F(WindowsEndToEnd, ListsAPlainAndACompressedMapWithCrLfInTheStatsFile)
{
    for (const unsigned char flags : {0, 2}) {
        TempDir dir;
        dir.Write("Bomb.WWD", wwdwriter::Write(BombMap(flags)));
        const std::string expected = BombConsole(WindowsPath(dir.Path() / "Bomb_statz.txt"), flags == 2);
        EXPECT_EQ(RunExe(dir.Path(), {WindowsPath(dir.Path() / "Bomb.WWD")}), WithCrLf(expected));
        EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"), WithCrLf(BombStats));
    }
}

TEST_F(WindowsEndToEnd, MapsInFoldersWithPolishAndCyrillicLettersGetTheirStatsFileBesideThem)
{
    for (const char* folder : {"Mapy/Łąka pełna", "Карты"}) {
        SCOPED_TRACE(folder);
        TempDir dir;
        fs::create_directories(dir.Path() / fs::u8path(folder));
        const fs::path map = dir.Path() / fs::u8path(folder) / "Pit.WWD";
        dir.Write((fs::u8path(folder) / "Pit.WWD").string(), wwdwriter::Write(BombMap()));
        dir.Write((fs::u8path(folder) / "Pit_statz.txt").string(), "earlier");
        const std::string console = RunExe(dir.Path(), {WindowsPath(map)});
        const std::string logPath = WindowsPath(map.parent_path() / "Pit_statz(2).txt");
        EXPECT_NE(console.find("Log is saved in: \r\n  " + logPath + "\r\n"), std::string::npos) << console;
        EXPECT_NE(ReadFile(map.parent_path() / "Pit_statz(2).txt").find("  Reading map: Pit\r\n"),
                  std::string::npos);
        EXPECT_EQ(ReadFile(map.parent_path() / "Pit_statz.txt"), "earlier");
    }
}

TEST_F(WindowsEndToEnd, ExeNeedsNoDllBesideTheSystemOnes)
{
    const std::string dump = CaptureOutput("x86_64-w64-mingw32-objdump -p " + ShellQuote(WineExe()));
    const std::set<std::string> system = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll", "ADVAPI32.dll",
                                          "SHELL32.dll"};
    std::size_t at = 0;
    int dlls = 0;
    while ((at = dump.find("DLL Name: ", at)) != std::string::npos) {
        at += 10;
        const std::string name = dump.substr(at, dump.find('\n', at) - at);
        EXPECT_TRUE(system.count(name) == 1) << name;
        ++dlls;
    }
    EXPECT_GT(dlls, 0);
}

TEST_F(WindowsEndToEnd, ADirectoryAtTheFirstNameMovesTheStatsFileToTheNextNumber)
{
    TempDir dir;
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    fs::create_directory(dir.Path() / "Bomb_statz.txt");
    const std::string expected = BombConsole(WindowsPath(dir.Path() / "Bomb_statz(2).txt"));
    EXPECT_EQ(RunExe(dir.Path(), {WindowsPath(dir.Path() / "Bomb.WWD")}), WithCrLf(expected));
    EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz(2).txt"), WithCrLf(BombStats));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "Bomb_statz.txt"));
}
