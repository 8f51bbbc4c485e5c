#pragma once

// The reader's buffer sizes and document limit, settable from tests.

#include <cstddef>
#include <cstdint>

// The step in which the document's memory is grown and given back.
constexpr std::size_t DefaultChunk = std::size_t{2} << 20;

// The sizes of the reader's buffers and the largest document it takes. Tests and the fuzz target
// make the buffers tiny, so that small maps cross every boundary that only big ones reach.
struct ReaderSizes {
    // The document grows by at least this many bytes while it is inflated beyond its first
    // guess, and the object records it no longer needs are given back in steps of this size.
    std::size_t chunk = DefaultChunk;
    // A compressed body is handed to zlib in pieces of this many bytes.
    std::size_t inflatePiece = std::size_t{1} << 18;
    // A document larger than this, once inflated, is refused. 1,000,000 objects take about 333 MB.
    std::uint64_t documentLimit = std::uint64_t{1} << 30;
    // While a map is walked, its document is inflated or read this many bytes ahead at a time,
    // as the walk asks for bytes that are not there yet, so that they are walked while they are
    // still in the processor's cache.
    std::size_t fetch = std::size_t{256} << 10;
};
