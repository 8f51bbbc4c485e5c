// The real binary's command line as a map maker meets it: several maps in one drop, options that
// act as options, names without their folders, stats files only for whole listings, safe texts
// in the data forms, quiet closed pipes and a help text that fits a terminal.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/command_line.h"
#include "app/program_flow.h"
#include "bomb_map.h"
#include "failing_allocations.h"
#include "stats/finding_kind.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// A map of a drop, with the bytes of its file; a map without bytes is missing.
struct DroppedMap {
    std::string name;
    std::optional<std::string> bytes;
};

// With its flags cleared, the first plane no longer counts as the main one, so a run on this map
// stops with the "No Main plane" line.
std::string NoMainPlane()
{
    wwdwriter::Document map = BombMap();
    map.planes[0].flags = 0;
    return wwdwriter::Write(map);
}

// Overwrites four bytes at a fixed offset of the document's logical form, so the offset holds only
// while that form is laid out as it is. A run on the result stops because the plane records end
// early.
std::string CutPlanes()
{
    std::string cut = wwdwriter::WriteLogical(BombMap());
    wwdwriter::PutU32(cut, 732, 0xFFFFFFFFu);
    return cut;
}

// What a run of one map alone shows between the opening banner and the wait for a key, and the
// stats file it leaves, if any.
struct SingleRun {
    std::string part;
    std::optional<std::string> stats;
};

// The map gets a folder of its own, so its stats file takes the plain name without a number. A map
// without bytes is not written, and the run then meets a file that isn't there.
SingleRun RunAlone(const DroppedMap& map)
{
    TempDir dir;
    if (map.bytes) {
        dir.Write(map.name, *map.bytes);
    }
    const RunResult run = RunBinary(dir.Path(), {map.name});
    EXPECT_TRUE(run.console.starts_with(OpeningBanner));
    EXPECT_TRUE(run.console.ends_with(PausePrompt));
    // Banner and prompt are cut off so that the parts of several runs can be joined, with one
    // banner before them and one prompt after.
    SingleRun single{run.console.substr(OpeningBanner.size(),
                                        run.console.size() - OpeningBanner.size() - PausePrompt.size()),
                     std::nullopt};
    // The name is cut at its last dot: "Bomb.WWD" gives "Bomb_statz.txt". A run that stops leaves
    // no such file, and `stats` then stays empty.
    const fs::path stats = dir.Path() / (map.name.substr(0, map.name.rfind('.')) + "_statz.txt");
    if (fs::exists(stats)) {
        single.stats = ReadFile(stats);
    }
    return single;
}

// A run that ended as a run that stops ends, and left nothing but the map behind.
void ExpectStoppedWithoutStatsFile(const fs::path& folder, const std::string& map, const std::string& line)
{
    const RunResult run = RunBinary(folder, {map});
    // A stop still ends in a blank line and the wait for a key, and its exit code is 0, the same
    // as for a whole listing.
    EXPECT_TRUE(run.console.ends_with(line + "\n\n" + PausePrompt)) << run.console;
    EXPECT_EQ(run.exitCode, 0);
    // Comparing the whole folder, instead of looking for the stats file by name, also catches a
    // file left under another name.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{map});
}

} // namespace

