#pragma once

#include <string>
#include <utility>

// Why a run stopped before its listing was complete.
enum class StopReason {
    None,
    CannotOpen,
    NotAMap,
    TooLarge,
    Damaged,
    OutOfMemory,
    NoMainPlane,
    NoObjects,
};

// How a step of the run ended: the run goes on, or it stops for a reason, with the one line that
// says why. The line carries no layout: each form that shows it adds its own.
struct Outcome {
    StopReason reason = StopReason::None;
    std::string stopLine;

    static Outcome GoOn() { return {}; }
    static Outcome Stop(StopReason reason, std::string line) { return {reason, std::move(line)}; }
    bool Stops() const { return reason != StopReason::None; }
};
