// Compressed bodies whose zlib stream has been tampered with: flipped bits, a wrong check value, a
// header that asks for a preset dictionary. Each run ends as a damaged body, as a body that ends
// early where zlib can only take the stream as cut short, or lists the whole map as it is: never
// anything in between.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <zlib.h>

#include "map/damage.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;

namespace {

// The whole console text of a run on a map whose compressed body is damaged, or ends early.
std::string DamagedBodyRun(const std::string& what = "is damaged")
{
    return OpeningBanner + " This document uses compression.\n\n" +
           "The map document is damaged: its compressed body " + what + ".\n\n";
}
const std::string EndsEarly = "ends early";

// The demo map as stored with its body compressed at this level.
std::string CompressedDemo(int level)
{
    wwdwriter::Document demo = wwdwriter::DemoMap();
    demo.flags = 2;
    return wwdwriter::Write(demo, level);
}

// What zlib makes of a whole stream given all at once, checking all it can: its last result and
// the bytes it inflated.
struct ZlibVerdict {
    int result = Z_OK;
    std::string bytes;
};

ZlibVerdict InflateWhole(const std::string& stream)
{
    z_stream zs{};
    EXPECT_EQ(inflateInit(&zs), Z_OK);
    ZlibVerdict verdict;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    zs.avail_in = static_cast<uInt>(stream.size());
    char room[1 << 14];
    do {
        zs.next_out = reinterpret_cast<Bytef*>(room);
        zs.avail_out = sizeof room;
        verdict.result = inflate(&zs, Z_NO_FLUSH);
        verdict.bytes.append(room, sizeof room - zs.avail_out);
    } while (verdict.result == Z_OK && zs.avail_out == 0);
    inflateEnd(&zs);
    return verdict;
}

// How a run on a tampered stream may end.
enum class Reading { DamagedBody, ListsAsIntact, CutShort };

Reading Expected(const ZlibVerdict& verdict)
{
    switch (verdict.result) {
    case Z_STREAM_END:
        return Reading::ListsAsIntact;
    case Z_DATA_ERROR:
    case Z_NEED_DICT:
        return Reading::DamagedBody;
    default:
        return Reading::CutShort;
    }
}

// The stored document's header with a new zlib stream after it.
std::string WithStream(const std::string& stored, const std::string& stream)
{
    return stored.substr(0, wwdwriter::HeaderSize) + stream;
}

// Checks the run on `tampered` against how zlib reads its stream: a damaged body; the intact
// map's listing; or, for a stream that zlib can only take as cut short, a body that ends early.
Reading ExpectReadAsZlibReadsIt(const std::string& tampered, const InProcessResult& intact,
                                const ReaderSizes& sizes)
{
    const ZlibVerdict verdict = InflateWhole(tampered.substr(wwdwriter::HeaderSize));
    const Reading reading = Expected(verdict);
    const InProcessResult run = RunInProcess(tampered, "Demo.WWD", sizes);
    switch (reading) {
    case Reading::DamagedBody:
        EXPECT_EQ(run.console, DamagedBodyRun());
        EXPECT_EQ(run.stats, "");
        break;
    case Reading::ListsAsIntact:
        EXPECT_EQ(run.console, intact.console);
        EXPECT_EQ(run.stats, intact.stats);
        break;
    case Reading::CutShort:
        EXPECT_EQ(run.console, DamagedBodyRun(EndsEarly));
        EXPECT_EQ(run.stats, "");
        break;
    }
    return reading;
}

// Sets the header check bits of a zlib stream so that its first two bytes pass zlib's test again.
void MendHeaderCheck(std::string& stream)
{
    const unsigned method = static_cast<unsigned char>(stream[0]);
    unsigned flags = static_cast<unsigned char>(stream[1]) & 0xE0u;
    flags += (31 - (method * 256 + flags) % 31) % 31;
    stream[1] = static_cast<char>(flags);
}

// Reader sizes that the runs are made with: the usual ones, and tiny ones that cross every
// boundary of the inflater.
const ReaderSizes Sizes[] = {{}, {7, 7, std::uint64_t{1} << 30, 7}, {16, 11, std::uint64_t{1} << 30, 13}};

} // namespace

