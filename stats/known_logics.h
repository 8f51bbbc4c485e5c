#pragma once

#include <string_view>

// Whether the game knows an object of this logic when it loads a level: one of its 73 logics,
// compared whole and letter case included. The game leaves objects of any other logic out.
bool IsKnownLogic(std::string_view logic);
