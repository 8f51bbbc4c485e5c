#pragma once

// How a step of a run ends: it goes on, or stops with its line.

#include <cstddef>
#include <string>
#include <utility>

// Why a run stopped before its listing was complete.
enum class StopReason {
    None,
    CannotOpen,
    CannotRead,
    NotAMap,
    TooLarge,
    Damaged,
    OutOfMemory,
    NoMainPlane,
    NoObjects,
};

// How a step of the run ended: the run goes on, or it stops for a reason, with the one line that
// says why. The line carries no layout: each form that shows it adds its own. A stop about the
// map's file (it cannot be opened or read) also carries the file's name, and where a form that
// names the file puts the name in the line, followed by ": ".
struct Outcome {
    StopReason reason = StopReason::None;
    std::string stopLine;
    std::string fileName;
    std::size_t nameAt = 0;

    static Outcome GoOn() { return {}; }
    static Outcome Stop(StopReason reason, std::string line) { return {reason, std::move(line), {}, 0}; }
    // A stop about the file: its line is `lead` and then `why`, the file's name goes after `lead`.
    static Outcome FileStop(StopReason reason, const std::string& lead, const std::string& why)
    {
        return {reason, lead + why, {}, lead.size()};
    }
    bool Stops() const { return reason != StopReason::None; }
};
