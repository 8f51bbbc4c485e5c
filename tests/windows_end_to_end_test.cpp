// Runs tovrik.exe under wine as a Windows user would start it: one Windows path (Z:\...) on the
// command line. Runs only when TOVRIK_WINE_EXE names the exe.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "app/version.h"
#include "bomb_map.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Starts the Windows exe under wine on maps written into temporary folders, and compares its
// console text, exit codes and written files with the expected ones. A test names its maps through
// WindowsPath and runs them through RunExe, which cuts the text at the pause prompt, or through
// RunExeForm, which keeps raw output and exit code. Expected texts are held with plain line feeds
// and pass through WithCrLf where the exe writes Windows line ends. The fixtures skip a test when
// its environment variable is unset, so the bodies use those variables unchecked and must stay
// under a fixture.
const char* WineExe()
{
    return std::getenv("TOVRIK_WINE_EXE");
}

// The Windows name of a Linux path: wine's Z: drive holds the whole file system.
std::string WindowsPath(const fs::path& path)
{
    // The path must be absolute: /tmp/a/Pit.WWD becomes Z:\tmp\a\Pit.WWD, whereas a relative one
    // would give Z:Pit.WWD, which Windows resolves against the current folder of that drive.
    std::string windows = "Z:" + path.string();
    for (char& c : windows) {
        if (c == '/') {
            c = '\\';
        }
    }
    return windows;
}

// What a run of the exe wrote to its standard output, untouched, and answered.
struct ExeRun {
    std::string out;
    // No test expects -1, so a code that was never stored cannot pass for a real answer.
    int exitCode = -1;
};

ExeRun RunExeForm(const fs::path& folder, const std::vector<std::string>& arguments)
{
    ExeRun run;
    // Standard input is /dev/null so that a pause meets the end of input instead of blocking the
    // test. WINEDEBUG=-all silences wine's own diagnostics, and standard error is dropped, so a
    // test that needs it builds its command itself.
    run.out = CaptureOutput(CommandIn(folder, "WINEDEBUG=-all wine " + ShellQuote(WineExe()), arguments) +
                                " </dev/null 2>/dev/null",
                            &run.exitCode);
    return run;
}

// The console text of a run up to the prompt of the PAUSE command, whose wording is the command
// processor's own.
std::string RunExe(const fs::path& folder, const std::vector<std::string>& arguments)
{
    const std::string console = RunExeForm(folder, arguments).out;
    // The listing ends with a blank line and the prompt follows it, so the last blank line marks
    // the cut; the 4 keeps its two CR LF pairs. Without a blank line the whole text is returned,
    // and a failed comparison then shows all of it.
    const std::size_t prompt = console.rfind("\r\n\r\n");
    return prompt == std::string::npos ? console : console.substr(0, prompt + 4);
}

// Skips every test when no exe is given.
class WindowsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, which is what lets the bodies pass
        // WineExe() on without a null check.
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
    // The full path goes in, but the message is expected to show the file name alone.
    EXPECT_EQ(RunExe(dir.Path(), {WindowsPath(dir.Path() / "Pit.WWD")}),
              WithCrLf(OpeningBanner + " The file cannot be opened: Pit.WWD: No such file or directory\n\n"));
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST_F(WindowsEndToEnd, AFolderGivenAsTheMapIsRefused)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "Pit.WWD");
    EXPECT_EQ(RunExe(dir.Path(), {WindowsPath(dir.Path() / "Pit.WWD")}),
              WithCrLf(OpeningBanner + " The file cannot be opened: Pit.WWD: it is not a regular file.\n\n"));
    // The folder made above is the only entry, so the refusal left no stats file behind.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"Pit.WWD"});
}

