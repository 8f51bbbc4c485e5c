// Every input in the fuzzer's corpus (its seeds and any case a finding left there) runs as an
// ordinary test, so that the sanitizer run of the suite sees them all, and each must end as its
// row below says: with its stop line, or with the listing it gives.
#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

#include "app/program_flow.h"
#include "fuzz_input.h"
#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// How the run on one input ends: the author that its map banner shows (none when it stops before
// the banner), what the plane walk writes, and then either its stop line or its six sections.
struct SeedOutcome {
    const char* author;
    std::string walk;
    std::string stop;
    std::string sections;
};

const char* const SectionNames[] = {"Tools", "Toys", "Powerups", "Coins", "WARP Letters", "Secrets"};

// The six sections as the console shows them, from their entry lines.
std::string Sections(const std::array<std::string, 6>& entries)
{
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto lines = std::count(entries[i].begin(), entries[i].end(), '\n');
        text += std::string("\n\nCounting ") + SectionNames[i] + ": \n" + entries[i] + "\nTotal number of " +
                SectionNames[i] + ": " + std::to_string(lines) + "\n";
    }
    return text;
}

// The demo map's sections, as the expected console text of the demo map holds them.
std::string DemoSections()
{
    const std::string console =
        ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "tests" / "expected" / "demo_console.txt");
    const std::size_t from = console.find("\n\nCounting Tools: ");
    const std::size_t to = console.find("\n\nLog is saved in: ");
    EXPECT_NE(from, std::string::npos);
    EXPECT_NE(to, std::string::npos);
    return console.substr(from, to - from);
}

std::string MainPlane(int planes, int objects)
{
    return "There is/are " + std::to_string(planes) +
           " plane(s) available.\nFound the main plane. Plane is named: \"Action\". Objects count: " +
           std::to_string(objects) + "\n";
}

std::map<std::string, SeedOutcome> ExpectedOutcomes()
{
    const std::string demoWalk = MainPlane(3, 28);
    const std::string demo = DemoSections();
    const std::string secretsWalk = MainPlane(1, 5);
    const std::string secrets = Sections({"", "", "", "#1  Coin (hidden megaphone)  |  Tile: (1,2)\n",
                                          "#1  \"W\" Letter (megaphone)  |  Tile: (0,0)\n",
                                          "#1  Secret Teleporter  |  Tile: (3,3)\n"
                                          "#2  Secret Switch   |  Tile: (1,1)\n"
                                          "#3  Secret Switch (hidden)  |  Tile: (1,1)\n"});
    const std::string twoMainWalk = "There is/are 3 plane(s) available.\n"
                                    "Found the main plane. Plane is named: \"Action\". Objects count: 1\n"
                                    "Found the main plane. Plane is named: \"Action\". Objects count: 1\n";
    const std::string twoMain = Sections({"#1  Bomb   |  Tile: (0,0)\n", "", "", "", "", ""});
    const std::string noMainPlane = "No Main plane have been found, thus no objects can be retrieved.";
    const std::string objectsEnd = "The map document is damaged: its object records end early.";
    const std::string planesEnd = "The map document is damaged: its plane records end early.";
    const std::string fewerObjects =
        "The map document is damaged: it holds fewer object records than its main plane's object count.";
    const std::string negative = "The map document is damaged: a plane has a negative width or height.";
    const std::string noPlanes = "There is/are 0 plane(s) available.\n";
    const std::string hugeCount = "There is/are 4294967295 plane(s) available.\n";
    const std::string onePlane = "There is/are 1 plane(s) available.\n";
    return {
        {"demo.plain", {"Tovrik demo", demoWalk, "", demo}},
        {"demo.deflate", {"Tovrik demo", demoWalk, "", demo}},
        {"demo-sync-flushed.stored", {"Tovrik demo", demoWalk, "", demo}},
        {"demo-empty-block-runs.stored", {"Tovrik demo", demoWalk, "", demo}},
        {"demo-flushed-cut.stored",
         {nullptr, "", "The map document is damaged: its compressed body ends early.", ""}},
        {"secrets.plain", {"", secretsWalk, "", secrets}},
        {"secrets.deflate", {"", secretsWalk, "", secrets}},
        // A table after the objects, whole or cut, changes nothing that a run shows.
        {"terrain.plain", {"", secretsWalk, "", secrets}},
        {"terrain.deflate", {"", secretsWalk, "", secrets}},
        {"terrain-cut.plain", {"", secretsWalk, "", secrets}},
        {"terrain-cut.deflate", {"", secretsWalk, "", secrets}},
        // Its switches, triggers, covers and bricks wired change nothing that a run shows either.
        {"machinery.plain", {"", MainPlane(1, 9), "", secrets}},
        {"machinery.deflate", {"", MainPlane(1, 9), "", secrets}},
        // Nor do its start points, exit, teleporter and wormhole.
        {"play.plain", {"", MainPlane(1, 14), "", secrets}},
        {"play.deflate", {"", MainPlane(1, 14), "", secrets}},
        {"two-main-planes.plain", {"", twoMainWalk, "", twoMain}},
        {"two-main-planes.deflate", {"", twoMainWalk, "", twoMain}},
        {"no-planes.plain", {"", noPlanes, noMainPlane, ""}},
        {"no-planes.deflate", {"", noPlanes, noMainPlane, ""}},
        // Cut inside the header: taken as stored it ends there; to be deflated it is first made a
        // whole header of zeros, which holds no planes.
        {"cut-in-header.plain", {"", "", "The map document is damaged: its header ends early.", ""}},
        {"cut-in-header.deflate", {"", noPlanes, noMainPlane, ""}},
        {"cut-in-planes.plain", {"", onePlane, planesEnd, ""}},
        {"cut-in-planes.deflate", {"", onePlane, planesEnd, ""}},
        {"cut-in-objects.plain", {"", secretsWalk, objectsEnd, ""}},
        {"cut-in-objects.deflate", {"", secretsWalk, objectsEnd, ""}},
        {"huge-plane-count.plain", {"", hugeCount, planesEnd, ""}},
        {"huge-plane-count.deflate", {"", hugeCount, planesEnd, ""}},
        {"huge-object-count.plain", {"", MainPlane(1, 2147483647), fewerObjects, ""}},
        {"huge-object-count.deflate", {"", MainPlane(1, 2147483647), fewerObjects, ""}},
        {"negative-width.plain", {"", secretsWalk, negative, ""}},
        {"negative-width.deflate", {"", secretsWalk, negative, ""}},
    };
}

