// The standard output of the data forms, written in blocks, and its first failure told once.

#include "app/output_buffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Whether the write that just failed met a pipe whose reader has gone away; on Windows the C
// library tells that apart only in the system's own error.
bool ReaderGone(int error)
{
#ifdef _WIN32
    const DWORD last = GetLastError();
    if (last == ERROR_NO_DATA || last == ERROR_BROKEN_PIPE || last == ERROR_PIPE_NOT_CONNECTED) {
        return true;
    }
#endif
    return error == EPIPE;
}

// Tells why the output cannot be written, unless its reader has only gone away.
void TellFailure(int error)
{
    if (!ReaderGone(error)) {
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
            TellFailure(errno);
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
            TellFailure(errno);
        }
    }
    return written;
}
