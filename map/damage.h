#pragma once

// The stops of a run on a document that is damaged, too large, or more than memory holds.

#include <cstdint>
#include <string>

#include "map/outcome.h"

// Stops the run on a damaged document, saying what is wrong with it.
inline Outcome Damaged(const std::string& what)
{
    return Outcome::Stop(StopReason::Damaged, "The map document is damaged: " + what);
}

// The compressed body cannot be inflated: its data, or its check value, is wrong.
inline Outcome DamagedBody()
{
    return Damaged("its compressed body is damaged.");
}

// The compressed body ends before its stream does: the file was cut short.
inline Outcome BodyEndsEarly()
{
    return Damaged("its compressed body ends early.");
}

// The line of a run that ran out of memory.
extern const char* const OutOfMemoryLine;

inline Outcome OutOfMemory()
{
    return Outcome::Stop(StopReason::OutOfMemory, OutOfMemoryLine);
}

// Stops the run on a document larger than `limit` bytes; `how` tells what was measured, such as
// " once inflated".
Outcome TooLarge(std::uint64_t limit, const char* how);
