// The check value the inflater compares against zlib's, over lengths on both sides of the edges
// where a fast Adler-32 changes its step.
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include <zlib.h>

#include "map/check_value.h"

TEST(CheckValue, Adler32IsZlibsForEveryLengthStartAndByte)
{
    std::mt19937 random(38);
    std::vector<unsigned char> noise(70000);
    for (unsigned char& byte : noise) {
        byte = static_cast<unsigned char>(random());
    }
    // All bytes at their largest make the sums grow fastest.
    const std::vector<std::vector<unsigned char>> contents = {noise, std::vector<unsigned char>(70000, 0xFF),
                                                              std::vector<unsigned char>(70000, 0)};
    const std::size_t lengths[] = {0,  1,    15,   16,   17,   31,   32,    33,
                                   63, 4095, 4096, 4097, 5552, 8193, 65536, 69990};
    // A check value carried on from earlier bytes has both halves as large as they can be.
    const std::uint32_t starts[] = {1, 0xFFF0FFF0, 0x1234 | std::uint32_t{0x9ABC} << 16};
    for (const std::vector<unsigned char>& bytes : contents) {
        for (const std::size_t length : lengths) {
            for (const std::size_t offset : {0, 1, 7}) {
                for (const std::uint32_t start : starts) {
                    EXPECT_EQ(Adler32(start, bytes.data() + offset, length),
                              adler32(start, bytes.data() + offset, static_cast<uInt>(length)))
                        << "length " << length << ", offset " << offset << ", start " << start;
                }
            }
        }
    }
}
