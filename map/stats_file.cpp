#include "map/stats_file.h"

#include <cerrno>
#include <fcntl.h>

#include "map/platform_path.h"

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace {
constexpr std::size_t WriteBufferSize = std::size_t{1} << 16;
}

StatsFile::CreateResult StatsFile::CreateExclusive(const std::string& path)
{
#ifdef _WIN32
    const int fd =
        _wopen(WidePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    const char* mode = "wt";
#else
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const char* mode = "w";
#endif
    if (fd < 0) {
        return errno == EEXIST ? CreateResult::NameTaken : CreateResult::Failed;
    }
#ifdef _WIN32
    file.reset(_fdopen(fd, mode));
#else
    file.reset(fdopen(fd, mode));
#endif
    if (!file) {
#ifdef _WIN32
        _close(fd);
#else
        close(fd);
#endif
        return CreateResult::Failed;
    }
    std::setvbuf(file.get(), nullptr, _IOFBF, WriteBufferSize);
    return CreateResult::Created;
}

void StatsFile::Write(std::string_view text)
{
    if (state != State::Open) {
        return;
    }
    if (redirect != nullptr) {
        redirect->write(text.data(), static_cast<std::streamsize>(text.size()));
    } else if (file) {
        std::fwrite(text.data(), 1, text.size(), file.get());
    }
}

void StatsFile::Close()
{
    if (redirect != nullptr) {
        redirect->flush();
    }
    file.reset();
    if (state == State::Open) {
        state = State::Closed;
    }
}
