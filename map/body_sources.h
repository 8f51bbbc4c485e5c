#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "map/document_source.h"
#include "map/map_file.h"

// The rest of a plain document: the next `left` bytes of `file`, read where the document holds
// them; a file cut while it is read ends where its data ends.
std::unique_ptr<DocumentSource> PlainBodySource(MapFile file, std::uint64_t left);
// A compressed body: the rest of `file`, handed to zlib in pieces of `pieceSize` bytes (in place
// when the file is in memory) and inflated onto the document.
std::unique_ptr<DocumentSource> CompressedBodySource(MapFile file, std::size_t pieceSize);
