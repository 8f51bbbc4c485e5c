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

// Copies `text`, which is mostly a short name or note, in fixed-size moves that overlap where
// its length falls between them, so that no call is made for a few bytes.
[[gnu::always_inline]] inline char* Put(char* out, std::string_view text)
{
    const char* from = text.data();
    const std::size_t n = text.size();
    if (n >= 8 && n <= 16) {
        std::memcpy(out, from, 8);
        std::memcpy(out + n - 8, from + n - 8, 8);
    } else if (n > 16 && n <= 32) {
        std::memcpy(out, from, 16);
        std::memcpy(out + n - 16, from + n - 16, 16);
    } else if (n >= 4 && n < 8) {
        std::memcpy(out, from, 4);
        std::memcpy(out + n - 4, from + n - 4, 4);
    } else if (n > 0 && n < 4) {
        out[0] = from[0];
        out[n / 2] = from[n / 2];
        out[n - 1] = from[n - 1];
    } else if (n > 32) {
        std::memcpy(out, from, n);
    }
    return out + n;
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

// How many decimal digits `value` has.
int DigitCount(std::uint32_t value)
{
    int digits = 1;
    for (std::uint32_t bound = 10; digits < 10 && value >= bound; bound *= 10) {
        ++digits;
    }
    return digits;
}

// The decimal digits of `value`, written two at a time from the last.
char* PutNumber(char* out, std::uint32_t value)
{
    char* const end = out + DigitCount(value);
    char* at = end;
    while (value >= 100) {
        at -= 2;
        PutTwoDigits(at, value % 100);
        value /= 100;
    }
    if (value >= 10) {
        PutTwoDigits(at - 2, value);
    } else {
        at[-1] = static_cast<char>('0' + value);
    }
    return end;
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
