// libFuzzer target over one whole run, from loading to the last listing, on a document handed
// over in memory as the browser edition hands it over.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "app/program_flow.h"
#include "fuzz_input.h"
#include "map/large_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::ostream discard(nullptr);
    const std::string document = DocumentFromFuzzInput(data, size);
    // The document in a buffer of its own, of exactly its size, so that a read past it is seen.
    auto owned = MakeLargeArrayForOverwrite<char>(document.size());
    if (!document.empty()) {
        std::memcpy(owned.get(), document.data(), document.size());
    }
    RunLoaded([&owned, bytes = document.size()](
                  CMap& map) { return map.LoadFrom("Fuzz.WWD", std::move(owned), bytes); },
              discard, discard, ReaderSizesFromFuzzInput(data, size));
    return 0;
}
