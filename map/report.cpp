#include "map/report.h"

#include <string_view>

#include "map/global.h"

namespace {

void ReportText(int channel, std::string_view text)
{
    const bool toConsole = channel == ConsoleOnly || channel == ConsoleAndLog;
    const bool toLog = channel == LogOnly || channel == ConsoleAndLog;
    if (toConsole) {
        theMap.console->write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (toLog) {
        theMap.logFile.Open(theMap.logPath, [] { return theMap.NextLogName(); });
        theMap.logFile.Write(text);
    }
}

} // namespace

void Report(int channel, std::stringstream& text)
{
    ReportText(channel, text.str());
}

void Report(int channel, const std::string& text)
{
    ReportText(channel, text);
}
