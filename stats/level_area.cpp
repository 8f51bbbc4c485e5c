// Which area's art and sounds the game draws a custom level with.

#include "stats/level_area.h"

#include <cctype>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::int32_t TitleArea(std::string_view title)
{
    std::size_t at = 0;
    while (at < title.size() && !IsDigit(title[at])) {
        ++at;
    }
    if (at == title.size()) {
        return 1;
    }
    // The number counts only modulo 36, so a run of any length is read without overflow; the
    // level 0 (all zeros) stays apart, as the game's arithmetic keeps it.
    std::int32_t remainder = 0;
    bool zero = true;
    for (; at < title.size() && IsDigit(title[at]); ++at) {
        remainder = (remainder * 10 + (title[at] - '0')) % 36;
        zero = zero && title[at] == '0';
    }
    if (zero) {
        return 1;
    }
    return (remainder + 35) % 36 / 4 + 1;
}

std::optional<std::int32_t> TileSetArea(std::string_view tileSet)
{
    constexpr std::string_view Area = "AREA";
    for (std::size_t at = 0; at + Area.size() < tileSet.size(); ++at) {
        bool matches = true;
        for (std::size_t i = 0; i < Area.size() && matches; ++i) {
            matches = std::toupper(static_cast<unsigned char>(tileSet[at + i])) == Area[i];
        }
        std::size_t end = at + Area.size();
        if (!matches || !IsDigit(tileSet[end])) {
            continue;
        }
        std::int32_t area = 0;
        for (; end < tileSet.size() && IsDigit(tileSet[end]) && area < 1000; ++end) {
            area = area * 10 + (tileSet[end] - '0');
        }
        return area;
    }
    return std::nullopt;
}

std::optional<AreaMismatch> AreasOf(std::string_view title, std::string_view tileSet)
{
    const std::optional<std::int32_t> tiles = TileSetArea(tileSet);
    const std::int32_t titled = TitleArea(title);
    if (!tiles || *tiles == titled) {
        return std::nullopt;
    }
    return AreaMismatch{titled, *tiles};
}
