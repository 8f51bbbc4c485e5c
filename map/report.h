#pragma once

#include <sstream>
#include <string>

// Where one text goes: the stats file, the console, or the console first and then the stats file.
enum OutputChannel : int { LogOnly = 0, ConsoleOnly = 1, ConsoleAndLog = 2 };

void Report(int channel, std::stringstream& text);
void Report(int channel, const std::string& text);
