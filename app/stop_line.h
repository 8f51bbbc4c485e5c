#pragma once

#include <string>

#include "map/outcome.h"

// The stop line as the console shows it: a line about the file as a whole (it cannot be opened,
// is not a map, is too large) is set off by a blank, one about what the map holds is not.
std::string ConsoleStopLine(const Outcome& stop);
