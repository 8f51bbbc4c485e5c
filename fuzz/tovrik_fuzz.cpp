// libFuzzer target over one whole run, from loading to the last listing.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/program_flow.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::ostream discard(nullptr);
    const std::string document = DocumentFromFuzzInput(data, size);
    RunDocument(document, "Fuzz.WWD", discard, discard, ReaderSizesFromFuzzInput(data, size));
    return 0;
}
