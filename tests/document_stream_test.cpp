#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <zlib.h>

#include "map/document_stream.h"

namespace {

constexpr std::size_t Chunk = 16;

// `size` bytes whose byte i is i modulo 251.
std::string CountingBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

DocumentStream Counting(std::size_t size)
{
    DocumentStream document(Chunk);
    document.Append(CountingBytes(size));
    return document;
}

} // namespace

TEST(DocumentStream, ReadsAcrossChunkBoundaries)
{
    DocumentStream document = Counting(3 * Chunk + 10);
    unsigned char bytes[Chunk + 8];
    ASSERT_TRUE(document.ReadAt(Chunk - 4, bytes, sizeof bytes));
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        EXPECT_EQ(bytes[i], (Chunk - 4 + i) % 251);
    }
    EXPECT_EQ(document.Tell(), 2 * Chunk + 4);
}

TEST(DocumentStream, ShortReadFailsWholeAndLeavesLaterReadsWorking)
{
    DocumentStream document = Counting(100);
    std::uint32_t value = 7;
    EXPECT_FALSE(document.ReadU32At(98, value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(document.ReadU32At(0xFFFFFFFFu, value));
    ASSERT_TRUE(document.ReadU32At(4, value));
    EXPECT_EQ(value, 0x07060504u);
    EXPECT_TRUE(document.ReadU32At(96, value));
}

TEST(DocumentStream, SkippingTerminatorsStopsAtTheEndOfTheData)
{
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{64}}) {
        DocumentStream document(chunk);
        document.Append(std::string("ab\0c\0", 5));
        document.Seek(0);
        EXPECT_TRUE(document.SkipTerminators(2));
        EXPECT_EQ(document.Tell(), 5u);
        document.Seek(0);
        EXPECT_FALSE(document.SkipTerminators(3));
        EXPECT_EQ(document.Tell(), 5u);
        document.Seek(0);
        EXPECT_FALSE(document.SkipTerminators(4000000000u));
    }
}

TEST(DocumentStream, ReleasedChunksCanNoLongerBeRead)
{
    DocumentStream document = Counting(3 * Chunk);
    document.Release(10, 2 * Chunk + 5);
    char byte = 0;
    EXPECT_TRUE(document.ReadAt(5, &byte, 1));
    EXPECT_FALSE(document.ReadAt(Chunk + 1, &byte, 1));
    EXPECT_TRUE(document.ReadAt(2 * Chunk, &byte, 1));
    EXPECT_FALSE(document.ReadAt(Chunk - 1, &byte, 2));
}

// Room that was given and left unfilled, with the size on a chunk boundary, is given again: no
// chunk is ever skipped, so nothing unwritten can be read.
TEST(DocumentStream, UnfilledRoomIsGivenAgain)
{
    DocumentStream document(Chunk);
    document.Append(CountingBytes(Chunk));
    std::size_t available = 0;
    char* first = document.AppendSpace(available);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(available, Chunk);
    document.Commit(0);
    char* again = document.AppendSpace(available);
    EXPECT_EQ(again, first);
    again[0] = 'x';
    document.Commit(1);
    char byte = 0;
    ASSERT_TRUE(document.ReadAt(Chunk, &byte, 1));
    EXPECT_EQ(byte, 'x');
}

TEST(DocumentStream, StopsAtItsLimit)
{
    DocumentStream document(Chunk, 40);
    document.Append(CountingBytes(100));
    EXPECT_EQ(document.Size(), 40u);
    EXPECT_TRUE(document.Full());
    std::size_t available = 7;
    EXPECT_EQ(document.AppendSpace(available), nullptr);
    EXPECT_EQ(available, 0u);
}

namespace {

// Fills `document` from another thread with `bytes`, a few at a time, as a reader would be
// handed them, and then tells it the check value `expected`.
std::thread FillSlowly(DocumentStream& document, const std::string& bytes, std::uint32_t expected)
{
    return std::thread([&document, &bytes, expected] {
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t available = 0;
            char* space = document.AppendSpace(available);
            const std::size_t piece = std::min({available, bytes.size() - at, std::size_t{37}});
            std::memcpy(space, bytes.data() + at, piece);
            document.Commit(piece);
            at += piece;
            if (at % 8 == 0) {
                std::this_thread::yield();
            }
        }
        document.ExpectCheck(expected);
        document.EndFilling();
    });
}

std::uint32_t Adler32(std::string_view bytes)
{
    return static_cast<std::uint32_t>(
        adler32(1, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

} // namespace

// A reader of a document that another thread fills waits for the bytes it asks for, fails only
// past the end of what was filled, and works out the check value even of what it has given back.
TEST(DocumentStream, AReaderWaitsForWhatAnotherThreadFills)
{
    std::string bytes = CountingBytes(5 * 4096 + 100);
    std::replace(bytes.begin(), bytes.end(), '\0', 'x');
    bytes[3 * 4096 + 50] = '\0';
    for (const bool rightCheck : {true, false}) {
        SCOPED_TRACE(rightCheck ? "right check value" : "wrong check value");
        DocumentStream document(Chunk);
        document.FillFromAnotherThread(bytes.size() + 1000);
        EXPECT_EQ(document.Bound(), bytes.size() + 1000);
        document.CheckFrom(10);
        std::thread filler =
            FillSlowly(document, bytes, Adler32(std::string_view(bytes).substr(10)) + (rightCheck ? 0 : 1));

        const char* far = document.View(3 * 4096, 40);
        ASSERT_NE(far, nullptr);
        EXPECT_EQ(std::string(far, 40), bytes.substr(3 * 4096, 40));
        document.Seek(3 * 4096 + 1);
        // The terminator is found past where the data stood when the search began.
        ASSERT_TRUE(document.SkipTerminators(1));
        EXPECT_EQ(document.Tell(), 3 * 4096 + 51);
        // What the reader gives back before the check has reached it is checked first.
        document.Release(0, 4 * 4096);
        EXPECT_EQ(document.View(4096, 4), nullptr);
        EXPECT_TRUE(document.Holds(bytes.size()));
        EXPECT_FALSE(document.Holds(bytes.size() + 1));
        EXPECT_EQ(document.View(bytes.size() - 2, 3), nullptr);
        EXPECT_EQ(document.Size(), bytes.size());
        filler.join();
        EXPECT_EQ(document.CheckHolds(), rightCheck);
        document.TakeFilling();
        EXPECT_EQ(document.Size(), bytes.size());
        EXPECT_EQ(document.Bound(), bytes.size());
        ASSERT_NE(document.View(bytes.size() - 4, 4), nullptr);
    }
}

// A search for terminators that reaches the end of everything filled fails there.
TEST(DocumentStream, SkippingTerminatorsInADocumentThatFillsStopsAtItsEnd)
{
    const std::string bytes = CountingBytes(600).substr(1);
    DocumentStream document(Chunk);
    document.FillFromAnotherThread(bytes.size());
    std::thread filler = FillSlowly(document, bytes, 0);
    // Bytes 250 and 501 are the only terminators.
    EXPECT_FALSE(document.SkipTerminators(3));
    EXPECT_EQ(document.Tell(), bytes.size());
    filler.join();
    document.TakeFilling();
}
