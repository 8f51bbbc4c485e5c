#pragma once

#include <cstddef>
#include <cstdint>

// Whether Adler32 is this program's own, faster than zlib's: the inflater then checks a body's
// check value itself, and zlib does not compute it a second time.
#if defined(__SSE2__)
constexpr bool OwnAdler32 = true;
#else
constexpr bool OwnAdler32 = false;
#endif

// The Adler-32 check value of a zlib stream, `adler` carried on over the next `size` bytes; 1
// starts it. Where it is not this program's own, it is zlib's.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size);
