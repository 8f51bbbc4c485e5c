#pragma once

#include <functional>
#include <string_view>

#include "map/document_stream.h"
#include "map/outcome.h"

// Inflates the zlib stream that `nextPiece` hands out piece by piece (an empty piece: the source
// has ended) and appends the bytes to `document`. A stream that is cut short or damaged, one
// larger than the document's limit, or memory running out stops the run; the bytes inflated
// until then stay in `document`.
Outcome InflateBody(const std::function<std::string_view()>& nextPiece, DocumentStream& document);
