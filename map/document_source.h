#pragma once

#include <cstddef>

#include "map/outcome.h"

class DocumentStream;

// Where the rest of a document comes from while it is walked: a file read, or a body inflated,
// a chunk at a time as the walk needs it.
class DocumentSource {
public:
    virtual ~DocumentSource() = default;
    // Appends about `bytes` more bytes to `document`, fewer where the source ends, and sets
    // `ended` once nothing more will come; a stop ends the source too.
    virtual Outcome Fill(DocumentStream& document, std::size_t bytes, bool& ended) = 0;
};
