#include <cstring>
#include <string_view>

#include "app/int_to_string.h"
#include "map/cmap.h"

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
    // Only a dot after the last slash ends the base name, so that a dotted folder written with
    // slashes stays whole; a name without such a dot is its own base name.
    const std::size_t lastSlash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    const bool ownDot =
        dot != std::string_view::npos && (lastSlash == std::string_view::npos || dot > lastSlash);
    baseName = MakeText(ownDot ? name.substr(0, dot) : name);
}

void CMap::StartLogNames()
{
    logStem = std::string(directory.get()) + baseName.get() + "_statz";
    logNumber = 1;
    logPath = logStem + ".txt";
}

void CMap::ChooseLogPath()
{
    // Nothing is opened to see whether a name is free: creating the file exclusively decides.
    StartLogNames();
}

std::string CMap::NextLogName()
{
    ++logNumber;
    return logStem + "(" + IntToString(logNumber) + ").txt";
}
