// A map's path parts and the names its stats file may take.

#include <cstring>
#include <string_view>

#include "app/int_to_string.h"
#include "map/cmap.h"

namespace {

// Where a path's folders end: at its last separator, which on Windows may be either slash.
#ifdef _WIN32
constexpr const char* PathSeparators = "\\/";
#else
constexpr const char* PathSeparators = "/";
#endif

std::unique_ptr<char[]> MakeText(std::string_view text)
{
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

} // namespace

void CMap::SplitPath(const std::string& path)
{
    const std::size_t separator = path.find_last_of(PathSeparators);
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    directory = MakeText(std::string_view(path).substr(0, nameStart));
    const std::string_view name = std::string_view(path).substr(nameStart);
    fileName = MakeText(name);
    // A name without a dot is its own base name.
    const std::size_t dot = name.rfind('.');
    baseName = MakeText(dot != std::string_view::npos ? name.substr(0, dot) : name);
}

void CMap::StartStatsNames()
{
    statsStem = std::string(directory.get()) + baseName.get() + "_statz";
    statsNumber = 1;
    logPath = statsStem + ".txt";
}

void CMap::ChooseStatsPath()
{
    // Nothing is opened to see whether a name is free: creating the file exclusively decides.
    StartStatsNames();
}

std::string CMap::NextStatsName()
{
    ++statsNumber;
    return statsStem + "(" + IntToString(statsNumber) + ").txt";
}
