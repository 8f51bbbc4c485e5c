// A UTF-8 path as the platform's wide-character calls take it, and back.

#include "map/platform_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

#ifdef _WIN32
std::wstring WidePath(const std::string& utf8)
{
    // The conversion call treats a length of zero as an error, so an empty path is answered here.
    if (utf8.empty()) {
        return {};
    }
    // Measures first, in wide characters; the size is passed in, so the count has no terminator
    // and `wide` gets exactly the path's characters.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8Text(std::wstring_view wide)
{
    if (wide.empty()) {
        return {};
    }
    const int wideLength = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    // A failed measurement gives 0, which ends here as an empty text.
    if (length <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}
#endif