TEST_F(WindowsEndToEnd, ListsAPlainAndACompressedMapWithCrLfInTheStatsFile)
{
    // Flags 2 stores the map's body compressed. Both forms must give the same stats file; only the
    // console text is told of the difference, through the second argument of BombConsole.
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
        // u8path reads the bytes as UTF-8 whatever the locale is. The first name has two levels
        // and a blank, so quoting is exercised as well.
        fs::create_directories(dir.Path() / fs::u8path(folder));
        const fs::path map = dir.Path() / fs::u8path(folder) / "Pit.WWD";
        dir.Write((fs::u8path(folder) / "Pit.WWD").string(), wwdwriter::Write(BombMap()));
        // A stats file is already there, so the exe has to take the name with (2) and leave this
        // one's content alone, which the last check of the loop confirms.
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
    // The -p form of objdump prints the import table, with one "DLL Name: " line for each imported
    // library.
    const std::string dump = CaptureOutput("x86_64-w64-mingw32-objdump -p " + ShellQuote(WineExe()));
    const std::set<std::string> system = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll", "ADVAPI32.dll",
                                          "SHELL32.dll"};
    std::size_t at = 0;
    int dlls = 0;
    while ((at = dump.find("DLL Name: ", at)) != std::string::npos) {
        // "DLL Name: " has 10 characters, so this moves to the start of the library's name and
        // also past the match, without which the search would find the same line forever.
        at += 10;
        const std::string name = dump.substr(at, dump.find('\n', at) - at);
        EXPECT_TRUE(system.count(name) == 1) << name;
        ++dlls;
    }
    // If objdump is missing or prints nothing, the loop checks no name at all; this keeps such a
    // run from passing.
    EXPECT_GT(dlls, 0);
}

TEST_F(WindowsEndToEnd, AnsiTextsOfTheMapBecomeUtf8OnTheConsoleAndInTheStatsFile)
{
    // Texts made on a Windows machine whose ANSI code page is 1252, as wine's is, or as UTF-8,
    // and how the console and the stats file both show them.
    struct Case {
        std::string author;
        std::string shownAuthor;
        std::string planeName;
        std::string shownPlaneName;
    };
    // In the second case a stray third byte, 0x80 after C6 80, makes the text invalid UTF-8, so
    // all of it is read as code page 1252: Æ€€. Without that byte, in the third case, C6 80 stays
    // one character. Control characters and the direction override U+202E show as "?". The letter
    // e is written \x65, and "A\x9d" stands apart from "0;t", because a hex escape swallows every
    // hex digit after it.
    const Case cases[] = {
        {"J\xfcrgen", "J\u00fcrgen", "Gr\xfc\xdf\x65", "Gr\u00fc\u00dfe"},
        {"\xc6\x80\x80\x1b[2J", "\u00c6\u20ac\u20ac?[2J", "\x84\x93\x7f", "\u201e\u201c?"},
        // Valid UTF-8 is kept as it is, here U+0180.
        {"\xc6\x80\x1b[2J", "\u0180?[2J", "\xe2\x80\xae", "?"},
        // The byte 0x9D is a C1 control, OSC, in the ANSI code page.
        {"A\x9d"
         "0;t\x07",
         "A?0;t?", "\x9d\x9b", "?\u203a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownAuthor);
        wwdwriter::Document map = BombMap();
        map.author = c.author;
        map.planes[0].name = c.planeName;
        TempDir dir;
        dir.Write("Bomb.WWD", wwdwriter::Write(map));
        const std::string console = RunExe(dir.Path(), {WindowsPath(dir.Path() / "Bomb.WWD")});
        std::string expected = BombConsole(WindowsPath(dir.Path() / "Bomb_statz.txt"));
        expected = Replaced(expected, "Author: Tester", "Author: " + c.shownAuthor);
        // The plane's name is replaced in the console text only; the stats file below is expected
        // to differ from BombStats in nothing but the author.
        expected = Replaced(expected, "\"Action\"", "\"" + c.shownPlaneName + "\"");
        EXPECT_EQ(console, WithCrLf(expected));
        EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"),
                  WithCrLf(Replaced(BombStats, "Author: Tester", "Author: " + c.shownAuthor)));
    }
}

