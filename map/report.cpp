// The report channels: each text to the console, the stats file, or both.

#include "map/report.h"

#include <iostream>
#include <string_view>

#include "map/the_map.h"

namespace {

// Not owned: a stream set by SetReportConsole must outlive every later report.
std::ostream* console = &std::cout;

} // namespace

void Report(OutputChannel channel, std::string_view text)
{
    const bool toConsole = channel == ConsoleOnly || channel == ConsoleAndLog;
    const bool toStats = channel == LogOnly || channel == ConsoleAndLog;
    if (toConsole) {
        // Written by length, since a string_view need not end in a NUL; nothing is filtered here.
        console->write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (toStats) {
        // Reached only for stats text, so console-only reports never open the file.
        theMap.logFile.Open(theMap.logPath, [] { return theMap.NextStatsName(); });
        theMap.logFile.Write(text);
    }
}

std::ostream& ReportConsole()
{
    return *console;
}

void SetReportConsole(std::ostream& to)
{
    console = &to;
}
