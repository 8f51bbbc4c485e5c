#include "map/inflate_body.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <zlib.h>

#include "map/damage.h"

namespace {

// What one return of inflate means for the body.
enum class Step { GoOn, Ended, NoProgress, Damaged, OutOfMemory };

Step StepOf(int code)
{
    switch (code) {
    case Z_OK:
        // Some progress was made; there may be more.
        return Step::GoOn;
    case Z_STREAM_END:
        // The whole stream is inflated and its check value matched.
        return Step::Ended;
    case Z_BUF_ERROR:
        // No progress was possible: no input, or no room; not an error of the data.
        return Step::NoProgress;
    case Z_NEED_DICT:
        // The stream was made with a preset dictionary, which no map has: it is not a map's body.
        return Step::Damaged;
    case Z_DATA_ERROR:
        // The data is not a valid stream, or its check value does not match what it holds.
        return Step::Damaged;
    case Z_MEM_ERROR:
        // zlib could not get the memory it works in.
        return Step::OutOfMemory;
    default:
        // Z_STREAM_ERROR: the stream's state is not one inflate made; nothing more can be read.
        return Step::Damaged;
    }
}

Outcome OutcomeOf(Step step)
{
    return step == Step::OutOfMemory ? OutOfMemory() : DamagedBody();
}

} // namespace

// The inflater, ended however the inflation ends.
struct BodyInflater::Stream {
    z_stream zs{};
    int initialised = Z_STREAM_ERROR;
    Stream() { initialised = inflateInit(&zs); }
    ~Stream()
    {
        if (initialised == Z_OK) {
            inflateEnd(&zs);
        }
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
};

BodyInflater::BodyInflater(StreamPieces pieces)
    : nextPiece(std::move(pieces)), stream(std::make_unique<Stream>())
{
}

BodyInflater::~BodyInflater() = default;

Outcome BodyInflater::Inflate(DocumentStream& document, std::uint64_t bytes, bool& ended)
{
    ended = true;
    if (stream->initialised == Z_MEM_ERROR) {
        return OutOfMemory();
    }
    if (stream->initialised != Z_OK) {
        // A zlib of another make than the one the program was built with: not the map's fault.
        return Outcome::FileStop(StopReason::CannotRead, "The file cannot be read: ",
                                 std::string("zlib cannot start (") + zError(stream->initialised) + ").");
    }
    z_stream& zs = stream->zs;
    // Once the document is full, one byte more tells a stream that is too large from one that ends.
    unsigned char probe = 0;
    const std::uint64_t until = document.Size() + std::min(bytes, UINT64_MAX / 2);
    while (document.Size() < until) {
        if (zs.avail_in == 0 && !sourceEnded) {
            std::string_view piece;
            if (Outcome read = nextPiece(piece); read.Stops()) {
                return read;
            }
            sourceEnded = piece.empty();
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            zs.avail_in = static_cast<uInt>(piece.size());
        }
        std::size_t available = 0;
        char* space = document.AppendSpace(available);
        const bool full = space == nullptr;
        zs.next_out = full ? &probe : reinterpret_cast<Bytef*>(space);
        // zlib counts its output in 32 bits.
        const auto room =
            static_cast<uInt>(std::min<std::uint64_t>({available, until - document.Size(), UINT32_MAX}));
        zs.avail_out = full ? 1 : room;
        const Step step = StepOf(inflate(&zs, Z_NO_FLUSH));
        if (full) {
            if (zs.avail_out == 0) {
                return TooLarge(document.Limit(), " once inflated");
            }
        } else {
            document.Commit(room - zs.avail_out);
        }
        if (step == Step::Ended) {
            return Outcome::GoOn();
        }
        if (step == Step::Damaged || step == Step::OutOfMemory) {
            return OutcomeOf(step);
        }
        // No progress: with input left the stream is stuck; without, what the inflater still held
        // back for want of room has all been written once the source has ended, and the stream is
        // cut short. What could be inflated stays in the document all the same.
        if (step == Step::NoProgress && (zs.avail_in != 0 || sourceEnded)) {
            return zs.avail_in != 0 ? DamagedBody() : BodyEndsEarly();
        }
    }
    ended = false;
    return Outcome::GoOn();
}

Outcome InflateBody(const StreamPieces& nextPiece, DocumentStream& document)
{
    BodyInflater inflater(nextPiece);
    bool ended = false;
    Outcome inflated;
    while (!ended) {
        inflated = inflater.Inflate(document, UINT64_MAX / 2, ended);
    }
    return inflated;
}
