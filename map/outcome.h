#pragma once

#include <string>
#include <utility>

// How a step of the run ended: the run goes on, or it stops and the console shows one line
// that says why.
struct Outcome {
    std::string stopLine;

    static Outcome GoOn() { return {}; }
    static Outcome Stop(std::string line) { return {std::move(line)}; }
    bool Stops() const { return !stopLine.empty(); }
};
