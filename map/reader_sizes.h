#pragma once

#include <cstddef>
#include <cstdint>

// The sizes of the reader's buffers and the largest document it takes. Tests and the fuzz target
// make the buffers tiny, so that small maps cross every boundary that only big ones reach.
struct ReaderSizes {
    // The logical document is held in chunks of this many bytes while it is inflated.
    std::size_t chunk = std::size_t{2} << 20;
    // A compressed body is handed to zlib in pieces of this many bytes.
    std::size_t inflatePiece = std::size_t{1} << 18;
    // A document larger than this, once inflated, is refused. 1,000,000 objects take about 333 MB.
    std::uint64_t documentLimit = std::uint64_t{1} << 30;
};
