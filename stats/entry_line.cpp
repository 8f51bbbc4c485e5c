#include "stats/entry_line.h"

#include <charconv>
#include <cstring>

namespace {

// The widest decimal text of a 32-bit number, its sign included.
constexpr std::size_t NumberWidth = 11;
constexpr std::string_view TileOpening = "  |  Tile: (";

char* Put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutNumber(char* out, auto value)
{
    return std::to_chars(out, out + NumberWidth, value).ptr;
}

} // namespace

const std::string& EntryLine(std::string& line, std::int32_t number, std::string_view name,
                             std::string_view annotation, std::uint32_t column, std::uint32_t row)
{
    // The line is written into room for its longest form, then cut to what was written.
    line.resize(1 + NumberWidth + 2 + name.size() + annotation.size() + TileOpening.size() + 2 * NumberWidth +
                3);
    char* out = line.data();
    *out++ = '#';
    out = PutNumber(out, number);
    out = Put(out, "  ");
    out = Put(out, name);
    out = Put(out, annotation);
    out = Put(out, TileOpening);
    out = PutNumber(out, column);
    *out++ = ',';
    out = PutNumber(out, row);
    out = Put(out, ")\n");
    line.resize(static_cast<std::size_t>(out - line.data()));
    return line;
}
