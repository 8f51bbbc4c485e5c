#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Every text from outside the program (a map's author and plane name, a file name, a path) is
// read by one rule and shown by one rule, whatever output it goes to.

// The text as UTF-8: bytes that are valid UTF-8 as they are; any other text read whole as
// Windows-1252, whose five unassigned bytes stand for U+0081, U+008D, U+008F, U+0090 and U+009D
// as Windows reads them. On Windows other text is read in the machine's ANSI code page instead,
// as the maps made there store it.
std::string TextAsUtf8(std::string_view stored);

// A character of UTF-8 text that no output may carry as it is: a C0 control, DEL, a C1 control
// (U+0080 to U+009F) or a bidirectional control (U+202A to U+202E, U+2066 to U+2069). `length` is
// its length in bytes, 0 for any other character; `code` is its code point.
struct UnsafeCharacter {
    std::size_t length;
    char32_t code;
};
UnsafeCharacter UnsafeAt(std::string_view utf8, std::size_t at);

// The text fit for a terminal and for the stats file: read as TextAsUtf8 reads it, with every
// unsafe character shown as '?', so that nothing can send escape sequences to the user's console
// or turn the order of what it shows.
std::string ConsoleText(std::string_view text);