TEST_F(WindowsEndToEnd, VersionResourceNamesTheProgramAndItsVersion)
{
    // windres turns the exe's resources back into resource script text, in which the lines below
    // are searched.
    const std::string resources =
        CaptureOutput("x86_64-w64-mingw32-windres -O rc -i " + ShellQuote(WineExe()) + " 2>/dev/null");
    std::string numeric = TOVRIK_VERSION;
    for (std::size_t dots = std::count(numeric.begin(), numeric.end(), '.'); dots < 3; ++dots) {
        numeric += ".0";
    }
    std::size_t at = 0;
    while ((at = numeric.find('.', at)) != std::string::npos) {
        numeric.replace(at, 1, ", ");
    }
    for (const std::string& line : {
             std::string(" FILEVERSION ") + numeric + "\n",
             std::string(" PRODUCTVERSION ") + numeric + "\n",
             std::string("VALUE \"ProductName\", \"Tovrik\"\n"),
             std::string("VALUE \"FileDescription\", \"Lists the items and secrets on a Gruntz map\"\n"),
             std::string("VALUE \"FileVersion\", \"") + TOVRIK_VERSION + "\"\n",
             std::string("VALUE \"ProductVersion\", \"") + TOVRIK_VERSION + "\"\n",
         }) {
        EXPECT_NE(resources.find(line), std::string::npos) << line << resources.substr(0, 2000);
    }
}

namespace {

// Where the README's part for map makers ends and its part for developers begins.
const std::string UserPartEnd = "\n## Build and run";

} // namespace

// What the release zip holds, unzipped where a user may put it, with the demo map run in place; the
// zip is the one CI makes, with the browser edition's page in it.
class WindowsZip : public WindowsEndToEnd {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns from that call only, so the check below still runs; the
        // test is marked as skipped either way.
        WindowsEndToEnd::SetUp();
        if (std::getenv("TOVRIK_WINE_ZIP") == nullptr) {
            GTEST_SKIP() << "TOVRIK_WINE_ZIP is not set";
        }
    }
};

TEST_F(WindowsZip, UnzippedIntoFoldersWithSpacesAndLettersBeyondAsciiTheDemoMapIsListed)
{
    const std::string expectedConsole =
        ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_console.txt");
    const std::string expectedStats =
        ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_statz.txt");
    for (const char* folder : {"Tovrik 1.2", "Mapy z \u0141\u0105ki/Tovrik",
                               "\u041a\u0430\u0440\u0442\u044b \u0438\u0433\u0440\u044b"}) {
        SCOPED_TRACE(folder);
        TempDir dir;
        const fs::path where = dir.Path() / fs::u8path(folder);
        fs::create_directories(where);
        // The shell first enters the target folder, because the archive is unpacked into the
        // current one. The zip's path must therefore be absolute, or it would be looked for in the
        // new folder.
        CaptureOutput("cd " + ShellQuote(where.string()) + " && " + ShellQuote(TOVRIK_CMAKE) + " -E tar xf " +
                      ShellQuote(std::getenv("TOVRIK_WINE_ZIP")));
        // The list is compared before any run adds a stats file, and it is exact: a file added to
        // the zip has to be added here too.
        EXPECT_EQ(FilesIn(where), (std::vector<std::string>{"Check maps.cmd", "Demo.WWD", "LICENSE.txt",
                                                            "README.txt", "tovrik.exe", "tovrik.html"}));
        const std::string commandFile = ReadFile(where / "Check maps.cmd");
        EXPECT_EQ(commandFile.rfind("@echo off\r\n", 0), 0U);
        // %~dp0 is the command file's own folder with its closing backslash, so the exe is found
        // whatever the current folder is. The quotes keep blanks in that folder, and -- makes a
        // dropped name that starts with a dash a map instead of an option.
        EXPECT_NE(commandFile.find("\r\n\"%~dp0tovrik.exe\" --check -- %*\r\n"), std::string::npos);
        EXPECT_NE(commandFile.find("\r\npause\r\n"), std::string::npos);
        // The browser edition as one page, opened by a double-click.
        EXPECT_EQ(ReadFile(where / "tovrik.html").rfind("<!doctype html>\n<html lang=\"en\">", 0), 0U);
        const std::string readme = ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "README.md");
        // The text is README.md up to the developers' heading, with a UTF-8 byte order mark in
        // front and Windows line ends. If the heading were gone, find would give npos and the
        // whole README would be expected.
        EXPECT_EQ(ReadFile(where / "README.txt"),
                  "\xEF\xBB\xBF" + WithCrLf(readme.substr(0, readme.find(UserPartEnd))));
        EXPECT_EQ(ReadFile(where / "LICENSE.txt"),
                  "\xEF\xBB\xBF" + WithCrLf(ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "LICENSE")));

        // Started as a drop onto the exe: the map's full path, with the current folder elsewhere.
        std::string command = "cd / && WINEDEBUG=-all wine ";
        command.append(ShellQuote((where / "tovrik.exe").string()))
            .append(" ")
            .append(ShellQuote(WindowsPath(where / "Demo.WWD")))
            .append(" </dev/null 2>/dev/null");
        const std::string console = CaptureOutput(command);
        // The stored console text names the stats file without a folder, while this run gets a
        // full path, so that line is replaced. The text is cut after its last blank line to leave
        // the prompt out.
        const std::string expected =
            Replaced(expectedConsole.substr(0, expectedConsole.rfind("\n\n") + 2), "  Demo_statz.txt\n",
                     "  " + WindowsPath(where / "Demo_statz.txt") + "\n");
        EXPECT_EQ(console.substr(0, console.rfind("\r\n\r\n") + 4), WithCrLf(expected));
        EXPECT_EQ(ReadFile(where / "Demo_statz.txt"), WithCrLf(expectedStats));

        // The demo map dropped onto the command file: checked, then a key is waited for. A drop has
        // the command processor run the whole command line quoted once more; here `call` keeps the
        // quotes of a name with blanks as that does.
        std::string check = "cd / && WINEDEBUG=-all wine cmd /c call ";
        check.append(ShellQuote(WindowsPath(where / "Check maps.cmd")))
            .append(" ")
            .append(ShellQuote(WindowsPath(where / "Demo.WWD")))
            .append(" </dev/null 2>/dev/null");
        const std::string checked = CaptureOutput(check);
        // The match ends in a bare line feed directly after the counts: the --check report does
        // not use Windows line ends.
        EXPECT_NE(checked.find(WindowsPath(where / "Demo.WWD") + ": 0 errors, 9 warnings, 0 notes\n"),
                  std::string::npos)
            << checked;
        EXPECT_NE(checked.find("Press any key to continue"), std::string::npos) << checked;
        EXPECT_NE(checked.find("[switch-id-not-own-tile]\n"), std::string::npos) << checked;
    }
}

