#pragma once

#include <string>

#ifdef _WIN32
// Paths are kept as UTF-8 text inside the program; this is a path's name for the platform's
// wide-character calls.
std::wstring WidePath(const std::string& utf8);
#endif
