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

void AppendEntryLine(std::string& out, const Entry& entry)
{
    const std::string_view note = NoteAnnotation(entry.note);
    // The line is written into room for its longest form, then cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + 1 + NumberWidth + 2 + entry.item.size() + note.size() + TileOpening.size() +
               2 * NumberWidth + 3);
    char* line = out.data() + start;
    *line++ = '#';
    line = PutNumber(line, entry.number);
    line = Put(line, "  ");
    line = Put(line, entry.item);
    line = Put(line, note);
    line = Put(line, TileOpening);
    line = PutNumber(line, entry.column);
    *line++ = ',';
    line = PutNumber(line, entry.row);
    line = Put(line, ")\n");
    out.resize(static_cast<std::size_t>(line - out.data()));
}
