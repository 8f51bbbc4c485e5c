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
    for (;;) {
        if (zs.avail_in == 0) {
            const std::string_view piece = nextPiece();
            if (piece.empty()) {
                break;
            }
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
        // Z_BUF_ERROR with input left means no progress can be made; without input, more is fetched.
        if ((ret != Z_OK && ret != Z_BUF_ERROR) || (ret == Z_BUF_ERROR && zs.avail_in != 0)) {
            end = InflateEnd::Damaged;
            break;
        }
    }
    inflateEnd(&zs);
    return end;
}
