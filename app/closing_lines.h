#pragma once

#include <ostream>
#include <string>

#include "map/stats_file.h"

// Closes the stats file and then tells on the console whether it holds the whole listing: where
// it was saved, or where it could not be saved and the system's reason. The path is shown as a
// terminal can take it.
void PrintClosingLines(StatsFile& stats, const std::string& path, std::ostream& console);
