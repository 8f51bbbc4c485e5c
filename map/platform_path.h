#pragma once

#include <string>
#include <string_view>

#ifdef _WIN32
// Paths are kept as UTF-8 text inside the program; this is a path's name for the platform's
// wide-character calls.
std::wstring WidePath(const std::string& utf8);
// The UTF-8 text of wide characters; empty when they cannot be converted.
std::string Utf8Text(std::wstring_view wide);
#endif
