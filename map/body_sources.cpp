/*
 * Supplies the part of a document that is read on demand, either as raw file bytes or as a zlib
 * stream inflated on the way. The document calls Fill when its reader needs bytes it does not hold
 * yet; space is taken from the document with AppendSpace and confirmed with Commit. Each source
 * owns its file, which goes when the document drops the source.
 */
#include "map/body_sources.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "map/document_stream.h"
#include "map/inflate_body.h"
#include "map/large_array.h"

namespace {

// The bytes of a plain document's file after its header.
class PlainSource : public DocumentSource {
public:
    PlainSource(MapFile file, std::uint64_t left) : file(std::move(file)), left(left) {}

    Outcome Fill(DocumentStream& document, std::size_t bytes, bool& ended) override
    {
        std::uint64_t wanted = std::min<std::uint64_t>(bytes, left);
        // Set first so that each early return below, on a full document, a stop or a short read,
        // ends the source.
        ended = true;
        while (wanted > 0) {
            std::size_t available = 0;
            char* space = document.AppendSpace(available);
            if (space == nullptr) {
                return Outcome::GoOn();
            }
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, available));
            std::size_t got = 0;
            if (Outcome read = file.Read(space, want, got); read.Stops()) {
                return read;
            }
            document.Commit(got);
            left -= got;
            wanted -= got;
            if (got < want) {
                return Outcome::GoOn();
            }
        }
        // With left at 10, a request for 4 leaves 6 and goes on; a following request for 100 is
        // cut to 6 and ends the source.
        ended = left == 0;
        return Outcome::GoOn();
    }

private:
    MapFile file;
    std::uint64_t left;
};

// A compressed body, inflated as it is asked for.
class CompressedSource : public DocumentSource {
public:
    // A piece is never larger than the file, so that a small map's is ordinary heap memory.
    CompressedSource(MapFile from, std::size_t piece)
        : file(std::move(from)),
          pieceSize(static_cast<std::size_t>(std::clamp<std::uint64_t>(file.Size(), 1, piece))),
          buffer(file.InMemory() ? LargeArray<char>() : MakeLargeArrayForOverwrite<char>(pieceSize)),
          inflater([this](std::string_view& piece) { return NextPiece(piece); })
    {
    }

    Outcome Fill(DocumentStream& document, std::size_t bytes, bool& ended) override
    {
        return inflater.Inflate(document, bytes, ended);
    }

private:
    Outcome NextPiece(std::string_view& piece)
    {
        if (file.InMemory()) {
            // The stream is handed over where it lies.
            piece = file.ReadInPlace(pieceSize);
            return Outcome::GoOn();
        }
        std::size_t got = 0;
        // The buffer is overwritten for each piece, which works because the inflater asks for the
        // next once it has consumed the last. When got is 0, the empty piece tells it that the
        // source has ended.
        Outcome read = file.Read(buffer.get(), pieceSize, got);
        piece = std::string_view(buffer.get(), got);
        return read;
    }

    // The order of these members matters: pieceSize is computed from file, and buffer from both.
    MapFile file;
    std::size_t pieceSize;
    LargeArray<char> buffer;
    BodyInflater inflater;
};

} // namespace

std::unique_ptr<DocumentSource> PlainBodySource(MapFile file, std::uint64_t left)
{
    return std::make_unique<PlainSource>(std::move(file), left);
}

std::unique_ptr<DocumentSource> CompressedBodySource(MapFile file, std::size_t pieceSize)
{
    return std::make_unique<CompressedSource>(std::move(file), pieceSize);
}
