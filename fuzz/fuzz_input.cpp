// Turns a fuzzer input into the stored document it stands for.

#include "fuzz_input.h"

#include "wwd_writer/wwd_writer.h"

std::string DocumentFromFuzzInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return {};
    }
    std::string document(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) != 0) {
        // Zero-padding a short input to a whole header makes sure that byte 8 exists to be
        // written, even when only the mode byte was given.
        if (document.size() < wwdwriter::HeaderSize) {
            document.resize(wwdwriter::HeaderSize, '\0');
        }
        document[8] = 2;
        document = wwdwriter::CompressBody(document, 1);
    }
    return document;
}

ReaderSizes ReaderSizesFromFuzzInput(const std::uint8_t* data, std::size_t size)
{
    ReaderSizes sizes;
    sizes.documentLimit = std::uint64_t{8} << 20;
    if (size > 0) {
        // Bit 0 already picks the mode, so the sizes draw on the other bits, overlapping: 0x5A
        // gives chunk 7+5+0 = 12, inflatePiece 7+5+2 = 14 and fetch 1+6 = 7.
        sizes.chunk = 7 + (data[0] >> 1 & 7) + (data[0] >> 7 & 1) * 2;
        sizes.inflatePiece = 7 + (data[0] >> 4 & 7) + (data[0] >> 1 & 1) * 2;
        sizes.fetch = 1 + (data[0] >> 2 & 15);
    }
    return sizes;
}
