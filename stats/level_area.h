#pragma once

#include <optional>
#include <string_view>

#include "stats/level_facts.h"

// The area of a custom level as the game takes it from its title: the first run of digits is the
// level's number N, and N is of area ((N - 1) mod 36) / 4 + 1; a title without digits is area 1.
std::int32_t TitleArea(std::string_view title);
// The area that a tile set's path names ("\AREA8\TILEZ" is area 8); none for a path that names no
// area.
std::optional<std::int32_t> TileSetArea(std::string_view tileSet);
// The two areas, when the tile set names one and it is not the title's.
std::optional<AreaMismatch> AreasOf(std::string_view title, std::string_view tileSet);
