#pragma once

#include <string>

#include "map/outcome.h"

// The stop line as the console shows it: a line about the file as a whole (it cannot be opened or
// read, is not a map, is too large) is set off by a blank, one about what the map holds is not;
// a line about the map's file names the file.
std::string ConsoleStopLine(const Outcome& stop);
