// The standard output of the data forms, written in blocks, and its first failure told once.

#include "app/output_buffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
bool PipeClosed(DWORD error)
{
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}
#endif

// Whether the write that just failed met a pipe whose reader has gone away. On Windows the C
// library tells that apart only in the system's own error, and a write that was waiting for room
// in the pipe when its reader left can fail with another (ERROR_INVALID_ACCESS under wine): one
// more byte of the failed output, `probe`, written to the pipe itself then tells.
bool ReaderGone(int error, [[maybe_unused]] char probe)
{
#ifdef _WIN32
    if (PipeClosed(GetLastError())) {
        return true;
    }
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD done = 0;
    if (GetFileType(out) == FILE_TYPE_PIPE && !WriteFile(out, &probe, 1, &done, nullptr) &&
        PipeClosed(GetLastError())) {
        return true;
    }
#endif
    return error == EPIPE;
}

// Tells why the output cannot be written, unless its reader has only gone away.
void TellFailure(int error, char probe)
{
    if (!ReaderGone(error, probe)) {
        std::fprintf(stderr, "tovrik: the output cannot be written: %s\n", std::strerror(error));
    }
}

} // namespace

void OutputBuffer::Write()
{
    if (written && !text.empty()) {
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
            written = false;
            TellFailure(errno, text.back());
        }
    }
    text.clear();
}

bool OutputBuffer::Finish()
{
    Write();
    if (written) {
        errno = 0;
        if (std::fflush(stdout) != 0) {
            written = false;
            TellFailure(errno, '\n');
        }
    }
    return written;
}
