// libFuzzer target over one whole run. The first byte chooses how the rest is fed: even, as the
// stored document itself; odd, as a logical document whose body is deflated first, so that the
// compressed path sees valid zlib streams.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/program_flow.h"
#include "wwd_writer/wwd_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string document(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) != 0) {
        if (document.size() < wwdwriter::HeaderSize) {
            document.resize(wwdwriter::HeaderSize, '\0');
        }
        document[8] = 2;
        document = wwdwriter::CompressBody(document, 1);
    }
    std::ostream discard(nullptr);
    RunDocument(document, "Fuzz.WWD", discard, discard);
    return 0;
}