// The expected console text is put together from runs of the same maps alone, so this test holds
// the joining to account and not the wording of the listings.
TEST(SeveralMaps, EachIsListedAsItsOwnRunListsItWithOneBannerAndOneWait)
{
    const DroppedMap bomb{"Bomb.WWD", wwdwriter::Write(BombMap())};
    const DroppedMap demo{"Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap())};
    const DroppedMap packed{"Packed.WWD", wwdwriter::Write(BombMap(2))};
    const DroppedMap damaged{"Cut.WWD", CutPlanes()};
    const DroppedMap noMain{"NoMain.WWD", NoMainPlane()};
    const DroppedMap missing{"Missing.WWD", std::nullopt};
    // Maps that stop stand first, in the middle and last, beside maps that list whole. A stop must
    // therefore neither end the drop nor change how the next map is listed.
    const std::vector<std::vector<DroppedMap>> drops = {
        {bomb, demo},
        {bomb, damaged, missing},
        {missing, packed, noMain},
        {damaged, demo, bomb},
    };
    for (const std::vector<DroppedMap>& drop : drops) {
        std::string expected = OpeningBanner;
        TempDir dir;
        std::vector<std::string> names;
        std::vector<std::string> files;
        std::vector<SingleRun> singles;
        for (const DroppedMap& map : drop) {
            // The reference is good only until the next `emplace_back`, which may move the
            // vector's elements; it is not used beyond this pass of the loop.
            const SingleRun& alone = singles.emplace_back(RunAlone(map));
            expected += alone.part;
            names.push_back(map.name);
            if (map.bytes) {
                dir.Write(map.name, *map.bytes);
                files.push_back(map.name);
            }
            if (alone.stats) {
                files.push_back(map.name.substr(0, map.name.rfind('.')) + "_statz.txt");
            }
        }
        expected += PausePrompt;
        // The remainder keeps the index in range for a drop of two: 2 % 2 is 0, so the first name
        // is shown again, while for three maps 2 % 3 is 2.
        SCOPED_TRACE(names[0] + " " + names[1] + " " + names[2 % names.size()]);
        const RunResult run = RunBinary(dir.Path(), names);
        EXPECT_EQ(run.console, expected);
        EXPECT_EQ(run.exitCode, 0);
        // The names were gathered in the order of the drop with stats files in between, but the
        // comparison goes by position and needs them sorted.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(FilesIn(dir.Path()), files);
        for (std::size_t at = 0; at < drop.size(); ++at) {
            const std::string& name = drop[at].name;
            if (singles[at].stats) {
                EXPECT_EQ(ReadFile(dir.Path() / (name.substr(0, name.rfind('.')) + "_statz.txt")),
                          *singles[at].stats);
            }
        }
    }
}

TEST(SeveralMaps, TheSameMapTwiceGetsTwoNumberedStatsFiles)
{
    TempDir dir;
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    const RunResult run = RunBinary(dir.Path(), {"Bomb.WWD", "Bomb.WWD"});
    // `BombConsole` gives the banner and the listing for this stats file name, without the closing
    // prompt. The banner is cut off both texts here because it is expected once, in front.
    const std::string first = BombConsole("Bomb_statz.txt").substr(OpeningBanner.size());
    const std::string second = BombConsole("Bomb_statz(2).txt").substr(OpeningBanner.size());
    EXPECT_EQ(run.console, OpeningBanner + first + second + PausePrompt);
    EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz.txt"), BombStats);
    // Both files must hold the full listing, so the second pass over the map neither appends to
    // the first file nor replaces it.
    EXPECT_EQ(ReadFile(dir.Path() / "Bomb_statz(2).txt"), BombStats);
}

TEST(Options, ActAsOptionsWithTheirExitCodesAndStreams)
{
    // The arguments of a run, its exit code and what it writes to each stream.
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    };
    const std::string help = HelpText;
    // A usage error is the program's name and the problem, a blank line and then the whole help
    // text. The cases expect it on the error stream, with exit code 2 and nothing on the output
    // stream.
    const auto usage = [&help](const std::string& problem) { return "tovrik: " + problem + "\n\n" + help; };
    // After "--" a name that starts with a dash is a map, so the run is an ordinary listing under
    // the name "-odd".
    const std::string odd =
        Replaced(BombConsole("-odd_statz.txt"), "Reading map: Bomb", "Reading map: -odd") + PausePrompt;
    // A lone "-" is taken as a file name, not as an option or as standard input, and fails to open
    // like any missing map, with exit code 0.
    const std::string missingDash =
        OpeningBanner + " The file cannot be opened: -: No such file or directory\n\n" + PausePrompt;
    // The job counts 0 and 1025 lie just outside the accepted range of 1 to 1024, and "x" is no
    // number at all. A count may come as its own argument or after an equals sign.
    const Case cases[] = {
        {{"-h"}, 0, help, ""},
        {{"-?"}, 0, help, ""},
        {{"--help"}, 0, help, ""},
        {{"--jsno"}, 2, "", usage("unknown option: --jsno")},
        {{"-x", "Bomb.WWD"}, 2, "", usage("unknown option: -x")},
        {{"Bomb.WWD", "--bogus"}, 2, "", usage("unknown option: --bogus")},
        {{"Bomb.WWD", "--json"}, 2, "", usage("--json must come first")},
        {{"Bomb.WWD", "-h"}, 2, "", usage("-h must come first")},
        {{"-h", "Bomb.WWD"}, 2, "", usage("-h takes no argument: Bomb.WWD")},
        {{"-?", "-h"}, 2, "", usage("-? takes no argument: -h")},
        {{"--", "-odd.WWD"}, 0, odd, ""},
        {{"-"}, 0, missingDash, ""},
        {{"--json", "--jobs", "0", "Bomb.WWD"},
         2,
         "",
         usage("--jobs takes a number of jobs from 1 to 1024: 0")},
        {{"--csv", "--jobs=x", "Bomb.WWD"}, 2, "", usage("--jobs takes a number of jobs from 1 to 1024: x")},
        {{"--json", "--jobs", "1025", "Bomb.WWD"},
         2,
         "",
         usage("--jobs takes a number of jobs from 1 to 1024: 1025")},
        {{"--json", "Bomb.WWD", "--jobs"}, 2, "", usage("--jobs takes a number of jobs")},
        {{"--jobs", "2", "--json", "Bomb.WWD"},
         2,
         "",
         usage("--jobs must come after --json, --csv or --check")},
        {{"Bomb.WWD", "--jobs=2"}, 2, "", usage("--jobs must come after --json, --csv or --check")},
        {{"--json", "--jobs", "2"}, 2, "", usage("no map given")},
    };
    TempDir dir;
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    dir.Write("-odd.WWD", wwdwriter::Write(BombMap()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        const Streams run = RunStreams(dir.Path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        // The cases share one folder. A stats file left here would give a later listing of the
        // same map a numbered name and would show up in the final check; removing a file that
        // isn't there does no harm.
        fs::remove(dir.Path() / "-odd_statz.txt");
    }
    // Many of the cases with a usage error name Bomb.WWD, yet no stats file for it may exist: the
    // command line is refused before a map is listed.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"-odd.WWD", "Bomb.WWD"}));
}

TEST(Options, TheCommandLineIsTakenApartOnceForEveryForm)
{
    // The arguments, the form they ask for and the maps they name.
    struct Case {
        std::vector<std::string> arguments;
        Form form;
        std::vector<std::string> maps;
        // Zero stands for a command line without `--jobs`; it can't be mistaken for a given count,
        // as 0 is refused.
        unsigned jobs = 0;
    };
    // The first "--" is dropped and whatever follows it is a map, even a second "--" or "--jobs".
    // A usage error leaves no maps and no job count, and an empty command line is the console form
    // without maps.
    const Case cases[] = {
        {{}, Form::Console, {}},
        {{"A.WWD", "B.WWD", "-"}, Form::Console, {"A.WWD", "B.WWD", "-"}},
        {{"--", "-a.WWD", "--"}, Form::Console, {"-a.WWD", "--"}},
        {{"--json", "A.WWD", "--", "-b.WWD"}, Form::Json, {"A.WWD", "-b.WWD"}},
        {{"--csv", "A.WWD"}, Form::Csv, {"A.WWD"}},
        {{"--check", "A.WWD", "B.WWD"}, Form::Check, {"A.WWD", "B.WWD"}},
        {{"--check", "--", "-c.WWD"}, Form::Check, {"-c.WWD"}},
        {{"--check"}, Form::UsageError, {}},
        {{"--check", "A.WWD", "--json"}, Form::UsageError, {}},
        {{"A.WWD", "--check"}, Form::UsageError, {}},
        {{"--json", "--jobs", "3", "A.WWD", "B.WWD"}, Form::Json, {"A.WWD", "B.WWD"}, 3},
        {{"--csv", "A.WWD", "--jobs=12"}, Form::Csv, {"A.WWD"}, 12},
        {{"--json", "--", "--jobs", "2"}, Form::Json, {"--jobs", "2"}},
        {{"-h"}, Form::Help, {}},
        {{"--version"}, Form::Version, {}},
        {{"--csv"}, Form::UsageError, {}},
        {{"A.WWD", "-h"}, Form::UsageError, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"tovrik"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        // The pointers are taken only once `words` is complete, since adding a word could move the
        // strings and leave earlier pointers dangling.
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.form, c.form) << words.size();
        EXPECT_EQ(std::vector<std::string>(line.maps.begin(), line.maps.end()), c.maps);
        EXPECT_EQ(line.jobs, c.jobs);
    }
}

TEST(BaseNames, AMapInAFolderIsNamedWithoutItEverywhere)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "levels");
    dir.Write("levels/Rocky.WWD", wwdwriter::Write(BombMap()));
    const std::string absolute = (dir.Path() / "levels" / "Rocky.WWD").string();
    for (const std::string& map : {std::string("levels/Rocky.WWD"), absolute}) {
        SCOPED_TRACE(map);
        const Streams json = RunStreams(dir.Path(), {"--json", map});
        const Json object = Json::parse(json.out);
        // "map" keeps the path just as it was given, while "name" drops both the folder and the
        // extension.
        EXPECT_EQ(object["map"], map);
        EXPECT_EQ(object["name"], "Rocky");
        const RunResult run = RunBinary(dir.Path(), {map});
        // Cutting four characters removes ".WWD": "levels/Rocky.WWD" becomes
        // "levels/Rocky_statz.txt". The stats file thus belongs beside the map and not in the
        // folder the program runs in.
        const std::string stats = map.substr(0, map.size() - 4) + "_statz.txt";
        EXPECT_EQ(run.console,
                  Replaced(BombConsole(stats), "Reading map: Bomb", "Reading map: Rocky") + PausePrompt);
        EXPECT_EQ(FilesIn(dir.Path() / "levels"), (std::vector<std::string>{"Rocky.WWD", "Rocky_statz.txt"}));
        // Removed so that the second way of naming the same map finds the folder as the first did,
        // and gets a stats file without a number.
        fs::remove(dir.Path() / "levels" / "Rocky_statz.txt");
    }
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"levels"});
}

