// The stable code of each reason a run stops, as the data forms give it.

#include "stats/error_code.h"

std::string_view ErrorCode(StopReason reason)
{
    switch (reason) {
    case StopReason::None:
        break;
    case StopReason::CannotOpen:
        return "cannot-open";
    case StopReason::CannotRead:
        return "cannot-read";
    case StopReason::NotAMap:
        return "not-a-map";
    case StopReason::TooLarge:
        return "too-large";
    case StopReason::Damaged:
        return "damaged";
    case StopReason::OutOfMemory:
        return "out-of-memory";
    case StopReason::NoMainPlane:
        return "no-main-plane";
    case StopReason::NoObjects:
        return "no-objects";
    }
    return {};
}
