#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// Where one text goes: the stats file, the console, or the console first and then the stats file.
enum OutputChannel : int { LogOnly = 0, ConsoleOnly = 1, ConsoleAndLog = 2 };

void Report(OutputChannel channel, std::string_view text);

// The console of the run: the standard output, or a caller's stream for an in-process run.
std::ostream& ReportConsole();
void SetReportConsole(std::ostream& console);
