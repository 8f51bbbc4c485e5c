/*
 * Supplies a map's bytes from an open file or from memory behind one Read, so that callers need
 * not know which it is. Opening any source first closes the one before it, so an object holds one
 * at a time. Bytes in memory are followed by a view whose front moves on with each read, while a
 * file relies on the system's own position; neither is ever rewound.
 */
#include "map/map_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

#ifdef _WIN32
#include <io.h>

#include "map/platform_path.h"
#else
#include <unistd.h>
#endif

namespace {

const std::string CannotOpen = "The file cannot be opened: ";

#ifdef _WIN32
using FileStatus = struct _stat64;
int StatusOf(const std::string& path, FileStatus& status)
{
    return _wstat64(WidePath(path).c_str(), &status);
}
int StatusOf(int handle, FileStatus& status)
{
    return _fstat64(handle, &status);
}
int OpenHandle(const std::string& path)
{
    return _wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY);
}
bool IsRegular(const FileStatus& status)
{
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}
#else
using FileStatus = struct stat;
int StatusOf(const std::string& path, FileStatus& status)
{
    return stat(path.c_str(), &status);
}
int StatusOf(int handle, FileStatus& status)
{
    return fstat(handle, &status);
}
// Without O_NONBLOCK a FIFO with no writer would hold the open forever.
int OpenHandle(const std::string& path)
{
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}
bool IsRegular(const FileStatus& status)
{
    return S_ISREG(status.st_mode);
}
#endif

Outcome Reason(int error)
{
    return Outcome::FileStop(StopReason::CannotOpen, CannotOpen, std::strerror(error));
}

} // namespace

// The source is left with handle -1, so its destructor cannot close the descriptor now owned here.
// A view into the buffer stays valid, as moving the array hands over its pointer and leaves the
// bytes in place.
MapFile::MapFile(MapFile&& other) noexcept
    : handle(std::exchange(other.handle, -1)), size(std::exchange(other.size, 0)),
      memory(std::exchange(other.memory, {})), buffer(std::move(other.buffer)),
      inMemory(std::exchange(other.inMemory, false))
{
}

MapFile& MapFile::operator=(MapFile&& other) noexcept
{
    if (this != &other) {
        Close();
        handle = std::exchange(other.handle, -1);
        size = std::exchange(other.size, 0);
        memory = std::exchange(other.memory, {});
        buffer = std::move(other.buffer);
        inMemory = std::exchange(other.inMemory, false);
    }
    return *this;
}

Outcome MapFile::Open(const std::string& path)
{
    Close();
    const Outcome notRegular =
        Outcome::FileStop(StopReason::CannotOpen, CannotOpen, "it is not a regular file.");
    // A device or a FIFO is not opened at all; the test after opening catches a name that was
    // swapped in between.
    FileStatus status{};
    if (StatusOf(path, status) != 0) {
        return Reason(errno);
    }
    if (!IsRegular(status)) {
        return notRegular;
    }
    handle = OpenHandle(path);
    if (handle < 0) {
        return Reason(errno);
    }
    if (StatusOf(handle, status) != 0 || !IsRegular(status)) {
        // The error is kept before Close, which may change errno. If fstat failed, `status` still
        // holds the regular file that stat found, so the system's reason is given.
        const int error = errno;
        const bool regular = IsRegular(status);
        Close();
        return regular ? Reason(error) : notRegular;
    }
    size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return Outcome::GoOn();
}

void MapFile::OpenMemory(std::string_view bytes)
{
    Close();
    memory = bytes;
    inMemory = true;
    size = bytes.size();
}

void MapFile::OpenBuffer(LargeArray<char> bytes, std::size_t bytesSize)
{
    Close();
    buffer = std::move(bytes);
    // The view is made from the member, since `bytes` is empty after the move.
    memory = std::string_view(buffer.get(), bytesSize);
    inMemory = true;
    size = bytesSize;
}

LargeArray<char> MapFile::TakeBuffer()
{
    // Once the buffer is given away the view must not point into it, so later reads find the end.
    // A caller's own bytes stay readable, and the array returned is then empty.
    if (buffer) {
        memory = {};
    }
    return std::move(buffer);
}

Outcome CannotRead(int error)
{
    return Outcome::FileStop(StopReason::CannotRead, "The file cannot be read: ", std::strerror(error));
}

Outcome MapFile::Read(char* out, std::size_t n, std::size_t& got)
{
    got = 0;
    if (inMemory) {
        got = std::min(n, memory.size());
        if (got > 0) {
            std::memcpy(out, memory.data(), got);
        }
        memory.remove_prefix(got);
        return Outcome::GoOn();
    }
    // One call may give fewer bytes than asked, so reading goes on until `n` are there or a step
    // of 0 marks the end. With no open handle, `got` stays 0.
    while (handle >= 0 && got < n) {
#ifdef _WIN32
        // _read counts in 32 bits and returns an int, so 3 GiB are read in at least three steps.
        const unsigned int want = static_cast<unsigned int>(std::min<std::size_t>(n - got, 1u << 30));
        const int step = _read(handle, out + got, want);
#else
        const ssize_t step = read(handle, out + got, n - got);
        // A signal came before any byte was read; `got` is unchanged, so the same read is tried
        // again.
        if (step < 0 && errno == EINTR) {
            continue;
        }
#endif
        if (step < 0) {
            return CannotRead(errno);
        }
        if (step == 0) {
            break;
        }
        got += static_cast<std::size_t>(step);
    }
    return Outcome::GoOn();
}

void MapFile::Close()
{
    memory = {};
    buffer.reset();
    inMemory = false;
    if (handle >= 0) {
#ifdef _WIN32
        _close(handle);
#else
        close(handle);
#endif
        handle = -1;
    }
}
