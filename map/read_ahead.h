#pragma once

#include <functional>

#include "map/outcome.h"

class CMap;

// How a reading with its body read ahead went: whether it ran at all, how the reading of the body
// went, and how the reading behind it went.
struct ReadAhead {
    bool ran = false;
    Outcome body;
    Outcome behind;
};

// Reads the body of `map` on a thread of its own while `behind` reads, on this thread, what has
// been filled so far, and answers once both are done; the file is closed then. Where the system
// gives no thread for it, or no room for the most that the body can hold, it does not run, and
// the body is left for ReadBody to read.
ReadAhead ReadBodyAhead(CMap& map, const std::function<Outcome()>& behind);
