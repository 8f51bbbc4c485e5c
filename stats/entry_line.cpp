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

// A text of the document is all the bytes its length field gives, so a NUL inside it is part of it.
bool TextIs(const std::unique_ptr<char[]>& text, std::int32_t length, std::string_view name)
{
    return text && static_cast<std::size_t>(length) == name.size() &&
           (name.empty() || (text[0] == name[0] && std::memcmp(text.get(), name.data(), name.size()) == 0));
}

} // namespace

bool HasLogic(const MapObject& object, std::string_view name)
{
    return TextIs(object.logic, object.logicLength, name);
}

bool HasImageSet(const MapObject& object, std::string_view name)
{
    return TextIs(object.imageSet, object.imageSetLength, name);
}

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
