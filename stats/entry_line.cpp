// An entry's line as the console and the stats file show it.

#include "stats/entry_line.h"

#include <cstdint>
#include <cstring>

namespace {

// The widest decimal text of a 32-bit number, its sign included.
constexpr std::size_t NumberWidth = 11;
constexpr char TileOpening[] = "  |  Tile: (";

// "00" to "99", each number's two digits.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* Put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The texts of the line that never change, copied in one fixed-size move each.
template <std::size_t N> char* PutFixed(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

// Writes the two digits of `value`, below 100.
void PutTwoDigits(char* out, std::uint32_t value)
{
    std::memcpy(out, DigitPairs + 2 * value, 2);
}

// The decimal digits of `value`: up to four written at once, more four at a time from the last.
char* PutNumber(char* out, std::uint32_t value)
{
    if (value >= 10000) {
        out = PutNumber(out, value / 10000);
        const std::uint32_t last = value % 10000;
        PutTwoDigits(out, last / 100);
        PutTwoDigits(out + 2, last % 100);
        return out + 4;
    }
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value < 100) {
        PutTwoDigits(out, value);
        return out + 2;
    }
    if (value < 1000) {
        *out = static_cast<char>('0' + value / 100);
        PutTwoDigits(out + 1, value % 100);
        return out + 3;
    }
    PutTwoDigits(out, value / 100);
    PutTwoDigits(out + 2, value % 100);
    return out + 4;
}

char* PutNumber(char* out, std::int32_t value)
{
    if (value < 0) {
        *out++ = '-';
        return PutNumber(out, 0u - static_cast<std::uint32_t>(value));
    }
    return PutNumber(out, static_cast<std::uint32_t>(value));
}

} // namespace

// "#", the number, two blanks, the longest note, the tile's opening, two numbers, ",", ")\n".
static_assert(EntryLineFixedRoom >=
              1 + NumberWidth + 2 + 19 + (sizeof TileOpening - 1) + 2 * NumberWidth + 1 + 2);

char* WriteEntryLine(char* out, const Entry& entry)
{
    *out++ = '#';
    out = PutNumber(out, entry.number);
    out = PutFixed(out, "  ");
    out = Put(out, entry.item);
    out = Put(out, NoteAnnotation(entry.note));
    out = PutFixed(out, TileOpening);
    out = PutNumber(out, entry.column);
    *out++ = ',';
    out = PutNumber(out, entry.row);
    return PutFixed(out, ")\n");
}
