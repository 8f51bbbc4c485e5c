// The data forms when memory runs out at each allocation of a run in turn, at one job and at
// several: every map has its whole line or its memory line, in order, and nothing else is written.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/output_buffer.h"
#include "app/run_command_line.h"
#include "bomb_map.h"
#include "csv_reader.h"
#include "failing_allocations.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string MemoryLine = "The map is too large to read: there is not enough memory for it.";
const std::string NoMemoryToGoOn = "tovrik: there is not enough memory to go on.\n";

// What one in-process run wrote to its two streams and answered.
struct FormRun {
    std::string out;
    std::string err;
    int exitCode = -1;
};

// Runs the command line in this process with its standard output and error going to files of
// `dir`; the allocations of the run are its own, from the call to its answer.
class InProcessRuns {
public:
    explicit InProcessRuns(const TempDir& dir)
        : outPath(dir.Path() / "out.txt"), errPath(dir.Path() / "err.txt"),
          out(open(outPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600)),
          err(open(errPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600))
    {
    }
    ~InProcessRuns()
    {
        close(out);
        close(err);
        fs::remove(outPath);
        fs::remove(errPath);
    }
    InProcessRuns(const InProcessRuns&) = delete;
    InProcessRuns& operator=(const InProcessRuns&) = delete;

    // Runs `arguments` (the program's name first) with `allowed` allocations that succeed
    // (below 0: all of them); answers the run, and in `left` how many allocations were left.
    FormRun Run(std::vector<std::string> arguments, long allowed, long* left = nullptr) const
    {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::fflush(stdout);
        std::fflush(stderr);
        const int savedOut = dup(STDOUT_FILENO);
        const int savedErr = dup(STDERR_FILENO);
        for (const int file : {out, err}) {
            EXPECT_EQ(ftruncate(file, 0), 0);
            lseek(file, 0, SEEK_SET);
        }
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        allocationsLeft = allowed;
        FormRun run;
        run.exitCode = RunCommandLine(static_cast<int>(arguments.size()), argv.data());
        const long afterwards = allocationsLeft.exchange(-1);
        std::fflush(stdout);
        std::fflush(stderr);
        std::clearerr(stdout);
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
        close(savedOut);
        close(savedErr);
        if (left != nullptr) {
            *left = afterwards;
        }
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        return run;
    }

private:
    fs::path outPath;
    fs::path errPath;
    int out;
    int err;
};

// The memory line that the form gives `name`, or for JSON and CSV a check of it: JSON and CSV
// tell as much of the map as was read before memory ran out, which differs from step to step.
bool IsMemoryText(const std::string& form, const std::string& text, const std::string& name)
{
    if (form == "--check") {
        return text == name + ": error: " + MemoryLine + " [out-of-memory]\n" + name +
                           ": 1 error, 0 warnings, 0 notes\n";
    }
    if (form == "--json") {
        const auto object = nlohmann::ordered_json::parse(text, nullptr, false);
        return !object.is_discarded() && object["map"] == name && object["errorCode"] == "out-of-memory" &&
               object["error"] == MemoryLine && object["sections"].empty() && object["findings"].empty();
    }
    const std::vector<std::vector<std::string>> records = ReadCsv(text);
    return records.size() == 1 && records[0].size() == 16 && records[0][0] == name && records[0][2].empty() &&
           records[0][8] == MemoryLine && records[0][12] == "out-of-memory";
}

// The length of the map's text at the start of `rest`: its whole text, or its memory text (for
// --check its lines, the rest one line); 0 when neither is there.
std::size_t MapTextAt(const std::string& form, std::string_view rest, const std::string& whole,
                      const std::string& name, bool* ranOut)
{
    *ranOut = false;
    if (rest.substr(0, whole.size()) == whole) {
        return whole.size();
    }
    const std::size_t lines = form == "--check" ? 2 : 1;
    std::size_t end = 0;
    for (std::size_t line = 0; line < lines && end != std::string_view::npos; ++line) {
        end = rest.find('\n', end);
        end = end == std::string_view::npos ? end : end + 1;
    }
    if (end == std::string_view::npos || !IsMemoryText(form, std::string(rest.substr(0, end)), name)) {
        return 0;
    }
    *ranOut = true;
    return end;
}

// Runs in a folder for as long as it lives.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : before(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path before;
};

} // namespace

