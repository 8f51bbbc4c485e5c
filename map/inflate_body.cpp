#include "map/inflate_body.h"

#include <algorithm>
#include <cstdint>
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

// Ends the inflater however the inflation ends.
struct Inflater {
    z_stream zs{};
    int initialised = Z_STREAM_ERROR;
    Inflater() { initialised = inflateInit(&zs); }
    ~Inflater()
    {
        if (initialised == Z_OK) {
            inflateEnd(&zs);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

// The last four bytes of a stream read so far.
class LastBytes {
public:
    void Take(const unsigned char* read, std::size_t n)
    {
        for (std::size_t i = n > 4 ? n - 4 : 0; i < n; ++i) {
            value = value << 8 | read[i];
        }
    }
    std::uint32_t BigEndian() const { return value; }

private:
    std::uint32_t value = 0;
};

} // namespace

Outcome InflateBody(const std::function<std::string_view()>& nextPiece, DocumentStream& document)
{
    Inflater inflater;
    if (inflater.initialised == Z_MEM_ERROR) {
        return OutOfMemory();
    }
    if (inflater.initialised != Z_OK) {
        // A zlib of another make than the one the program was built with: not the map's fault.
        return Outcome::Stop(StopReason::CannotOpen,
                             std::string("The file cannot be read: zlib cannot start (") +
                                 zError(inflater.initialised) + ").");
    }
    z_stream& zs = inflater.zs;
    // Where the document's reader works out the check value itself, zlib only reads it past, and
    // the last four bytes read are kept: once the stream ends, they are its check value.
    const bool readerChecks = document.ReaderChecks();
    if (readerChecks) {
        inflateValidate(&zs, 0);
    }
    LastBytes last;
    // Once the document is full, one byte more tells a stream that is too large from one that ends.
    unsigned char probe = 0;
    bool sourceEnded = false;
    for (;;) {
        if (zs.avail_in == 0 && !sourceEnded) {
            const std::string_view piece = nextPiece();
            sourceEnded = piece.empty();
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            zs.avail_in = static_cast<uInt>(piece.size());
        }
        const Bytef* const read = zs.next_in;
        std::size_t available = 0;
        char* space = document.AppendSpace(available);
        const bool full = space == nullptr;
        zs.next_out = full ? &probe : reinterpret_cast<Bytef*>(space);
        // zlib counts its output in 32 bits.
        const auto room = static_cast<uInt>(std::min<std::size_t>(available, UINT32_MAX));
        zs.avail_out = full ? 1 : room;
        const Step step = StepOf(inflate(&zs, Z_NO_FLUSH));
        last.Take(read, static_cast<std::size_t>(zs.next_in - read));
        if (full) {
            if (zs.avail_out == 0) {
                return TooLarge(document.Limit(), " once inflated");
            }
        } else {
            document.Commit(room - zs.avail_out);
        }
        if (step == Step::Ended) {
            if (readerChecks) {
                document.ExpectCheck(last.BigEndian());
            }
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
}
