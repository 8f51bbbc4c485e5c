#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A text stored in a map (its author, a plane name) as the program writes it: on Windows the map
// holds it in the ANSI code page of the machine that made it, and it becomes UTF-8 like every other
// text of the run; elsewhere its bytes stay as they are.
std::string MapText(std::string_view stored);

// A text stored in a map as UTF-8 on every platform: bytes that are valid UTF-8 as they are, any
// other text read whole as Windows-1252, whose five unassigned bytes stand for U+0081, U+008D,
// U+008F, U+0090 and U+009D as Windows reads them.
std::string TextAsUtf8(std::string_view stored);

// A file name's bytes as UTF-8: each invalid UTF-8 sequence becomes U+FFFD.
std::string NameAsUtf8(std::string_view bytes);

// The text fit for a terminal, for every text from outside the program (map texts, names and
// paths): valid UTF-8 as it is, other text read as Windows-1252 (on Windows, texts are UTF-8
// already), and every C0 control, DEL and C1 control shown as '?', so that nothing can send
// escape sequences to the user's console.
std::string ConsoleText(std::string_view text);

// Whether a C1 control (U+0080 to U+009F) written as UTF-8 begins at `at` of the text.
inline bool Utf8C1At(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) < 0xA0;
}