TEST_F(WindowsEndToEnd, ADirectoryAtTheFirstNameMovesTheStatsFileToTheNextNumber)
{
    TempDir dir;
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    // A folder cannot be written as a file, but its name counts as taken all the same, so the
    // listing goes to (2).
    fs::create_directory(dir.Path() / "Bomb_statz.txt");
    const std::string expected = BombConsole(WindowsPath(dir.Path() / "Bomb_statz(2).txt"));
    EXPECT_EQ(RunExe(dir.Path(), {WindowsPath(dir.Path() / "Bomb.WWD")}), WithCrLf(expected));
    EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz(2).txt"), WithCrLf(BombStats));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "Bomb_statz.txt"));
}

TEST_F(WindowsEndToEnd, TheMapsFileNameReachesTheConsoleWithoutItsControlCharacters)
{
    // A Windows file name may hold C1 controls, but no C0 control.
    const std::string name = "A\u009b2J\u009d0;t\u00fc";
    TempDir dir;
    dir.Write(name + ".WWD", wwdwriter::Write(BombMap()));
    const std::string console = RunExe(dir.Path(), {WindowsPath(dir.Path() / fs::u8path(name + ".WWD"))});
    // Each of the two C1 controls becomes one "?", while the ü, though also beyond ASCII, stays.
    const std::string shown = "A?2J?0;t\u00fc";
    std::string expected = BombConsole(WindowsPath(dir.Path() / fs::u8path(shown + "_statz.txt")));
    expected = Replaced(expected, "Reading map: Bomb", "Reading map: " + shown);
    EXPECT_EQ(console, WithCrLf(expected));
    // The file on disk keeps the map's real name, controls included; only the shown texts carry
    // the "?".
    EXPECT_EQ(ReadFile(dir.Path() / fs::u8path(name + "_statz.txt")),
              WithCrLf(Replaced(BombStats, "Reading map: Bomb", "Reading map: " + shown)));
}

namespace {

// The data of a JSON line without the map's path and base name, which differ between systems: a
// path is split at its backslashes.
nlohmann::ordered_json WithoutMap(const std::string& line)
{
    // A line that is no valid JSON makes parse throw, which fails the test. The ordered type keeps
    // the fields in their written order, so two lines with the same fields in another order are
    // not equal.
    nlohmann::ordered_json object = nlohmann::ordered_json::parse(line);
    object.erase("map");
    object.erase("name");
    return object;
}

} // namespace

