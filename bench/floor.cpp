// The floor a map lister is measured against: only what no lister can skip. It reads the whole
// file in one read into one buffer; for a compressed map it inflates the body in one call into
// one buffer that holds the whole logical document, with the stream's check value verified; then
// it writes as many bytes as a listing's stats file holds to the standard output and to a new
// file, in large writes. Its buffers are the reader's kind of memory.
//
//   tovrik_floor <map> <listing bytes> <new file> [<logical document size>]
//   tovrik_floor --pack <map>...
//
// A compressed map needs the size of its logical document (make_bench_map prints it).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "map/large_array.h"
#include "map/wwd_layout.h"

namespace {

// The listing's bytes go out in writes of this size.
constexpr std::size_t WriteSize = std::size_t{1} << 20;

// A whole buffer of bytes and how many of them are filled.
struct Bytes {
    LargeArray<char> bytes;
    std::size_t size = 0;
};

bool ReadWholeFile(const char* path, Bytes& file)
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

// Inflates the body after the header into a logical document of `logicalSize` bytes, the check
// value verified; false when the stream is damaged or does not fit.
bool Inflate(const Bytes& file, std::size_t logicalSize, Bytes& logical)
{
    // One call takes at most 4 GiB in and out; documents are far smaller.
    if (file.size < wwd::HeaderSize || logicalSize < wwd::HeaderSize ||
        file.size - wwd::HeaderSize > UINT32_MAX || logicalSize - wwd::HeaderSize > UINT32_MAX) {
        return false;
    }
    logical.bytes = MakeLargeArrayForOverwrite<char>(logicalSize);
    std::memcpy(logical.bytes.get(), file.bytes.get(), wwd::HeaderSize);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(file.bytes.get() + wwd::HeaderSize);
    zs.avail_in = static_cast<uInt>(file.size - wwd::HeaderSize);
    zs.next_out = reinterpret_cast<Bytef*>(logical.bytes.get() + wwd::HeaderSize);
    zs.avail_out = static_cast<uInt>(logicalSize - wwd::HeaderSize);
    const int ret = inflate(&zs, Z_FINISH);
    logical.size = logicalSize - zs.avail_out;
    inflateEnd(&zs);
    return ret == Z_STREAM_END;
}

bool WriteAll(int handle, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = write(handle, bytes, size);
        if (put <= 0) {
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Writes `total` bytes, taken from the document over and over, to both handles.
bool WriteListing(const Bytes& document, std::size_t total, int console, int file)
{
    std::size_t from = 0;
    while (total > 0) {
        const std::size_t piece = std::min({total, WriteSize, document.size - from});
        if (!WriteAll(console, document.bytes.get() + from, piece) ||
            !WriteAll(file, document.bytes.get() + from, piece)) {
            return false;
        }
        total -= piece;
        from = from + piece == document.size ? 0 : from + piece;
    }
    return true;
}

// The floor of a pack: each map read whole and its body inflated with its check value verified,
// into two buffers and one inflater that every map reuses; nothing is written. The logical size
// is the one the header states.
int PackFloor(int count, char** maps)
{
    std::string file;
    std::string logical;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const int handle = open(maps[i], O_RDONLY);
        struct stat status {};
        if (handle < 0 || fstat(handle, &status) != 0) {
            std::perror(maps[i]);
            return 1;
        }
        const auto size = static_cast<std::size_t>(status.st_size);
        if (file.size() < size) {
            file.resize(size);
        }
        std::size_t got = 0;
        while (got < size) {
            const ssize_t read_now = read(handle, file.data() + got, size - got);
            if (read_now <= 0) {
                break;
            }
            got += static_cast<std::size_t>(read_now);
        }
        close(handle);
        if (got != size || size < wwd::HeaderSize) {
            std::fprintf(stderr, "%s cannot be read whole\n", maps[i]);
            return 1;
        }
        const std::size_t body =
            wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(file.data() + 744));
        if (logical.size() < wwd::HeaderSize + body) {
            logical.resize(wwd::HeaderSize + body);
        }
        std::memcpy(logical.data(), file.data(), wwd::HeaderSize);
        inflateReset(&zs);
        zs.next_in = reinterpret_cast<Bytef*>(file.data() + wwd::HeaderSize);
        zs.avail_in = static_cast<uInt>(size - wwd::HeaderSize);
        zs.next_out = reinterpret_cast<Bytef*>(logical.data() + wwd::HeaderSize);
        zs.avail_out = static_cast<uInt>(body);
        if (inflate(&zs, Z_FINISH) != Z_STREAM_END) {
            std::fprintf(stderr, "%s does not inflate into the size it states\n", maps[i]);
            return 1;
        }
    }
    inflateEnd(&zs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--pack") == 0) {
        return PackFloor(argc - 2, argv + 2);
    }
    if (argc < 4) {
        std::fputs("usage: tovrik_floor <map> <listing bytes> <new file> [<logical document size>]\n",
                   stderr);
        return 2;
    }
    Bytes file;
    if (!ReadWholeFile(argv[1], file) || file.size == 0) {
        std::perror(argv[1]);
        return 1;
    }
    const bool compressed = file.size > wwd::FlagsOffset &&
                            wwd::IsCompressedFlag(static_cast<unsigned char>(file.bytes[wwd::FlagsOffset]));
    Bytes logical;
    if (compressed) {
        if (argc < 5) {
            std::fputs("a compressed map needs the size of its logical document\n", stderr);
            return 2;
        }
        if (!Inflate(file, std::stoull(argv[4]), logical)) {
            std::fputs("the body does not inflate into the size given\n", stderr);
            return 1;
        }
    }
    const int out = open(argv[3], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        std::perror(argv[3]);
        return 1;
    }
    const bool written = WriteListing(compressed ? logical : file, std::stoull(argv[2]), STDOUT_FILENO, out);
    return close(out) == 0 && written ? 0 : 1;
}