TEST(StatsFiles, NoneIsLeftAfterAnyKindOfStop)
{
    wwdwriter::Document empty = MapWithObjects({});
    std::string compressedCut = wwdwriter::Write(BombMap(2));
    // A zlib stream ends in a four-byte check value, so cutting ten bytes takes that and the end
    // of the compressed data before it.
    compressedCut.resize(compressedCut.size() - 10);
    // The map's bytes and the line that ends its run.
    const std::pair<std::string, std::string> cases[] = {
        {"Nothing but notes", " The file is not a WapWorldDocument!"},
        {CutPlanes(), "The map document is damaged: its plane records end early."},
        {compressedCut, "The map document is damaged: its compressed body ends early."},
        {NoMainPlane(), "No Main plane have been found, thus no objects can be retrieved."},
        {wwdwriter::Write(empty), "CMap is unable to load the objects. Application is being terminated."},
    };
    for (const auto& [bytes, line] : cases) {
        SCOPED_TRACE(line);
        TempDir dir;
        dir.Write("Pit.WWD", bytes);
        ExpectStoppedWithoutStatsFile(dir.Path(), "Pit.WWD", line);
    }
    TempDir dir;
    const fs::path large = dir.Write("Pit.WWD", wwdwriter::WriteLogical(BombMap()).substr(0, 1524));
    // Growing the file to 2^30 + 1 bytes puts it one byte over the limit of 1024 MiB, without that
    // many bytes being made in memory first.
    fs::resize_file(large, (std::uintmax_t{1} << 30) + 1);
    ExpectStoppedWithoutStatsFile(dir.Path(), "Pit.WWD",
                                  " The map is too large to read: it holds more than 1024 MiB.");
}