TEST_F(WindowsEndToEnd, DataFormsGiveWhatTheyGiveOnLinuxInUtf8WithTheirOwnLineEnds)
{
    TempDir dir;
    const std::string folder = "\u0141\u0105ka \u041a\u0430\u0440\u0442\u044b";
    fs::create_directory(dir.Path() / fs::u8path(folder));
    wwdwriter::Document windows = BombMap(2);
    windows.author = "J\xfcrgen";
    windows.planes[0].name = "Gr\xfc\xdf\x65\x1b[2J";
    dir.Write(folder + "/Pit.WWD", wwdwriter::Write(windows));
    dir.Write("Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    dir.Write("Notes.WWD", "Nothing but notes");
    // Two readable maps come first, then a file that does not exist and one that is no map, so the
    // output must go on after a failure and still keep one record for each argument.
    const std::vector<std::string> maps = {folder + "/Pit.WWD", "Demo.WWD", "Missing.WWD", "Notes.WWD"};
    std::vector<std::string> windowsMaps;
    for (const std::string& map : maps) {
        windowsMaps.push_back(WindowsPath(dir.Path() / fs::u8path(map)));
    }

    std::vector<std::string> json = {"--json"};
    json.insert(json.end(), windowsMaps.begin(), windowsMaps.end());
    const ExeRun exe = RunExeForm(dir.Path(), json);
    // One failed map is enough for the answer 1, though the first two are listed.
    EXPECT_EQ(exe.exitCode, 1);
    EXPECT_EQ(exe.out.find('\r'), std::string::npos);
    std::vector<std::string> linuxJson = {"--json"};
    linuxJson.insert(linuxJson.end(), maps.begin(), maps.end());
    // The Linux build runs in the same folder with relative names, so its map fields differ from
    // the exe's; the comparison therefore leaves them out.
    const std::string onLinux =
        CaptureOutput(CommandIn(dir.Path(), "exec " + ShellQuote(TOVRIK_EXE), linuxJson) + " </dev/null");
    // Both outputs are walked in step, one line for each map, each position moving past the line
    // feed just found.
    std::size_t exeAt = 0;
    std::size_t onLinuxAt = 0;
    for (const std::string& map : windowsMaps) {
        SCOPED_TRACE(map);
        const std::size_t exeEnd = exe.out.find('\n', exeAt);
        const std::size_t onLinuxEnd = onLinux.find('\n', onLinuxAt);
        ASSERT_NE(exeEnd, std::string::npos);
        ASSERT_NE(onLinuxEnd, std::string::npos);
        const std::string exeLine = exe.out.substr(exeAt, exeEnd - exeAt);
        EXPECT_EQ(nlohmann::ordered_json::parse(exeLine)["map"], map);
        EXPECT_EQ(WithoutMap(exeLine), WithoutMap(onLinux.substr(onLinuxAt, onLinuxEnd - onLinuxAt)));
        exeAt = exeEnd + 1;
        onLinuxAt = onLinuxEnd + 1;
    }
    // Nothing may follow the last map's line.
    EXPECT_EQ(exeAt, exe.out.size());
    const nlohmann::ordered_json pit = nlohmann::ordered_json::parse(exe.out.substr(0, exe.out.find('\n')));
    EXPECT_EQ(pit["name"], "Pit");
    EXPECT_EQ(pit["author"], "J\u00fcrgen");
    // JSON carries the escape character as data, where the console form shows "?".
    EXPECT_EQ(pit["mainPlane"]["name"], "Gr\u00fc\u00dfe\x1b[2J");

    std::vector<std::string> csv = {"--csv"};
    csv.insert(csv.end(), windowsMaps.begin(), windowsMaps.end());
    const ExeRun table = RunExeForm(dir.Path(), csv);
    EXPECT_EQ(table.exitCode, 1);
    // Unlike JSON, the table starts with a byte order mark and ends its lines with CR LF. A failed
    // map keeps all 16 columns: seven stay empty between its path and the error text.
    EXPECT_EQ(table.out,
              "\xef\xbb\xbfmap,author,Tools,Toys,Powerups,Coins,WARP Letters,Secrets,error,title,date,"
              "tileSet,errorCode,findings,errors,warnings\r\n" +
                  windowsMaps[0] + ",J\u00fcrgen,1,0,0,0,0,0,,,,,,0,0,0\r\n" + windowsMaps[1] +
                  ",Tovrik demo,5,4,5,4,4,4,,,,,,3,0,9\r\n" + windowsMaps[2] +
                  ",,,,,,,,The file cannot be opened: No such file or directory,,,,cannot-open,0,0,0\r\n" +
                  windowsMaps[3] + ",,,,,,,,The file is not a WapWorldDocument!,,,,not-a-map,0,0,0\r\n");
    // The data forms write no stats file, so only the inputs are left.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"Demo.WWD", "Notes.WWD", folder}));
}

TEST_F(WindowsEndToEnd, HelpVersionAndUsageErrorsAnswerTheirExitCodes)
{
    TempDir dir;
    const ExeRun version = RunExeForm(dir.Path(), {"--version"});
    EXPECT_EQ(version.out, std::string("tovrik ") + TOVRIK_VERSION + "\r\n");
    EXPECT_EQ(version.exitCode, 0);
    const ExeRun help = RunExeForm(dir.Path(), {"--help"});
    EXPECT_NE(help.out.find("tovrik --json MAP...   "), std::string::npos);
    EXPECT_EQ(help.exitCode, 0);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--json"}, std::vector<std::string>{"--csv", "--bogus", "Demo.WWD"}}) {
        // Demo.WWD does not exist here, yet the answer is 2 and not the 1 of a map that fails: the
        // arguments are refused before a map counts.
        const ExeRun usage = RunExeForm(dir.Path(), wrong);
        EXPECT_EQ(usage.out, "");
        EXPECT_EQ(usage.exitCode, 2);
    }
}