// Everything but the plain seeds is read as a compressed document.
bool Compressed(const fs::path& input)
{
    return input.extension() != ".plain";
}

} // namespace

TEST(FuzzCorpus, EveryInputEndsAsItsRowSays)
{
    const std::map<std::string, SeedOutcome> expected = ExpectedOutcomes();
    std::size_t inputs = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TOVRIK_SOURCE_DIR) / "fuzz" / "corpus")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto row = expected.find(name);
        if (row == expected.end()) {
            ADD_FAILURE() << "no expected outcome is given for this input";
            continue;
        }
        ++inputs;
        const SeedOutcome& outcome = row->second;
        std::string console = OpeningBanner;
        std::string stats;
        if (Compressed(entry.path())) {
            console += " This document uses compression.\n\n";
        }
        if (outcome.author != nullptr) {
            const std::string banner = std::string("==============\n  Reading map: Fuzz\n  Author: ") +
                                       outcome.author + "\n==============";
            console += banner + "\n\n";
            stats = "Tovrik v1.2, by the Tovrik developers\n\n" + banner;
        }
        console += outcome.walk;
        if (outcome.stop.empty()) {
            console += outcome.sections + "\n\nLog is saved in: \n  Fuzz_statz.txt\n\n";
            std::string statsSections = outcome.sections;
            for (std::size_t at = 0; (at = statsSections.find("\n\nCounting ", at)) != std::string::npos;) {
                statsSections.erase(at + 2, std::string("Counting ").size());
            }
            stats += statsSections;
        } else {
            // A run that stops leaves no stats file.
            stats.clear();
            console += outcome.stop;
        }
        console += "\n\n";

        const std::string input = ReadFile(entry.path());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
        std::ostringstream runConsole;
        std::ostringstream runStats;
        RunDocument(DocumentFromFuzzInput(bytes, input.size()), "Fuzz.WWD", runConsole, runStats,
                    ReaderSizesFromFuzzInput(bytes, input.size()));
        EXPECT_EQ(runConsole.str(), console);
        EXPECT_EQ(runStats.str(), stats);
    }
    EXPECT_EQ(inputs, expected.size()) << "an input with a row is missing from the corpus";
    theMap = CMap();
}
