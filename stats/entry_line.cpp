#include "stats/entry_line.h"

#include <charconv>
#include <cstring>

namespace {

void AppendNumber(std::string& line, auto value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
}

} // namespace

bool HasLogic(const MapObject& object, const char* name)
{
    return object.logic && std::strcmp(object.logic.get(), name) == 0;
}

bool HasImageSet(const MapObject& object, const char* name)
{
    return object.imageSet && std::strcmp(object.imageSet.get(), name) == 0;
}

std::string EntryLine(std::int32_t number, std::string_view label, std::uint32_t column, std::uint32_t row)
{
    std::string line;
    line.reserve(label.size() + 48);
    line += '#';
    AppendNumber(line, number);
    line += "  ";
    line += label;
    line += "  |  Tile: (";
    AppendNumber(line, column);
    line += ',';
    AppendNumber(line, row);
    line += ")\n";
    return line;
}
