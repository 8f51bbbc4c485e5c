#include "map/map_text.h"

#ifdef _WIN32
#include <windows.h>

#include "map/platform_path.h"
#endif

#ifdef _WIN32
std::string MapText(std::string_view stored)
{
    if (stored.empty()) {
        return {};
    }
    // A field is at most a few dozen bytes, so its length always fits an int.
    const int storedLength = static_cast<int>(stored.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, stored.data(), storedLength, nullptr, 0);
    if (wideLength <= 0) {
        return std::string(stored);
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, stored.data(), storedLength, wide.data(), wideLength);
    std::string utf8 = Utf8Text(wide);
    return utf8.empty() ? std::string(stored) : utf8;
}
#else
std::string MapText(std::string_view stored)
{
    return std::string(stored);
}
#endif

std::string ConsoleText(std::string_view text)
{
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return shown;
}
