#include "map/check_value.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <zlib.h>
#endif

#if defined(__SSE2__)

namespace {

constexpr std::uint32_t Base = 65521;
constexpr std::size_t Block = 32;
// The most bytes whose column sums stay below 32768, as the weighting takes them signed.
constexpr std::size_t Run = 128 * Block;

std::uint64_t Sum(__m128i lanes)
{
    alignas(16) std::uint32_t parts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(parts), lanes);
    return std::uint64_t{parts[0]} + parts[1] + parts[2] + parts[3];
}

} // namespace

// Thirty-two bytes at a time: their sum, and each column's sum, weighted 32 down to 1 once a run
// of blocks is summed.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size)
{
    std::uint64_t a = adler & 0xFFFF;
    std::uint64_t b = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights[4] = {
        _mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25), _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17),
        _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9), _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1)};
    while (size >= Block) {
        const std::size_t run = size < Run ? size / Block * Block : Run;
        // Each block's sum is counted again for every block after it in the run.
        __m128i sums = zero;
        __m128i earlier = zero;
        __m128i columns[4] = {zero, zero, zero, zero};
        for (std::size_t at = 0; at < run; at += Block) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 16));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_sad_epu8(first, zero), _mm_sad_epu8(second, zero)));
            columns[0] = _mm_add_epi16(columns[0], _mm_unpacklo_epi8(first, zero));
            columns[1] = _mm_add_epi16(columns[1], _mm_unpackhi_epi8(first, zero));
            columns[2] = _mm_add_epi16(columns[2], _mm_unpacklo_epi8(second, zero));
            columns[3] = _mm_add_epi16(columns[3], _mm_unpackhi_epi8(second, zero));
        }
        __m128i weighted = zero;
        for (int c = 0; c < 4; ++c) {
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(columns[c], weights[c]));
        }
        b = (b + a * run + Block * Sum(earlier) + Sum(weighted)) % Base;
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
