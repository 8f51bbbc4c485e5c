// The check value of a compressed body, from the fastest library the build has.

#include "map/check_value.h"

#if defined(TOVRIK_LIBDEFLATE)
#include <libdeflate.h>
#else
#include <zlib.h>
#endif

std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size)
{
#if defined(TOVRIK_LIBDEFLATE)
    return libdeflate_adler32(adler, bytes, size);
#else
    // zlib counts in 32 bits.
    while (size > 0) {
        const auto piece = static_cast<uInt>(size < 0x40000000 ? size : 0x40000000);
        adler = static_cast<std::uint32_t>(adler32(adler, bytes, piece));
        bytes += piece;
        size -= piece;
    }
    return adler;
#endif
}
