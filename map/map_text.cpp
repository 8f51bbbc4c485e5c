// How a text from outside the program is read as UTF-8 and shown on a terminal.

#include "map/map_text.h"

#include <cstddef>

#ifdef _WIN32
#include <windows.h>

#include "map/platform_path.h"
#endif

namespace {

// The code points of Windows-1252's bytes 0x80 to 0x9F; the rest of its upper half is Latin-1.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One step of reading UTF-8: the length of a valid sequence, or of the longest start of one
// (at least one byte) when the bytes at hand are not valid.
struct Utf8Step {
    std::size_t length;
    bool valid;
};

// `at` must lie inside the text, as the lead byte is read without a check. The lead byte fixes how
// many bytes must follow and how far the first of them may range.
Utf8Step StepAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t following = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        // E0 followed by less than A0 would be an overlong form of a code below U+0800, and ED
        // followed by more than 9F would be a surrogate, U+D800 to U+DFFF.
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {1, false};
    }
    std::size_t length = 1;
    for (; length <= following; ++length) {
        // A sequence cut off by the end of the text is not valid: E2 82 as the last two bytes
        // gives length 2 and false.
        if (at + length >= text.size()) {
            return {length, false};
        }
        const auto next = static_cast<unsigned char>(text[at + length]);
        if (next < low || next > high) {
            return {length, false};
        }
        // Only the first following byte has a narrowed range; the later ones may be anything from
        // 80 to BF.
        low = 0x80;
        high = 0xBF;
    }
    return {length, true};
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = StepAt(text, at);
        if (!step.valid) {
            return false;
        }
        at += step.length;
    }
    return true;
}

// Writes at most three bytes, so `code` must not pass U+FFFF; the table and the Latin-1 bytes stay
// far below that. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string Windows1252AsUtf8(std::string_view stored)
{
    std::string utf8;
    // No stored byte becomes more than three bytes, so the string does not grow again in the loop.
    utf8.reserve(stored.size() * 3);
    for (const char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else if (byte < 0xA0) {
            AppendUtf8(utf8, Windows1252High[byte - 0x80]);
        } else {
            // From A0 up the byte is its own code point: E9 is U+00E9 and becomes C3 A9.
            AppendUtf8(utf8, byte);
        }
    }
    return utf8;
}

#ifdef _WIN32
// The text read in the machine's ANSI code page; empty when it cannot be read so.
std::string AnsiAsUtf8(std::string_view stored)
{
    // A text of the program is far shorter than an int can count.
    const int storedLength = static_cast<int>(stored.size());
    // The first call only measures. As the length is passed in, no terminator is counted.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, stored.data(), storedLength, nullptr, 0);
    if (wideLength <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, stored.data(), storedLength, wide.data(), wideLength);
    return Utf8Text(wide);
}
#endif

} // namespace

std::string TextAsUtf8(std::string_view stored)
{
    // The choice is made for the whole text, so a single invalid byte has all of it read in the
    // other code page.
    if (IsValidUtf8(stored)) {
        return std::string(stored);
    }
#ifdef _WIN32
    if (std::string ansi = AnsiAsUtf8(stored); !ansi.empty()) {
        return ansi;
    }
#endif
    return Windows1252AsUtf8(stored);
}

UnsafeCharacter UnsafeAt(std::string_view utf8, std::size_t at)
{
    // Bytes past the end read as 0, which fails every test for a following byte, so a cut-off
    // sequence at the end matches nothing.
    const auto byte = [utf8, at](std::size_t i) {
        return at + i < utf8.size() ? static_cast<unsigned char>(utf8[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x20 || lead == 0x7F) {
        return {1, lead};
    }
    if (lead == 0xC2 && byte(1) >= 0x80 && byte(1) < 0xA0) {
        return {2, byte(1)};
    }
    if (lead == 0xE2) {
        // E2 80 AE gives 0x2000 + 0 + 0x2E = U+202E. The masks drop the top bits, so `sequence`
        // must also confirm that both are following bytes.
        const char32_t code = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        const bool sequence = (byte(1) & 0xC0u) == 0x80 && (byte(2) & 0xC0u) == 0x80;
        if (sequence && ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))) {
            return {3, code};
        }
    }
    return {0, 0};
}

std::string ConsoleText(std::string_view text)
{
    const std::string utf8 = TextAsUtf8(text);
    std::string shown;
    shown.reserve(utf8.size());
    // Each unsafe character becomes one '?' whatever its length, line feeds and tabs included.
    // Others are copied byte by byte, as their following bytes, 80 to BF, match none of the tests.
    for (std::size_t at = 0; at < utf8.size();) {
        const UnsafeCharacter unsafe = UnsafeAt(utf8, at);
        if (unsafe.length > 0) {
            shown.push_back('?');
            at += unsafe.length;
        } else {
            shown.push_back(utf8[at]);
            ++at;
        }
    }
    return shown;
}
