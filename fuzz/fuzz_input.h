#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "map/reader_sizes.h"

// Turns a fuzzer input into the stored document it stands for. The first byte chooses how the
// rest is taken: even, as the stored document itself; odd, as a logical document whose body is
// deflated first, so that the compressed path sees valid zlib streams.
std::string DocumentFromFuzzInput(const std::uint8_t* data, std::size_t size);

// The reader's sizes for a fuzzer input, also chosen by its first byte: chunks and input pieces of
// 7 to 16 bytes, so that small inputs cross every boundary, and a limit of 8 MiB.
ReaderSizes ReaderSizesFromFuzzInput(const std::uint8_t* data, std::size_t size);
