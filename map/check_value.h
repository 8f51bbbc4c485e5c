#pragma once

#include <cstddef>
#include <cstdint>

// Whether the inflater checks a body's check value itself, with libdeflate's Adler-32, several
// times faster than zlib's; zlib then does not compute it a second time.
#if defined(TOVRIK_LIBDEFLATE)
constexpr bool OwnAdler32 = true;
#else
constexpr bool OwnAdler32 = false;
#endif

// The Adler-32 check value of a zlib stream, `adler` carried on over the next `size` bytes; 1
// starts it. It is libdeflate's where the build has it, zlib's elsewhere.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size);
