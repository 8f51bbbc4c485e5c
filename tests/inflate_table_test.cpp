// Inflation checked against zlib's own one-shot result, with buffers so small that every stream
// crosses chunk and input-piece boundaries in every state of the inflater.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "map/damage.h"
#include "map/inflate_body.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Text-like bytes with some noise: long enough for dynamic blocks, varied enough to keep them.
std::string SampleBytes(std::size_t size, unsigned seed)
{
    static const char* const words[] = {"GAME_",    "INGAMEICONZ_", "TOOLZ_", "BOMBZ",
                                        "\0\0\0\0", "Switch",       "\xF1"};
    std::string bytes;
    while (bytes.size() < size) {
        // The generator is plain unsigned arithmetic that wraps at 2 to the 32nd, so a seed gives
        // the same bytes in every run. Seed 7 becomes 3429651764, which 5 does not divide; its
        // upper half, 52332, is a multiple of 7 and picks word 0, GAME_.
        seed = seed * 1103515245u + 12345u;
        if (seed % 5 == 0) {
            bytes += static_cast<char>(seed >> 24);
        } else {
            bytes += words[(seed >> 16) % std::size(words)];
        }
    }
    bytes.resize(size);
    return bytes;
}

// How a zlib stream is made: its pieces, the compression, the flush after each piece, and how
// many empty stored blocks follow each flush.
struct StreamShape {
    const char* what;
    std::vector<std::size_t> pieceSizes;
    int level;
    int strategy;
    int flush;
    int emptyBlocks;
};

std::string Deflate(const StreamShape& shape, std::string& plain)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, shape.level, Z_DEFLATED, 15, 8, shape.strategy), Z_OK);
    std::string stream;
    unsigned seed = 7;
    const auto run = [&zs, &stream](std::string input, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(input.data());
        zs.avail_in = static_cast<uInt>(input.size());
        char out[4096];
        // A full output buffer means that deflate may hold more, so it is called again with the
        // same flush until it leaves room.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out);
            zs.avail_out = sizeof out;
            deflate(&zs, flush);
            stream.append(out, sizeof out - zs.avail_out);
        } while (zs.avail_out == 0);
    };
    for (const std::size_t size : shape.pieceSizes) {
        const std::string piece = SampleBytes(size, seed++);
        plain += piece;
        run(piece, shape.flush);
        if (shape.flush == Z_SYNC_FLUSH || shape.flush == Z_FULL_FLUSH) {
            for (int i = 0; i < shape.emptyBlocks; ++i) {
                // These flushes end on a byte boundary between blocks, where whole bytes can be
                // spliced in. An empty block yields no output, so the distances and the checksum
                // of the plain bytes still hold.
                stream += wwdwriter::EmptyStoredBlock;
            }
        }
    }
    // Z_FINISH writes the final block and the checksum; without it the stream would count as cut.
    run("", Z_FINISH);
    deflateEnd(&zs);
    return stream;
}

