#include <gtest/gtest.h>
#include <string>

#include "map/document_stream.h"

namespace {

// A document of `size` bytes whose byte i is i modulo 251.
DocumentStream Counting(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    DocumentStream document;
    document.Append(bytes);
    return document;
}

} // namespace

TEST(DocumentStream, ReadsAcrossChunkBoundaries)
{
    DocumentStream document = Counting(DocumentStream::ChunkSize + 10);
    unsigned char bytes[8];
    ASSERT_TRUE(document.ReadAt(DocumentStream::ChunkSize - 4, bytes, sizeof bytes));
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        EXPECT_EQ(bytes[i], (DocumentStream::ChunkSize - 4 + i) % 251);
    }
    EXPECT_EQ(document.Tell(), DocumentStream::ChunkSize + 4);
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
    DocumentStream document;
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

TEST(DocumentStream, ReleasedChunksCanNoLongerBeRead)
{
    DocumentStream document = Counting(3 * DocumentStream::ChunkSize);
    document.Release(10, 2 * DocumentStream::ChunkSize + 5);
    char byte = 0;
    EXPECT_TRUE(document.ReadAt(5, &byte, 1));
    EXPECT_FALSE(document.ReadAt(DocumentStream::ChunkSize + 1, &byte, 1));
    EXPECT_TRUE(document.ReadAt(2 * DocumentStream::ChunkSize, &byte, 1));
    EXPECT_FALSE(document.ReadAt(DocumentStream::ChunkSize - 1, &byte, 2));
}
