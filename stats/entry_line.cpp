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

// "#", the number, two blanks, the longest note, the tile's opening, two numbers, ",", ")\n".
static_assert(EntryLineFixedRoom >= 1 + NumberWidth + 2 + 19 + TileOpening.size() + 2 * NumberWidth + 1 + 2);

char* WriteEntryLine(char* out, const Entry& entry)
{
    *out++ = '#';
    out = PutNumber(out, entry.number);
    out = Put(out, "  ");
    out = Put(out, entry.item);
    out = Put(out, NoteAnnotation(entry.note));
    out = Put(out, TileOpening);
    out = PutNumber(out, entry.column);
    *out++ = ',';
    out = PutNumber(out, entry.row);
    return Put(out, ")\n");
}
