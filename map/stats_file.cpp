// The stats file: its creation under a free name, its writing, and its first failure.

#include "map/stats_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <utility>

#include "map/platform_path.h"

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::size_t WriteBufferSize = std::size_t{1} << 16;

#ifdef _WIN32
// Windows refuses to create a file where a directory stands with "access denied" rather than
// "exists"; whatever holds the name, the name is taken.
bool NameHeld(const std::string& path)
{
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
#endif

void RemoveFile(const std::string& path)
{
#ifdef _WIN32
    _wremove(WidePath(path).c_str());
#else
    std::remove(path.c_str());
#endif
}

} // namespace

StatsFile::CreateResult StatsFile::CreateExclusive(const std::string& path)
{
    // The name is kept before the file is made, so that a file once made can always be removed.
    createdPath = path;
#ifdef _WIN32
    const int fd =
        _wopen(WidePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    const char* mode = "wt";
#else
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const char* mode = "w";
#endif
    if (fd < 0) {
        const int openError = errno;
        if (openError == EEXIST) {
            return CreateResult::NameTaken;
        }
#ifdef _WIN32
        if (openError == EACCES && NameHeld(path)) {
            return CreateResult::NameTaken;
        }
#endif
        Fail(openError);
        return CreateResult::Failed;
    }
#ifdef _WIN32
    file.reset(_fdopen(fd, mode));
#else
    file.reset(fdopen(fd, mode));
#endif
    if (!file) {
        Fail(errno);
#ifdef _WIN32
        _close(fd);
#else
        close(fd);
#endif
        RemoveFile(createdPath);
        return CreateResult::Failed;
    }
    std::setvbuf(file.get(), nullptr, _IOFBF, WriteBufferSize);
    return CreateResult::Created;
}

void StatsFile::Fail(int errorNumber)
{
    if (error == 0) {
        // A failure that left errno unset still has to read as one.
        error = errorNumber != 0 ? errorNumber : EIO;
    }
}

void StatsFile::WriteHeld()
{
    const std::string text = std::move(held);
    held.clear();
    Write(text);
}

void StatsFile::Abandon()
{
    held.clear();
    holding = false;
    if (file) {
        std::fclose(file.release());
        RemoveFile(createdPath);
    }
    state = State::Failed;
}

void StatsFile::Write(std::string_view text)
{
    if (state == State::NotOpen && holding) {
        held.append(text);
        return;
    }
    if (state != State::Open) {
        return;
    }
    if (redirect != nullptr) {
        redirect->write(text.data(), static_cast<std::streamsize>(text.size()));
    } else if (file && error == 0) {
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
            Fail(errno);
        }
    }
}

void StatsFile::Close()
{
    if (redirect != nullptr) {
        redirect->flush();
    }
    if (file) {
        errno = 0;
        if (std::fflush(file.get()) != 0) {
            Fail(errno);
        }
        errno = 0;
        if (std::fclose(file.release()) != 0) {
            Fail(errno);
        }
        if (error != 0) {
            RemoveFile(createdPath);
        }
    }
    if (state == State::Open) {
        state = State::Closed;
    }
}
