#include "stats/entry_line.h"

#include <charconv>

namespace {

void AppendNumber(std::string& line, auto value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
}

} // namespace

const std::string& EntryLine(std::string& line, std::int32_t number, std::string_view name,
                             std::string_view annotation, std::uint32_t column, std::uint32_t row)
{
    line.clear();
    line += '#';
    AppendNumber(line, number);
    line += "  ";
    line += name;
    line += annotation;
    line += "  |  Tile: (";
    AppendNumber(line, column);
    line += ',';
    AppendNumber(line, row);
    line += ")\n";
    return line;
}
