#include "map/check_value.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <zlib.h>
#endif

#if defined(__SSE2__)

namespace {

constexpr std::uint32_t Base = 65521;
// The most bytes, in whole blocks, whose sums fit in 32 bits before they are reduced.
constexpr std::size_t Run = 5552 / 16 * 16;

std::uint64_t Sum(__m128i lanes)
{
    alignas(16) std::uint32_t parts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(parts), lanes);
    return std::uint64_t{parts[0]} + parts[1] + parts[2] + parts[3];
}

} // namespace

// Sixteen bytes at a time: their sum, and their sum weighted 16 down to 1, in vector lanes.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size)
{
    std::uint64_t a = adler & 0xFFFF;
    std::uint64_t b = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        const std::size_t run = size < Run ? size / 16 * 16 : Run;
        // Each block's sum is counted again for every block after it in the run.
        __m128i sums = zero;
        __m128i earlier = zero;
        __m128i weighted = zero;
        for (std::size_t at = 0; at < run; at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(block, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(block, zero), firstWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(block, zero), lastWeights));
        }
        b = (b + a * run + 16 * Sum(earlier) + Sum(weighted)) % Base;
        a = (a + Sum(sums)) % Base;
        bytes += run;
        size -= run;
    }
    for (std::size_t at = 0; at < size; ++at) {
        a += bytes[at];
        b += a;
    }
    return static_cast<std::uint32_t>((b % Base) << 16 | (a % Base));
}

#else

std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size)
{
    // zlib counts in 32 bits.
    while (size > 0) {
        const auto piece = static_cast<uInt>(size < 0x40000000 ? size : 0x40000000);
        adler = static_cast<std::uint32_t>(adler32(adler, bytes, piece));
        bytes += piece;
        size -= piece;
    }
    return adler;
}

#endif
