#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Turns a fuzzer input into the stored document it stands for. The first byte chooses how the
// rest is taken: even, as the stored document itself; odd, as a logical document whose body is
// deflated first, so that the compressed path sees valid zlib streams.
std::string DocumentFromFuzzInput(const std::uint8_t* data, std::size_t size);