TEST_F(WindowsEndToEnd, OptionsActAsOptionsWithTheirExitCodes)
{
    TempDir dir;
    // The file exists, so the refusal of the bare name below comes from its leading dash and not
    // from a missing map.
    dir.Write("-odd.WWD", wwdwriter::Write(BombMap()));
    for (const char* help : {"-h", "-?", "/?", "--help"}) {
        SCOPED_TRACE(help);
        const ExeRun run = RunExeForm(dir.Path(), {help});
        EXPECT_EQ(run.exitCode, 0);
        // The version is joined to the text around it at compile time, so TOVRIK_VERSION has to be
        // a string literal.
        EXPECT_TRUE(run.out.starts_with("tovrik " TOVRIK_VERSION " lists")) << run.out;
    }
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--jsno"}, std::vector<std::string>{"-odd.WWD"},
          std::vector<std::string>{"Demo.WWD", "-h"}}) {
        SCOPED_TRACE(wrong[0]);
        const ExeRun run = RunExeForm(dir.Path(), wrong);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
    }
    // The usage goes to standard error.
    const TempDir errors;
    // The error text goes to a second temporary folder, so that the file list at the end of the
    // test holds only the map and its stats file.
    const std::string err = (errors.Path() / "err").string();
    int exitCode = -1;
    const std::string out =
        CaptureOutput(CommandIn(dir.Path(), "WINEDEBUG=-all wine " + ShellQuote(WineExe()), {"--jsno"}) +
                          " </dev/null 2>" + ShellQuote(err),
                      &exitCode);
    EXPECT_EQ(out, "");
    EXPECT_EQ(exitCode, 2);
    EXPECT_TRUE(ReadFile(err).starts_with("tovrik: unknown option: --jsno\r\n\r\ntovrik " TOVRIK_VERSION))
        << ReadFile(err);
    const std::string odd = Replaced(BombConsole("-odd_statz.txt"), "Reading map: Bomb", "Reading map: -odd");
    // After -- the same name is a map. It is given without a folder, so the log's path is shown
    // without one too.
    EXPECT_EQ(RunExe(dir.Path(), {"--", "-odd.WWD"}), WithCrLf(odd));
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"-odd.WWD", "-odd_statz.txt"}));
}

