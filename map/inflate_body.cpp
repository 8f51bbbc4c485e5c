#include <zlib.h>

#include "map/global.h"

InflateEnd InflateBody(const std::function<std::string_view()>& nextPiece, DocumentStream& document)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return InflateEnd::Damaged;
    }
    // A body whose check value does not match is kept all the same, so the check is not worked out.
    inflateValidate(&zs, 0);
    // Once the document is full, one byte more tells a stream that is too large from one that ends.
    unsigned char probe = 0;
    InflateEnd end = InflateEnd::SourceEnded;
    bool sourceEnded = false;
    for (;;) {
        if (zs.avail_in == 0 && !sourceEnded) {
            const std::string_view piece = nextPiece();
            sourceEnded = piece.empty();
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            zs.avail_in = static_cast<uInt>(piece.size());
        }
        std::size_t available = 0;
        char* space = document.AppendSpace(available);
        const bool full = space == nullptr;
        zs.next_out = full ? &probe : reinterpret_cast<Bytef*>(space);
        zs.avail_out = full ? 1 : static_cast<uInt>(available);
        const int ret = inflate(&zs, Z_NO_FLUSH);
        if (full) {
            if (zs.avail_out == 0) {
                end = InflateEnd::TooLarge;
                break;
            }
        } else {
            document.Commit(available - zs.avail_out);
        }
        if (ret == Z_STREAM_END) {
            end = InflateEnd::StreamEnd;
            break;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            end = InflateEnd::Damaged;
            break;
        }
        // No progress: with input left the stream is stuck; without, what the inflater still held
        // back for want of room has all been written once the source has ended.
        if (ret == Z_BUF_ERROR && (zs.avail_in != 0 || sourceEnded)) {
            end = zs.avail_in != 0 ? InflateEnd::Damaged : InflateEnd::SourceEnded;
            break;
        }
    }
    inflateEnd(&zs);
    return end;
}
