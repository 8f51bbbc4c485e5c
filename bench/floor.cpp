// The floor a map lister is measured against: only what no lister can skip. It reads the whole
// file into one buffer and, for a compressed map, inflates the body in one call into one buffer
// that holds the whole logical document; both buffers are the reader's kind of memory.
//
//   tovrik_floor <map> [<logical document size> [--check]]
//
// A compressed map needs the size of its logical document (make_bench_map prints it). With
// --check the inflater also works out and compares the stream's check value.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "map/large_array.h"

namespace {

constexpr std::size_t HeaderSize = 1524;

// The whole file in one buffer, read with as few reads as the system allows.
struct WholeFile {
    LargeArray<char> bytes;
    std::size_t size = 0;
};

bool ReadWholeFile(const char* path, WholeFile& file)
{
    const int handle = open(path, O_RDONLY);
    if (handle < 0) {
        return false;
    }
    struct stat status {};
    if (fstat(handle, &status) != 0) {
        close(handle);
        return false;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    file.bytes = MakeLargeArrayForOverwrite<char>(size);
    while (file.size < size) {
        const ssize_t got = read(handle, file.bytes.get() + file.size, size - file.size);
        if (got <= 0) {
            break;
        }
        file.size += static_cast<std::size_t>(got);
    }
    close(handle);
    return file.size == size;
}

// Inflates the body after the header into a logical document of `logicalSize` bytes and answers
// how many bytes it holds, or 0 when the stream is damaged or does not fit.
std::size_t Inflate(const WholeFile& file, std::size_t logicalSize, bool check)
{
    // One call takes at most 4 GiB in and out; documents are far smaller.
    if (file.size < HeaderSize || logicalSize < HeaderSize || file.size - HeaderSize > UINT32_MAX ||
        logicalSize - HeaderSize > UINT32_MAX) {
        return 0;
    }
    LargeArray<char> logical = MakeLargeArrayForOverwrite<char>(logicalSize);
    std::memcpy(logical.get(), file.bytes.get(), HeaderSize);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return 0;
    }
    if (!check) {
        inflateValidate(&zs, 0);
    }
    zs.next_in = reinterpret_cast<Bytef*>(file.bytes.get() + HeaderSize);
    zs.avail_in = static_cast<uInt>(file.size - HeaderSize);
    zs.next_out = reinterpret_cast<Bytef*>(logical.get() + HeaderSize);
    zs.avail_out = static_cast<uInt>(logicalSize - HeaderSize);
    const int ret = inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    return ret == Z_STREAM_END ? logicalSize - zs.avail_out : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: tovrik_floor <map> [<logical document size> [--check]]\n", stderr);
        return 2;
    }
    WholeFile file;
    if (!ReadWholeFile(argv[1], file)) {
        std::perror(argv[1]);
        return 1;
    }
    const bool compressed = file.size > 8 && (file.bytes[8] == 2 || file.bytes[8] == 3);
    std::size_t total = file.size;
    if (compressed) {
        if (argc < 3) {
            std::fputs("a compressed map needs the size of its logical document\n", stderr);
            return 2;
        }
        const bool check = argc > 3 && std::strcmp(argv[3], "--check") == 0;
        total = Inflate(file, std::stoull(argv[2]), check);
        if (total == 0) {
            std::fputs("the body does not inflate into the size given\n", stderr);
            return 1;
        }
    }
    std::printf("%zu\n", total);
    return 0;
}