TEST_F(WindowsEndToEnd, SeveralMapsAreListedInTurnWithOneBannerAndOneWait)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "Levels");
    dir.Write("Levels/Bomb.WWD", wwdwriter::Write(BombMap()));
    // Either slash ends a folder on Windows.
    const std::string slashed = "Z:" + (dir.Path() / "Levels" / "Bomb.WWD").string();
    const std::string first = BombConsole(WindowsPath(dir.Path() / "Levels" / "Bomb_statz.txt"));
    // The 4 characters removed are ".WWD". The number is (2) because the first argument is the
    // same map and has already written Bomb_statz.txt in this run.
    const std::string second = BombConsole(slashed.substr(0, slashed.size() - 4) + "_statz(2).txt");
    const std::string missing = " The file cannot be opened: Pit.WWD: No such file or directory\n\n";
    const ExeRun run = RunExeForm(dir.Path(), {WindowsPath(dir.Path() / "Levels" / "Bomb.WWD"),
                                               WindowsPath(dir.Path() / "Pit.WWD"), slashed});
    // BombConsole starts with the banner, so it is cut from the second listing: the banner is
    // expected once, before the first map.
    const std::string expected = first + missing + second.substr(OpeningBanner.size());
    EXPECT_EQ(run.out.substr(0, run.out.rfind("\r\n\r\n") + 4), WithCrLf(expected));
    EXPECT_TRUE(run.out.ends_with("\r\n\r\nPress any key to continue . . . \r\n")) << run.out;
    // The listing form answers 0 even though one map was missing, unlike --json and --csv, which
    // answer 1.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(FilesIn(dir.Path() / "Levels"),
              (std::vector<std::string>{"Bomb.WWD", "Bomb_statz(2).txt", "Bomb_statz.txt"}));
    EXPECT_EQ(ReadFile(dir.Path() / "Levels" / "Bomb_statz(2).txt"), WithCrLf(BombStats));
}

TEST_F(WindowsEndToEnd, OutputToAFileEndsWithoutWaitingForAKey)
{
    TempDir dir;
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    // Standard input is a pipe that stays open and never gives a key.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    // exec makes the shell become wine, so the process forked below is the one that waitpid
    // watches and kill ends.
    const std::string command = CommandIn(dir.Path(), "WINEDEBUG=-all exec wine " + ShellQuote(WineExe()),
                                          {WindowsPath(dir.Path() / "Bomb.WWD")}) +
                                " >out.txt 2>/dev/null";
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
        // The child gives up its copy of the write end, which leaves the parent alone in deciding
        // when the input ends.
        close(input[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit leaves at once, so the copied test
        // process neither runs exit handlers nor writes out buffered text a second time.
        _exit(127);
    }
    close(input[0]);
    int status = 0;
    bool ended = false;
    // 1200 polls of a tenth of a second give the run about two minutes. With WNOHANG, waitpid
    // returns 0 while the child still runs.
    for (int tenths = 0; tenths < 1200 && !ended; ++tenths) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) {
            usleep(100000);
        }
    }
    if (!ended) {
        kill(child, SIGKILL);
        // The killed child is still waited for, so that no dead process entry stays behind.
        waitpid(child, &status, 0);
    }
    // Closed only once the child is gone: an earlier close would end its input, and a run that
    // waits for a key could then finish and pass.
    close(input[1]);
    EXPECT_TRUE(ended) << "the run waited for a key";
    // The prompt's text is still expected in the file; it is only the wait that must not happen.
    EXPECT_EQ(ReadFile(dir.Path() / "out.txt"),
              WithCrLf(BombConsole(WindowsPath(dir.Path() / "Bomb_statz.txt")) + PausePrompt));
}

TEST_F(WindowsEndToEnd, AReaderThatGoesAwayEndsTheDataFormsWithoutAWord)
{
    TempDir dir;
    dir.Write("Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    std::string command = "cd " + ShellQuote(dir.Path().string()) + " && ( WINEDEBUG=-all wine " +
                          ShellQuote(WineExe()) + " --json";
    // Naming the map 300 times makes the output long enough for the exe to be still writing after
    // the reader has left.
    for (int i = 0; i < 300; ++i) {
        command += " Demo.WWD";
    }
    // The exit code is saved inside the parentheses because the pipeline itself answers with the
    // code of head, which takes one byte and closes the pipe.
    command += " </dev/null 2>err; echo $? >status ) | head -c 1";
    EXPECT_EQ(CaptureOutput(command), "{");
    EXPECT_EQ(ReadFile(dir.Path() / "err"), "");
    EXPECT_EQ(ReadFile(dir.Path() / "status"), "1\n");
}
