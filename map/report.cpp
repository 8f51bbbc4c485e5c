#include "map/report.h"

#include <iostream>
#include <string_view>

#include "map/the_map.h"

namespace {

std::ostream* console = &std::cout;

void ReportText(OutputChannel channel, std::string_view text)
{
    const bool toConsole = channel == ConsoleOnly || channel == ConsoleAndLog;
    const bool toLog = channel == LogOnly || channel == ConsoleAndLog;
    if (toConsole) {
        console->write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (toLog) {
        theMap.logFile.Open(theMap.logPath, [] { return theMap.NextLogName(); });
        theMap.logFile.Write(text);
    }
}

} // namespace

std::ostream& ReportConsole()
{
    return *console;
}

void SetReportConsole(std::ostream& to)
{
    console = &to;
}

void Report(OutputChannel channel, std::stringstream& text)
{
    ReportText(channel, text.str());
}

void Report(OutputChannel channel, std::string_view text)
{
    ReportText(channel, text);
}
