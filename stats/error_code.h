#pragma once

#include <string_view>

#include "map/outcome.h"

// The stable code of the reason a run stopped, as the data forms give it: "cannot-open",
// "cannot-read", "not-a-map", "too-large", "damaged", "out-of-memory", "no-main-plane" or
// "no-objects"; empty for a run that did not stop.
std::string_view ErrorCode(StopReason reason);
