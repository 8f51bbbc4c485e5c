#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "map/document_stream.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;

namespace {

// Hands out `total` counting bytes, as many as it is asked for each time, and then stops with
// `end` (or ends); counts how often it was asked.
class CountingSource : public DocumentSource {
public:
    CountingSource(std::size_t total, int* asked, Outcome end = Outcome::GoOn())
        : total(total), asked(asked), end(std::move(end))
    {
    }

    Outcome Fill(DocumentStream& document, std::size_t bytes, bool& ended) override
    {
        ++*asked;
        std::string more;
        while (more.size() < bytes && given < total) {
            more += static_cast<char>(given++ % 251);
        }
        EXPECT_TRUE(document.Append(more));
        ended = given == total;
        return ended ? end : Outcome::GoOn();
    }

private:
    std::size_t total;
    std::size_t given = 0;
    int* asked;
    Outcome end;
};

} // namespace

TEST(ChunkedReading, TheSourceIsAskedOnlyForTheBytesThatAreNeeded)
{
    int asked = 0;
    DocumentStream document(16, 1000);
    document.TakeSource(std::make_unique<CountingSource>(100, &asked), 4);
    EXPECT_EQ(document.Size(), 0u);
    EXPECT_EQ(document.View(0, 1), nullptr);
    // As many bytes as are needed are asked for at once, and never fewer than a fetch.
    EXPECT_TRUE(document.Holds(10));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(document.Size(), 10u);
    EXPECT_TRUE(document.Holds(12));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(document.Size(), 14u);
    std::uint32_t value = 0;
    ASSERT_TRUE(document.ReadU32At(11, value));
    EXPECT_EQ(value, 0x0E0D0C0Bu);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(document.Size(), 18u);
    document.Seek(20);
    // The counting bytes hold a NUL at 0 and at 251 only: the search takes the rest and fails.
    EXPECT_FALSE(document.SkipTerminators(1));
    EXPECT_EQ(document.Size(), 100u);
    EXPECT_EQ(document.Tell(), 100u);
    EXPECT_FALSE(document.Holds(101));
    EXPECT_FALSE(document.Finish().Stops());
}

TEST(ChunkedReading, TheSourcesStopIsToldOnceItsBytesAreTaken)
{
    int asked = 0;
    DocumentStream document(16, 1000);
    document.TakeSource(
        std::make_unique<CountingSource>(30, &asked, Outcome::Stop(StopReason::Damaged, "cut")), 8);
    EXPECT_TRUE(document.Holds(20));
    EXPECT_TRUE(document.Holds(30));
    EXPECT_FALSE(document.Holds(31));
    const Outcome end = document.Finish();
    EXPECT_EQ(end.stopLine, "cut");
    EXPECT_EQ(document.Finish().stopLine, "cut");
    EXPECT_EQ(asked, 2);
}

// A run reads the map a chunk at a time, so every size of chunk must list it as one whole read
// does: the chunks cross every record, text and plane of the demo map at some size.
TEST(ChunkedReading, EveryChunkSizeListsTheMapAsAWholeReadDoes)
{
    wwdwriter::Document demo = wwdwriter::DemoMap();
    for (const unsigned char flags : {0, 2}) {
        demo.flags = flags;
        const std::string stored = wwdwriter::Write(demo);
        const InProcessResult whole = RunInProcess(stored, "Demo.WWD");
        ASSERT_NE(whole.stats, "");
        for (std::size_t fetch = 1; fetch <= 70; ++fetch) {
            for (const std::size_t chunk : {std::size_t{7}, DefaultChunk}) {
                SCOPED_TRACE(testing::Message()
                             << "flags " << int(flags) << ", fetch " << fetch << ", chunk " << chunk);
                ReaderSizes sizes;
                sizes.fetch = fetch;
                sizes.chunk = chunk;
                sizes.inflatePiece = 1 + fetch % 13;
                const InProcessResult run = RunInProcess(stored, "Demo.WWD", sizes);
                EXPECT_EQ(run.console, whole.console);
                EXPECT_EQ(run.stats, whole.stats);
            }
        }
    }
}

// Room for the document is reserved once, up to its limit, so it never moves as it grows, where
// the system can reserve room.
TEST(ChunkedReading, TheDocumentNeverMovesAsItGrows)
{
    DocumentStream document(4096, std::uint64_t{64} << 20);
    ASSERT_TRUE(document.Reserve(std::uint64_t{64} << 20, 4096));
    ASSERT_TRUE(document.Append(std::string(100, 'a')));
    const char* first = document.View(0, 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(document.Append(std::string(50000, 'b')));
    }
    EXPECT_EQ(document.Size(), 100u + 100 * 50000u);
#if defined(__linux__) || defined(__APPLE__) || defined(_WIN32)
    EXPECT_EQ(document.View(0, 1), first);
#endif
    EXPECT_EQ(*document.View(100 * 50000u + 99, 1), 'b');
}
