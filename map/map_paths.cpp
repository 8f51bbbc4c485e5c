#include <cstring>
#include <string_view>

#include "app/int_to_string.h"
#include "map/global.h"
#include "map/platform_path.h"

namespace {

std::unique_ptr<char[]> MakeText(std::string_view text)
{
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

} // namespace

void CMap::SplitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    directory = MakeText(std::string_view(path).substr(0, nameStart));
    const std::string_view name = std::string_view(path).substr(nameStart);
    fileName = MakeText(name);
    // A file name without any dot is its own base name.
    baseName = MakeText(name.substr(0, name.rfind('.')));
}

void CMap::StartLogNames()
{
    logStem = std::string(directory.get()) + baseName.get() + "_statz";
    logNumber = 1;
    logPath = logStem + ".txt";
}

void CMap::ChooseLogPath()
{
    StartLogNames();
    while (FileExists(logPath)) {
        logPath = NextLogName();
    }
}

std::string CMap::NextLogName()
{
    ++logNumber;
    return logStem + "(" + IntToString(logNumber) + ").txt";
}

bool FileExists(const std::string& name)
{
    return OpenForReading(name).is_open();
}
