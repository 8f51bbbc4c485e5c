#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/pack_jobs.h"
#include "bomb_map.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;

namespace {

// A pack of maps, good and bad among each other: plain and compressed, a compressed body cut
// short, plane records that end early, a file that is not a map and one that is missing.
std::vector<std::string> WritePack(const TempDir& dir, bool withBadOnes)
{
    wwdwriter::Document demo = wwdwriter::DemoMap();
    const std::string plain = wwdwriter::Write(demo);
    demo.flags = 2;
    const std::string compressed = wwdwriter::Write(demo);
    dir.Write("Plain.WWD", plain);
    dir.Write("Packed.WWD", compressed);
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap(2)));
    std::string cutPlanes = wwdwriter::WriteLogical(BombMap());
    wwdwriter::PutU32(cutPlanes, 732, 0xFFFFFFFFu);
    dir.Write("CutPlanes.WWD", cutPlanes);
    dir.Write("CutStream.WWD", compressed.substr(0, compressed.size() - 40));
    dir.Write("Notes.WWD", "Nothing but notes");
    std::vector<std::string> good = {"Plain.WWD", "Packed.WWD", "Bomb.WWD"};
    std::vector<std::string> bad = {"CutPlanes.WWD", "CutStream.WWD", "Notes.WWD", "Missing.WWD"};
    std::vector<std::string> pack;
    for (int round = 0; round < 12; ++round) {
        for (std::size_t i = 0; i < good.size(); ++i) {
            pack.push_back(good[(i + round) % good.size()]);
            if (withBadOnes) {
                pack.push_back(bad[(i + round) % bad.size()]);
            }
        }
    }
    return pack;
}

std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& maps)
{
    options.insert(options.end(), maps.begin(), maps.end());
    return options;
}

} // namespace

// Several jobs give byte for byte what one job gives, with its exit code, on packs with and
// without bad maps, in every form that lists a pack.
TEST(PackJobs, EveryNumberOfJobsWritesWhatOneJobWrites)
{
    TempDir dir;
    for (const bool withBadOnes : {true, false}) {
        const std::vector<std::string> pack = WritePack(dir, withBadOnes);
        for (const char* form : {"--json", "--csv", "--check"}) {
            SCOPED_TRACE(testing::Message() << form << (withBadOnes ? " with bad maps" : " good maps only"));
            const Streams one = RunStreams(dir.Path(), With({form, "--jobs", "1"}, pack));
            EXPECT_EQ(one.exitCode, withBadOnes ? 1 : 0);
            EXPECT_EQ(one.err, "");
            EXPECT_GT(one.out.size(), 1000u);
            for (const std::vector<std::string>& jobs : std::vector<std::vector<std::string>>{
                     {"--jobs", "2"}, {"--jobs=3"}, {"--jobs", "8"}, {}, {"--jobs", "200"}}) {
                std::vector<std::string> options = {form};
                options.insert(options.end(), jobs.begin(), jobs.end());
                SCOPED_TRACE(jobs.empty() ? "the machine's processors" : jobs.back());
                const Streams many = RunStreams(dir.Path(), With(options, pack));
                EXPECT_EQ(many.exitCode, one.exitCode);
                EXPECT_TRUE(many.out == one.out);
                EXPECT_EQ(many.err, "");
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Plain_statz.txt"));
}

// The texts come out in the maps' order however long each takes, each map is made once and on
// one thread, and no more jobs run at once than were asked for.
TEST(PackJobs, TextsComeInTheOrderGivenEachMadeOnceOnOneJob)
{
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        names.push_back("map" + std::to_string(i));
    }
    const std::vector<std::string_view> maps(names.begin(), names.end());
    for (const unsigned jobs : {1u, 2u, 5u, 16u}) {
        SCOPED_TRACE(jobs);
        std::mutex mutex;
        std::multiset<std::string> made;
        std::set<std::thread::id> threads;
        std::atomic<int> running = 0;
        std::atomic<int> most = 0;
        const MapTextMaker make = [&](std::string_view map, std::string& text) {
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            const int number = std::stoi(std::string(map.substr(3)));
            std::this_thread::sleep_for(std::chrono::microseconds((number * 7919) % 500));
            text += std::string(map) + "\n";
            {
                const std::lock_guard lock(mutex);
                made.insert(std::string(map));
                threads.insert(std::this_thread::get_id());
            }
            --running;
            return number % 7 != 0;
        };
        // The output is the standard output; an empty pack writes nothing to it.
        OutputBuffer output;
        std::string expected;
        for (const std::string& name : names) {
            expected += name + "\n";
        }
        output.Text().reserve(expected.size() + OutputBlock);
        // The texts stay in the buffer while they are under a block, so that they can be looked at.
        ASSERT_LT(expected.size(), OutputBlock);
        EXPECT_FALSE(RunPack(maps, jobs, make, output));
        EXPECT_EQ(output.Text(), expected);
        output.Text().clear();
        EXPECT_EQ(made.size(), names.size());
        EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), names.size());
        EXPECT_LE(most.load(), int(jobs));
        EXPECT_LE(threads.size(), std::size_t{jobs});
        if (jobs == 1) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id());
        }
    }
}

// A maker that runs out of memory even for its map's memory text ends the pack at that map: the
// texts before it are given whole, none from it on (nor what the maker had made of its own), and
// RunPack throws once its jobs have ended, on every number of jobs; maps after it that other
// jobs made meanwhile, and later makers that run out too, change nothing.
TEST(PackJobs, AMakerThatRunsOutOfMemoryEndsThePackWithTheWholeTextsBeforeItsMap)
{
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i) {
        names.push_back("map" + std::to_string(i));
    }
    const std::vector<std::string_view> maps(names.begin(), names.end());
    struct Case {
        int failing;
        int every;
    };
    for (const Case failure : {Case{0, 1000}, Case{37, 1000}, Case{37, 5}, Case{119, 1000}}) {
        for (const unsigned jobs : {1u, 2u, 5u, 16u}) {
            SCOPED_TRACE(testing::Message() << "map " << failure.failing << ", " << jobs << " jobs");
            std::atomic<int> made = 0;
            const MapTextMaker make = [&](std::string_view map, std::string& text) {
                const int number = std::stoi(std::string(map.substr(3)));
                // The maps before the first that fails take longer, so that jobs run ahead of it.
                std::this_thread::sleep_for(std::chrono::microseconds(number < failure.failing ? 200 : 0));
                text += std::string(map) + " begun";
                ++made;
                if (number >= failure.failing && (number - failure.failing) % failure.every == 0) {
                    throw std::bad_alloc();
                }
                text += "\n";
                return true;
            };
            OutputBuffer output;
            output.Text().reserve(OutputBlock);
            EXPECT_THROW(RunPack(maps, jobs, make, output), std::bad_alloc);
            std::string expected;
            for (int i = 0; i < failure.failing; ++i) {
                expected += names[i] + " begun\n";
            }
            EXPECT_EQ(output.Text(), expected);
            EXPECT_GE(made.load(), failure.failing + 1);
            EXPECT_LE(made.load(), failure.failing + 1 + 2 * int(jobs));
        }
    }
}
