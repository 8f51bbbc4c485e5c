#include "map/inflate_body.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <zlib.h>

#include "map/check_value.h"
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

// zlib still reads the stream's check value, and skips comparing it, when it is told not to
// compute it; the program's own Adler32 then compares it.
#if ZLIB_VERNUM >= 0x1290
constexpr bool OwnCheck = OwnAdler32;
#else
constexpr bool OwnCheck = false;
#endif

// The inflater, ended however the inflation ends, and the check value of what it has inflated
// where the program checks it itself.
struct BodyInflater::Stream {
    z_stream zs{};
    int initialised = Z_STREAM_ERROR;
    std::uint32_t check = 1;
    // The last bytes of the pieces before the current one, where a check value that spans two
    // pieces begins.
    unsigned char before[4] = {};
    const unsigned char* piece = nullptr;
    Stream()
    {
        initialised = inflateInit(&zs);
#if ZLIB_VERNUM >= 0x1290
        if (OwnCheck && initialised == Z_OK) {
            inflateValidate(&zs, 0);
        }
#endif
    }
    // Keeps the last bytes of the piece read, before the next is read where it lay.
    void KeepLastBytes()
    {
        const std::size_t kept = piece == nullptr ? 0 : std::min<std::size_t>(zs.next_in - piece, 4);
        if (kept > 0) {
            std::memmove(before, before + kept, 4 - kept);
            std::memcpy(before + 4 - kept, zs.next_in - kept, kept);
        }
        piece = nullptr;
    }
    void TakePiece(std::string_view next)
    {
        piece = reinterpret_cast<const unsigned char*>(next.data());
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next.data()));
        zs.avail_in = static_cast<uInt>(next.size());
    }
    // The check value the stream ends with: the four bytes read last, most significant first.
    std::uint32_t StatedCheck() const
    {
        unsigned char last[8];
        std::memcpy(last, before, 4);
        const std::size_t read = piece == nullptr ? 0 : static_cast<std::size_t>(zs.next_in - piece);
        const std::size_t kept = std::min<std::size_t>(read, 4);
        std::memcpy(last + 4, zs.next_in - kept, kept);
        const unsigned char* value = last + kept;
        return std::uint32_t{value[0]} << 24 | std::uint32_t{value[1]} << 16 | std::uint32_t{value[2]} << 8 |
               value[3];
    }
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
            stream->KeepLastBytes();
            std::string_view piece;
            if (Outcome read = nextPiece(piece); read.Stops()) {
                return read;
            }
            sourceEnded = piece.empty();
            stream->TakePiece(piece);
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
            if (OwnCheck) {
                stream->check = Adler32(stream->check, reinterpret_cast<const unsigned char*>(space),
                                        room - zs.avail_out);
            }
            document.Commit(room - zs.avail_out);
        }
        if (step == Step::Ended) {
            // A check value that does not match what the stream holds damages it, as zlib has it.
            return !OwnCheck || stream->check == stream->StatedCheck() ? Outcome::GoOn() : DamagedBody();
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