TEST(CorruptStream, EachFlippedBitIsADamagedBodyOrListsTheWholeMap)
{
    // How the body is compressed, and which bits are flipped: every bit of every `byteStep`-th
    // byte, or one bit of it.
    struct Shape {
        const char* what;
        int level;
        bool everyBit;
        std::size_t byteStep;
    };
    const Shape shapes[] = {{"dynamic blocks", 9, true, 1}, {"stored blocks", 0, false, 8}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const std::string stored = CompressedDemo(shape.level);
        const InProcessResult intact = RunInProcess(stored, "Demo.WWD");
        ASSERT_NE(intact.console.find("\nTotal number of Secrets: 4\n"), std::string::npos);
        int readings[3] = {};
        for (std::size_t at = wwdwriter::HeaderSize; at < stored.size(); at += shape.byteStep) {
            for (int bit = 0; bit < 8; ++bit) {
                if (!shape.everyBit && bit != static_cast<int>(at / shape.byteStep % 8)) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "byte " << at - wwdwriter::HeaderSize << ", bit " << bit);
                std::string tampered = stored;
                tampered[at] = static_cast<char>(tampered[at] ^ (1 << bit));
                const ReaderSizes& sizes = Sizes[(at + static_cast<std::size_t>(bit)) % std::size(Sizes)];
                ++readings[static_cast<int>(ExpectReadAsZlibReadsIt(tampered, intact, sizes))];
                if (testing::Test::HasFailure()) {
                    return;
                }
            }
        }
        // Most flips are found; a flip in a stored block's data only by the check value.
        EXPECT_GT(readings[static_cast<int>(Reading::DamagedBody)],
                  readings[static_cast<int>(Reading::CutShort)]);
    }
}

TEST(CorruptStream, AWrongOrMissingCheckValueOrAPresetDictionaryIsADamagedBody)
{
    // A change to the stream, and how the body then reads: damaged, or, for a check value that
    // is cut off, ending early.
    struct Case {
        const char* what;
        void (*tamper)(std::string& stream);
        std::string reads;
    };
    const Case cases[] = {
        {"each byte of the check value one more",
         [](std::string& s) {
             for (std::size_t i = s.size() - 4; i < s.size(); ++i) {
                 s[i] = static_cast<char>(s[i] + 1);
             }
         },
         "is damaged"},
        {"the last byte of the check value one more",
         [](std::string& s) { s.back() = static_cast<char>(s.back() + 1); }, "is damaged"},
        {"the check value zero", [](std::string& s) { s.replace(s.size() - 4, 4, 4, '\0'); }, "is damaged"},
        {"the check value's bytes in the wrong order",
         [](std::string& s) { std::reverse(s.end() - 4, s.end()); }, "is damaged"},
        {"a preset dictionary asked for, with a sound header check",
         [](std::string& s) {
             s[1] = static_cast<char>(s[1] | 0x20);
             MendHeaderCheck(s);
             s.insert(2, "\x01\x02\x03\x04");
         },
         "is damaged"},
        {"a preset dictionary flag alone, which breaks the header check",
         [](std::string& s) { s[1] = static_cast<char>(s[1] ^ 0x20); }, "is damaged"},
        {"a method that is not deflate, with a sound header check",
         [](std::string& s) {
             s[0] = static_cast<char>((s[0] & 0xF0) | 0x07);
             MendHeaderCheck(s);
         },
         "is damaged"},
        {"the check value's last two bytes cut off", [](std::string& s) { s.resize(s.size() - 2); },
         EndsEarly},
        {"the check value cut off", [](std::string& s) { s.resize(s.size() - 4); }, EndsEarly},
        {"the stream cut in half", [](std::string& s) { s.resize(s.size() / 2); }, EndsEarly},
    };
    const std::string stored = CompressedDemo(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string stream = stored.substr(wwdwriter::HeaderSize);
        c.tamper(stream);
        for (const ReaderSizes& sizes : Sizes) {
            SCOPED_TRACE(testing::Message() << "chunk " << sizes.chunk << ", piece " << sizes.inflatePiece
                                            << ", fetch " << sizes.fetch);
            const InProcessResult run = RunInProcess(WithStream(stored, stream), "Demo.WWD", sizes);
            EXPECT_EQ(run.console, DamagedBodyRun(c.reads));
            EXPECT_EQ(run.stats, "");
        }
    }
}

// A map read from its file takes each piece of the stream into the same buffer, over the one
// before it: the check value is found whole wherever the pieces split it.
TEST(CorruptStream, ACheckValueSplitAcrossPiecesOfAFileIsReadWhole)
{
    const std::string stored = CompressedDemo(9);
    std::string wrong = stored;
    wrong[wrong.size() - 3] = static_cast<char>(wrong[wrong.size() - 3] ^ 1);
    TempDir dir;
    const std::string sound = dir.Write("Sound.WWD", stored).string();
    const std::string damaged = dir.Write("Wrong.WWD", wrong).string();
    for (std::size_t piece = 1; piece <= 13; ++piece) {
        SCOPED_TRACE(testing::Message() << "piece " << piece);
        ReaderSizes sizes;
        sizes.inflatePiece = piece;
        sizes.fetch = 1 + piece % 5;
        for (const auto& [path, stops] : {std::pair{sound, false}, std::pair{damaged, true}}) {
            theMap = CMap();
            theMap.sizes = sizes;
            ASSERT_FALSE(theMap.Load(path.c_str()).Stops());
            const Outcome read = theMap.ReadBody();
            EXPECT_EQ(read.Stops(), stops) << path;
            if (stops) {
                EXPECT_EQ(read.stopLine, DamagedBody().stopLine);
            }
        }
    }
    theMap = CMap();
}
