#pragma once

#include <string>
#include <string_view>

// A text stored in a map (its author, a plane name) as the program writes it: on Windows the map
// holds it in the ANSI code page of the machine that made it, and it becomes UTF-8 like every other
// text of the run; elsewhere its bytes stay as they are.
std::string MapText(std::string_view stored);

// The text fit for a terminal: every control character (below 0x20, and 0x7F) shown as '?', so
// that a map cannot send escape sequences to the user's console.
std::string ConsoleText(std::string_view text);
