// The floor a map lister is measured against: read the map file and, for a compressed map,
// inflate its body into memory; nothing else.
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>
#include <zlib.h>

#include "map/large_array.h"

namespace {
constexpr std::size_t Piece = std::size_t{1} << 18;
// The same chunks as the reader's, in the same kind of memory.
constexpr std::size_t ChunkSize = std::size_t{2} << 20;
constexpr std::size_t HeaderSize = 1524;
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    char header[HeaderSize];
    in.read(header, sizeof header);
    const bool compressed = in.gcount() > 8 && (header[8] == 2 || header[8] == 3);

    std::vector<LargeArray<char>> chunks;
    std::size_t used = ChunkSize;
    std::size_t total = static_cast<std::size_t>(in.gcount());
    auto space = [&]() {
        if (used == ChunkSize) {
            chunks.push_back(MakeLargeArrayForOverwrite<char>(ChunkSize));
            used = 0;
        }
        return chunks.back().get() + used;
    };
    if (!compressed) {
        for (;;) {
            char* out = space();
            in.read(out, static_cast<std::streamsize>(ChunkSize - used));
            const auto got = static_cast<std::size_t>(in.gcount());
            used += got;
            total += got;
            if (got == 0) {
                break;
            }
        }
    } else {
        z_stream zs{};
        inflateInit(&zs);
        // The reader does not work out the check value, so neither does its floor.
        inflateValidate(&zs, 0);
        auto input = std::make_unique_for_overwrite<char[]>(Piece);
        int ret = Z_OK;
        while (ret != Z_STREAM_END) {
            if (zs.avail_in == 0) {
                in.read(input.get(), Piece);
                if (in.gcount() == 0) {
                    break;
                }
                zs.next_in = reinterpret_cast<Bytef*>(input.get());
                zs.avail_in = static_cast<uInt>(in.gcount());
            }
            char* out = space();
            zs.next_out = reinterpret_cast<Bytef*>(out);
            zs.avail_out = static_cast<uInt>(ChunkSize - used);
            ret = inflate(&zs, Z_NO_FLUSH);
            const std::size_t produced = ChunkSize - used - zs.avail_out;
            used += produced;
            total += produced;
            if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
                break;
            }
        }
        inflateEnd(&zs);
    }
    std::printf("%zu\n", total);
    return 0;
}
