#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "map/document_stream.h"
#include "map/outcome.h"

// Hands out a zlib stream piece by piece: an empty piece when the source has ended, a stop when
// it cannot be read.
using StreamPieces = std::function<Outcome(std::string_view& piece)>;

// A zlib stream inflated onto the end of a document a chunk at a time, as the document needs it;
// zlib checks the stream's check value at its end. A stream that is cut short or damaged, one
// larger than the document's limit, a source that cannot be read, or memory running out stops
// it; the bytes inflated until then stay in the document.
class BodyInflater {
public:
    explicit BodyInflater(StreamPieces nextPiece);
    ~BodyInflater();
    BodyInflater(const BodyInflater&) = delete;
    BodyInflater& operator=(const BodyInflater&) = delete;

    // Inflates until `bytes` more bytes are appended to `document` or the stream ends, and then
    // sets `ended`; a stop ends it too.
    Outcome Inflate(DocumentStream& document, std::uint64_t bytes, bool& ended);

private:
    struct Stream;
    StreamPieces nextPiece;
    std::unique_ptr<Stream> stream;
    bool sourceEnded = false;
};

// Inflates the whole stream that `nextPiece` hands out onto the end of `document`.
Outcome InflateBody(const StreamPieces& nextPiece, DocumentStream& document);