// zlib's own result for the stream: everything one inflate call yields with room to spare.
std::string Reference(const std::string& stream, std::size_t room)
{
    z_stream zs{};
    inflateInit(&zs);
    // The checksum is not compared, so the reference is about the inflated bytes alone.
    inflateValidate(&zs, 0);
    // The 64 spare bytes keep the output from filling up before the input is used, so a result
    // longer than expected would show instead of being cut to fit.
    std::string out(room + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    zs.avail_in = static_cast<uInt>(stream.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // The return code is left aside: for a cut stream the bytes written before the input ran out
    // are the result.
    inflate(&zs, Z_NO_FLUSH);
    out.resize(out.size() - zs.avail_out);
    inflateEnd(&zs);
    return out;
}

// What the reader inflates from the stream with these chunk and piece sizes.
std::string Inflated(const std::string& stream, std::size_t chunk, std::size_t piece, Outcome* end = nullptr)
{
    DocumentStream document(chunk, std::uint64_t{1} << 30);
    std::string_view rest = stream;
    const Outcome how = InflateBody(
        [&rest, piece](std::string_view& next) {
            // substr stops at the end of rest, so the last piece may be shorter; removing
            // next.size() rather than piece bytes keeps remove_prefix within bounds. Once rest is
            // used up, next is empty, which is how this source shows its end.
            next = rest.substr(0, piece);
            rest.remove_prefix(next.size());
            return Outcome::GoOn();
        },
        document);
    if (end != nullptr) {
        *end = how;
    }
    std::string bytes(static_cast<std::size_t>(document.Size()), '\0');
    EXPECT_TRUE(document.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}

// The limit test takes Shapes[3] by position, so a shape put in before the long runs changes what
// it tests.
const std::vector<StreamShape> Shapes = {
    {"sync flushes", {64, 64, 1, 128, 32}, 6, Z_DEFAULT_STRATEGY, Z_SYNC_FLUSH, 0},
    {"full flushes", {64, 64, 1, 128, 32}, 6, Z_DEFAULT_STRATEGY, Z_FULL_FLUSH, 0},
    {"a single empty stored block after each flush",
     {16, 48, 64, 7, 9},
     6,
     Z_DEFAULT_STRATEGY,
     Z_SYNC_FLUSH,
     1},
    {"long runs of empty stored blocks", {64, 64, 128, 16}, 6, Z_DEFAULT_STRATEGY, Z_SYNC_FLUSH, 40},
    {"stored blocks", {300, 200}, 0, Z_DEFAULT_STRATEGY, Z_NO_FLUSH, 0},
    {"fixed blocks", {400, 100}, 6, Z_FIXED, Z_NO_FLUSH, 0},
    {"dynamic blocks", {3000}, 9, Z_DEFAULT_STRATEGY, Z_NO_FLUSH, 0},
    {"runs of empty blocks after full flushes", {16, 32, 48}, 1, Z_DEFAULT_STRATEGY, Z_FULL_FLUSH, 25},
};

} // namespace

TEST(InflateTable, WholeStreamsGiveWhatZlibGivesWithEveryBufferSize)
{
    for (const StreamShape& shape : Shapes) {
        SCOPED_TRACE(shape.what);
        std::string plain;
        const std::string stream = Deflate(shape, plain);
        // Checks the stream itself first, so that a mistake in Deflate is not taken for one in the
        // reader.
        ASSERT_EQ(Reference(stream, plain.size()), plain);
        for (const std::size_t chunk : {1, 7, 8, 13, 16, 64, 65536}) {
            for (const std::size_t piece : {1, 5, 7, 11, 16, 262144}) {
                SCOPED_TRACE(testing::Message() << "chunk " << chunk << ", piece " << piece);
                // Starts as a stop, so the check below passes only if Inflated has written its
                // outcome.
                Outcome end = Outcome::Stop(StopReason::Damaged, "not run");
                EXPECT_EQ(Inflated(stream, chunk, piece, &end), plain);
                EXPECT_FALSE(end.Stops()) << end.stopLine;
            }
        }
    }
}

TEST(InflateTable, StreamsCutAtEveryOffsetKeepWhatZlibKeeps)
{
    for (const StreamShape& shape : Shapes) {
        SCOPED_TRACE(shape.what);
        std::string plain;
        const std::string stream = Deflate(shape, plain);
        // Runs from the empty stream to the whole one, where cut equals stream.size(). Only the
        // bytes kept are compared, not how the run ends.
        for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
            const std::string prefix = stream.substr(0, cut);
            const std::string expected = Reference(prefix, plain.size());
            for (const std::size_t chunk : {7, 16}) {
                for (const std::size_t piece : {7, 16}) {
                    if (Inflated(prefix, chunk, piece) != expected) {
                        ADD_FAILURE() << "cut at " << cut << ", chunk " << chunk << ", piece " << piece;
                    }
                }
            }
        }
    }
}

TEST(InflateTable, StreamPastTheLimitIsTooLargeAndOneThatFillsItExactlyIsNot)
{
    std::string plain;
    const std::string stream = Deflate(Shapes[3], plain);
    for (const std::size_t chunk : {7, 16, 65536}) {
        for (const std::size_t piece : {7, 262144}) {
            // Each call gets its own document and starts again at the front of the stream, as the
            // limit belongs to the document. The plain bytes come to 64 + 64 + 128 + 16 = 272: a
            // limit of 272 is filled but not passed, even with 40 empty blocks still to come, and
            // 271 is one too few.
            const auto inflate = [&](std::uint64_t limit) {
                DocumentStream document(chunk, limit);
                std::string_view rest = stream;
                return InflateBody(
                    [&rest, piece](std::string_view& next) {
                        next = rest.substr(0, piece);
                        rest.remove_prefix(next.size());
                        return Outcome::GoOn();
                    },
                    document);
            };
            EXPECT_FALSE(inflate(plain.size()).Stops());
            EXPECT_EQ(inflate(plain.size() - 1).stopLine,
                      TooLarge(plain.size() - 1, " once inflated").stopLine);
        }
    }
}

// A map whose body crosses many boundaries lists exactly what its plain form lists.
TEST(InflateTable, MapsListTheSameWithTinyBuffers)
{
    std::vector<wwdwriter::Object> objects;
    for (std::uint32_t i = 0; i < 300; ++i) {
        // An x of i * 32 puts bomb i in column i; a y of 64 is row 2.
        objects.push_back(MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", i * 32, 64));
    }
    wwdwriter::Document map = MapWithObjects(objects);
    const std::string logical = wwdwriter::WriteLogical(map);
    const InProcessResult plainRun = RunInProcess(logical, "Big.WWD");
    // Without this the comparisons below would also pass if every run listed nothing.
    ASSERT_NE(plainRun.console.find("Total number of Tools: 300\n"), std::string::npos);

    std::string logicalFlagged = logical;
    logicalFlagged[8] = 2;
    const std::string stored = wwdwriter::CompressBodyFlushed(logicalFlagged, 112, 3);
    for (const std::size_t chunk : {7, 8, 16}) {
        for (const std::size_t piece : {7, 13, 16}) {
            SCOPED_TRACE(testing::Message() << "chunk " << chunk << ", piece " << piece);
            const InProcessResult run = RunInProcess(stored, "Big.WWD", {chunk, piece});
            // The stats are compared, not the console, since a compressed document adds a line of
            // its own to the console.
            EXPECT_EQ(run.stats, plainRun.stats);
        }
    }
}

// The body's length that the header states is a guess of the inflated size and nothing more:
// stated exactly, too short, too long, far too long or not at all, the map lists the same.
TEST(InflateTable, TheStatedBodyLengthIsOnlyAGuess)
{
    std::vector<wwdwriter::Object> objects;
    for (std::uint32_t i = 0; i < 200; ++i) {
        objects.push_back(MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", i * 32, 64));
    }
    wwdwriter::Document map = MapWithObjects(objects);
    map.storeBodySize = true;
    const std::string logical = wwdwriter::WriteLogical(map);
    const InProcessResult plainRun = RunInProcess(logical, "Big.WWD");
    ASSERT_NE(plainRun.console.find("Total number of Tools: 200\n"), std::string::npos);
    // The body is what follows the header, so this is its exact length, from which the wrong
    // values below are made.
    const std::uint32_t body = static_cast<std::uint32_t>(logical.size() - wwdwriter::HeaderSize);
    for (const std::uint32_t stated : {body, body / 3, body + 1, body * 5, 0xFFFFFFFFu, 0u}) {
        SCOPED_TRACE(stated);
        std::string flagged = logical;
        flagged[8] = 2;
        // Overwrites the length that WriteLogical stored, on this pass's own copy and before
        // compression, so that nothing but the stated length differs between the passes.
        wwdwriter::PutU32(flagged, 744, stated);
        for (const std::size_t chunk : {std::size_t{7}, DefaultChunk}) {
            SCOPED_TRACE(chunk);
            const InProcessResult run =
                RunInProcess(wwdwriter::CompressBody(flagged), "Big.WWD", {chunk, 13});
            EXPECT_EQ(run.stats, plainRun.stats);
        }
    }
}
