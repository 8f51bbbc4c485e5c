// libFuzzer target over one whole run, from loading to the last listing.
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "app/program_flow.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::ostream discard(nullptr);
    RunDocument(DocumentFromFuzzInput(data, size), "Fuzz.WWD", discard, discard);
    return 0;
}