// Each allocation of a whole run of each form over a pack, at one job and at several, fails in
// turn. Every run ends with its answer; the output is the form's header and each map's whole text
// or its memory text, in the maps' order, with the exit code to match. Only memory that runs out
// before any map (in the command line or the output's room) leaves no map a line: then nothing is
// written but the one line on the standard error.
TEST(DataForms, RunningOutOfMemoryAtAnyAllocationLeavesEachMapItsWholeTextOrItsMemoryText)
{
    if (!AllocationsCanFail()) {
        GTEST_SKIP() << "the allocation functions are not the test program's own here";
    }
    TempDir dir;
    wwdwriter::Document demo = wwdwriter::DemoMap();
    dir.Write("Demo.WWD", wwdwriter::Write(demo));
    demo.flags = 2;
    dir.Write("Packed.WWD", wwdwriter::Write(demo));
    // Coins most of which lie off the main plane: a JSON line of many blocks, whose findings at its
    // end outgrow the room that the output keeps, so that memory can run out after a block of the
    // line could have been written.
    std::vector<wwdwriter::Object> coins;
    for (std::uint32_t i = 0; i < 6000; ++i) {
        coins.push_back(
            MakeObject("InGameIcon", "GAME_INGAMEICONZ_POWERUPZ_COIN", 32 * (i % 100), 32 * (i / 100)));
    }
    dir.Write("Coins.WWD", wwdwriter::Write(MapWithObjects(coins, 20, 40)));
    const InFolder inDir(dir.Path());
    const InProcessRuns runs(dir);
    // The long line is where a text cut short could be; the other forms' lines are short, and the
    // map of many objects would only make their runs slow.
    const std::vector<std::pair<std::string, std::vector<std::string>>> packs = {
        {"--json", {"Demo.WWD", "Coins.WWD", "Packed.WWD"}},
        {"--csv", {"Demo.WWD", "Packed.WWD", "Demo.WWD"}},
        {"--check", {"Demo.WWD", "Packed.WWD", "Demo.WWD"}}};
    for (const auto& [form, maps] : packs) {
        // Each map's text as a run of it alone writes it, and the form's header.
        std::vector<std::string> alone;
        for (const std::string& map : maps) {
            alone.push_back(runs.Run({"tovrik", form, map}, -1).out);
        }
        const std::string header = form == "--csv" ? alone[0].substr(0, alone[0].find("\r\n") + 2) : "";
        for (std::string& text : alone) {
            text.erase(0, header.size());
        }
        if (form == "--json") {
            ASSERT_GT(alone[1].size(), 4 * OutputBlock);
        }
        for (const char* jobs : {"1", "3"}) {
            SCOPED_TRACE(testing::Message() << form << " --jobs " << jobs);
            std::vector<std::string> arguments = {"tovrik", form, "--jobs", jobs};
            arguments.insert(arguments.end(), maps.begin(), maps.end());
            const FormRun whole = runs.Run(arguments, -1);
            ASSERT_EQ(whole.err, "");
            std::string expected = header;
            for (const std::string& text : alone) {
                expected += text;
            }
            ASSERT_EQ(whole.out, expected);
            // How many allocations a whole run makes, once what a process makes only once is made.
            constexpr long Plenty = long{1} << 30;
            long left = 0;
            runs.Run(arguments, Plenty, &left);
            const long made = Plenty - left;
            long allowed = 0;
            long memoryTexts = 0;
            long nothingListed = 0;
            // Until a run makes every allocation it needs: one that fails can be met another way and
            // leave every map its whole text all the same, and the allocations after it are tried too.
            for (left = -1; left < 0 && !HasFailure() && allowed < 100000; ++allowed) {
                const FormRun run = runs.Run(arguments, allowed, &left);
                SCOPED_TRACE(testing::Message() << "allocation " << allowed << " failed");
                if (run.err == NoMemoryToGoOn) {
                    // Only the first allocations of a run are made before any map.
                    EXPECT_EQ(nothingListed, allowed);
                    ++nothingListed;
                    EXPECT_EQ(run.out, "");
                    EXPECT_EQ(run.exitCode, 1);
                    continue;
                }
                EXPECT_EQ(run.err, "");
                ASSERT_EQ(run.out.substr(0, header.size()), header);
                std::size_t at = header.size();
                bool anyRanOut = false;
                for (std::size_t map = 0; map < maps.size(); ++map) {
                    bool ranOut = false;
                    const std::size_t length =
                        MapTextAt(form, std::string_view(run.out).substr(at), alone[map], maps[map], &ranOut);
                    ASSERT_GT(length, 0u)
                        << maps[map] << " at byte " << at << ": " << run.out.substr(at, 300);
                    at += length;
                    anyRanOut = anyRanOut || ranOut;
                }
                EXPECT_EQ(at, run.out.size()) << run.out.substr(at, 300);
                EXPECT_EQ(run.exitCode, anyRanOut ? 1 : whole.exitCode);
                memoryTexts += anyRanOut ? 1 : 0;
            }
            // Each of the run's allocations was the one that failed, in turn (on several threads
            // their number moves a little from run to run), and most of them cost a map its text.
            EXPECT_GE(allowed, made / 2);
            EXPECT_LE(allowed, made + 100);
            if (std::string(jobs) == "1") {
                EXPECT_EQ(allowed, made + 1);
            }
            EXPECT_GT(memoryTexts, made / 2);
            EXPECT_LT(nothingListed, 20);
        }
    }
}
