#include "app/output_buffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Tells why the output cannot be written, unless its reader has only gone away.
void TellFailure(int error)
{
    if (error != EPIPE) {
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
