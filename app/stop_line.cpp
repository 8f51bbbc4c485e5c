// The console's line for a run that stops.

#include "app/stop_line.h"

#include "map/map_text.h"

std::string ConsoleStopLine(const Outcome& stop)
{
    std::string line = stop.stopLine;
    // A line about the map's file names it, as the banner would show its name.
    if (!stop.fileName.empty() && stop.nameAt <= line.size()) {
        line.insert(stop.nameAt, ConsoleText(stop.fileName) + ": ");
    }
    switch (stop.reason) {
    case StopReason::CannotOpen:
    case StopReason::CannotRead:
    case StopReason::NotAMap:
    case StopReason::TooLarge:
    case StopReason::OutOfMemory:
        return " " + line;
    case StopReason::None:
    case StopReason::Damaged:
    case StopReason::NoMainPlane:
    case StopReason::NoObjects:
        break;
    }
    return line;
}
