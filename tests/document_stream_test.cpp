/*
 * Exercises DocumentStream with chunks so small that a few dozen bytes span several of them. Data
 * goes in through Append, or through AppendSpace followed by Commit, and comes back through reads
 * at an offset or a skip from the position set by Seek. The checks compare the bytes, the position
 * and the size, and what is left after a request that cannot be met in full.
 */
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "map/document_stream.h"

namespace {

constexpr std::size_t Chunk = 16;

// `size` bytes whose byte i is i modulo 251.
std::string CountingBytes(std::size_t size)
{
    // 251 is no multiple of the chunk size, so a byte fetched from a neighbouring chunk differs
    // from the expected one. Values above 127 may turn negative as char, which is why the
    // comparing test reads into unsigned char.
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
    // Reads offsets 12 to 35: the end of chunk 0, all of chunk 1 and the first four bytes of chunk
    // 2. The position then stands at 36.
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
    // Bytes 98 to 101 are wanted but the data ends at 99, so the read fails and value keeps its 7.
    EXPECT_FALSE(document.ReadU32At(98, value));
    EXPECT_EQ(value, 7u);
    // In 32 bits this offset plus 4 wraps round to 3, which would look like a valid end.
    EXPECT_FALSE(document.ReadU32At(0xFFFFFFFFu, value));
    ASSERT_TRUE(document.ReadU32At(4, value));
    // Bytes 4, 5, 6, 7 are taken with the lowest byte first.
    EXPECT_EQ(value, 0x07060504u);
    EXPECT_TRUE(document.ReadU32At(96, value));
}

TEST(DocumentStream, SkippingTerminatorsStopsAtTheEndOfTheData)
{
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{64}}) {
        DocumentStream document(chunk);
        // The explicit length keeps the zeros inside the literal, which would otherwise end the
        // string at "ab".
        document.Append(std::string("ab\0c\0", 5));
        document.Seek(0);
        EXPECT_TRUE(document.SkipTerminators(2));
        EXPECT_EQ(document.Tell(), 5u);
        document.Seek(0);
        // With two zeros present the third is never found, and the position is left at the end, 5.
        EXPECT_FALSE(document.SkipTerminators(3));
        EXPECT_EQ(document.Tell(), 5u);
        document.Seek(0);
        EXPECT_FALSE(document.SkipTerminators(4000000000u));
    }
}

TEST(DocumentStream, ReleasedChunksCanNoLongerBeRead)
{
    DocumentStream document = Counting(3 * Chunk);
    // The range 10 to 37 covers chunk 1 whole but chunks 0 and 2 in part, so those two stay
    // readable.
    document.Release(10, 2 * Chunk + 5);
    char byte = 0;
    EXPECT_TRUE(document.ReadAt(5, &byte, 1));
    EXPECT_FALSE(document.ReadAt(Chunk + 1, &byte, 1));
    EXPECT_TRUE(document.ReadAt(2 * Chunk, &byte, 1));
    // Offset 15 is still held but 16 lies in the released chunk, and one missing byte fails the
    // whole read.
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
    // Committing nothing leaves the size at 16, so the next call has to hand out the same address.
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
    EXPECT_TRUE(document.Append(CountingBytes(30)));
    // Ten of the 70 bytes still fit; they are kept although the call reports failure.
    EXPECT_FALSE(document.Append(CountingBytes(70)));
    EXPECT_EQ(document.Size(), 40u);
    EXPECT_EQ(document.Size(), document.Limit());
    // Starts at 7 so that the 0 below proves the call set it.
    std::size_t available = 7;
    EXPECT_EQ(document.AppendSpace(available), nullptr);
    EXPECT_EQ(available, 0u);
}
