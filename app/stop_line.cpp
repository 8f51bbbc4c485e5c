#include "app/stop_line.h"

std::string ConsoleStopLine(const Outcome& stop)
{
    switch (stop.reason) {
    case StopReason::CannotOpen:
    case StopReason::NotAMap:
    case StopReason::TooLarge:
    case StopReason::OutOfMemory:
        return " " + stop.stopLine;
    case StopReason::None:
    case StopReason::Damaged:
    case StopReason::NoMainPlane:
    case StopReason::NoObjects:
        break;
    }
    return stop.stopLine;
}