// Memory runs out at every allocation of a run in turn, in the reading, the listing and the
// writing: each run leaves either the whole stats file or none, and never an earlier one changed.
TEST(StatsFiles, RunningOutOfMemoryAnywhereLeavesTheWholeListingOrNothing)
{
    if (!AllocationsCanFail()) {
        GTEST_SKIP() << "the allocation functions are not the test program's own here";
    }
    TempDir dir;
    dir.Write("Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    // This earlier file takes the plain name, so the runs write "Demo_statz(2).txt", and its text
    // shows whether a failing run touched it.
    dir.Write("Demo_statz.txt", "earlier");
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    const std::vector<std::string_view> maps = {"Demo.WWD"};
    std::ostringstream whole;
    // The unlimited run gives the console text and the listing that the later runs are compared
    // with.
    RunMaps(maps, whole);
    const std::string listing = ReadFile(dir.Path() / "Demo_statz(2).txt");
    fs::remove(dir.Path() / "Demo_statz(2).txt");
    // How many allocations a whole run makes, once what a process makes only once is made.
    constexpr long Plenty = long{1} << 30;
    allocationsLeft = Plenty;
    std::ostringstream counted;
    RunMaps(maps, counted);
    // Each allocation takes one from the counter, so the difference is the number made. Putting -1
    // back lifts the limit before the test goes on to allocate for itself.
    const long made = Plenty - allocationsLeft.exchange(-1);
    theMap = CMap();
    fs::remove(dir.Path() / "Demo_statz(2).txt");
    bool listed = false;
    long failures = 0;
    // Until a run makes every allocation it needs: one that fails can be met another way and
    // leave the whole listing all the same, and the allocations after it are tried too.
    long allowed = 0;
    // A counter still at zero or above after a run means that no allocation failed, which ends the
    // loop. The other two conditions end it at the first failed check, or if the runs never get
    // that far.
    for (long left = -1; left < 0 && !HasFailure() && allowed < 100000; ++allowed) {
        std::ostringstream console;
        allocationsLeft = allowed;
        RunMaps(maps, console);
        left = allocationsLeft.exchange(-1);
        // The global map is emptied after the limit is lifted, so that memory kept from one run
        // can't spare the next one an allocation and shift the count.
        theMap = CMap();
        listed = console.str() == whole.str();
        // A console stream that ran out of memory drops its text, and the run goes on.
        const std::vector<std::string> files = FilesIn(dir.Path());
        // Three files mean that a new stats file was left, and it must then be whole. The console
        // text may still lack something, so `listed` is not checked here.
        if (files.size() == 3) {
            EXPECT_EQ(files, (std::vector<std::string>{"Demo.WWD", "Demo_statz(2).txt", "Demo_statz.txt"}));
            EXPECT_EQ(ReadFile(dir.Path() / "Demo_statz(2).txt"), listing) << allowed;
            fs::remove(dir.Path() / "Demo_statz(2).txt");
        } else {
            ++failures;
            EXPECT_EQ(files, (std::vector<std::string>{"Demo.WWD", "Demo_statz.txt"})) << allowed;
            EXPECT_FALSE(listed);
        }
        EXPECT_EQ(ReadFile(dir.Path() / "Demo_statz.txt"), "earlier");
    }
    fs::current_path(before);
    EXPECT_TRUE(listed);
    // Each of the run's allocations was the one that failed, in turn, and most of them end the
    // listing.
    EXPECT_EQ(allowed, made + 1);
    EXPECT_GT(failures, made / 2);
}

TEST(SafeTexts, BidirectionalControlsAreEscapedInJsonAndShownAsQuestionMarksInCsv)
{
    TempDir dir;
    wwdwriter::Document map = BombMap();
    // The literal is split because a hex escape takes in all the hex digits after it: written in
    // one piece, the letters B and C would become part of the escapes.
    map.author = "A\xe2\x80\xae"
                 "B\xe2\x81\xa6"
                 "C\x1b";
    map.planes[0].name = "P\xe2\x80\xaa";
    dir.Write("Bomb.WWD", wwdwriter::Write(map));
    const Streams json = RunStreams(dir.Path(), {"--json", "Bomb.WWD"});
    EXPECT_NE(json.out.find(R"("author":"A\u202eB\u2066C\u001b")"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(R"("name":"P\u202a")"), std::string::npos) << json.out;
    // Escaping changes only how the text is written: a JSON parser gives back the author's exact
    // bytes.
    EXPECT_EQ(Json::parse(json.out)["author"], map.author);
    const Streams csv = RunStreams(dir.Path(), {"--csv", "Bomb.WWD"});
    // A control character becomes a single question mark even where it takes three bytes in UTF-8.
    EXPECT_NE(csv.out.find("\r\nBomb.WWD,A?B?C?,"), std::string::npos) << csv.out;
}

TEST(QuietPipes, AReaderThatGoesAwayEndsTheDataFormsWithoutAWord)
{
    TempDir dir;
    dir.Write("Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    for (const std::string form : {"--json", "--csv", "--json --jobs 1", "--csv --jobs 4"}) {
        SCOPED_TRACE(form);
        std::string command =
            "cd " + ShellQuote(dir.Path().string()) + " && ( " + ShellQuote(TOVRIK_EXE) + " " + form;
        // Three thousand maps make far more output than a pipe holds, so the program is still
        // writing when `head` leaves after one byte.
        for (int i = 0; i < 3000; ++i) {
            command += " Demo.WWD";
        }
        // The exit code is saved to a file inside the parentheses, because the pipeline itself
        // reports that of `head`.
        command += " </dev/null 2>err; echo $? >status ) | head -c 1";
        const std::string first = CaptureOutput(command);
        // JSON starts with a brace, and CSV with the first byte of the UTF-8 byte order mark.
        EXPECT_EQ(first, form.starts_with("--json") ? "{" : "\xEF");
        EXPECT_EQ(ReadFile(dir.Path() / "err"), "");
        // Code 1 shows that the program ended by itself; a shell reports a program killed by a
        // signal with a code above 128.
        EXPECT_EQ(ReadFile(dir.Path() / "status"), "1\n");
    }
}

TEST(Help, FitsEightyColumnsAndNamesTheSchemaWithItsCodes)
{
    // Braces are needed here: with parentheses the line would declare a function instead of a
    // stream.
    std::istringstream lines{std::string(HelpText)};
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    // An empty help text would pass the width check without a single line being looked at.
    EXPECT_GT(count, 10u);
    for (const char* text : {"schema 4", "cannot-open", "cannot-read", "not-a-map", "too-large", "damaged",
                             "out-of-memory", "no-main-plane", "no-objects", "megaphones", "Schema 3", "-h",
                             "-?", "--check", "switches", "error", "warning", "note"}) {
        EXPECT_NE(std::string(HelpText).find(text), std::string::npos) << text;
    }
    // Every finding's code, so that a new one cannot be left out of the help.
    for (std::size_t kind = 0; kind < FindingKindCount; ++kind) {
        const std::string_view code = FindingCode(static_cast<FindingKind>(kind));
        EXPECT_NE(std::string(HelpText).find(code), std::string::npos) << code;
    }
}
