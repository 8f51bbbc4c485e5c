#pragma once

#include <fstream>
#include <string>

// Paths are kept as UTF-8 text inside the program; these open them by the platform's own names.
std::ifstream OpenForReading(const std::string& path);

#ifdef _WIN32
std::wstring WidePath(const std::string& utf8);
#endif
