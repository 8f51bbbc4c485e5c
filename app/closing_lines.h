#pragma once

#include <ostream>

class CMap;

// Closes the map's stats file and then tells on the console whether it holds the whole listing:
// where it was saved, or where it could not be saved and the system's reason. The path is shown
// as a terminal can take it.
void PrintClosingLines(CMap& map, std::ostream& console);
