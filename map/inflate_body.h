#pragma once

#include <functional>
#include <string_view>

#include "map/document_stream.h"
#include "map/outcome.h"

// Inflates the zlib stream that `nextPiece` hands out piece by piece (an empty piece: the source
// has ended; a stop: the source cannot be read) and appends the bytes to `document`; zlib checks
// the stream's check value at its end. A stream that is cut short or damaged, one larger than the
// document's limit, a source that cannot be read, or memory running out stops the run; the bytes
// inflated until then stay in `document`.
Outcome InflateBody(const std::function<Outcome(std::string_view& piece)>& nextPiece,
                    DocumentStream& document);
