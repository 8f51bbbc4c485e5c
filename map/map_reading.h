#pragma once

#include <functional>

#include "map/damage.h"
#include "map/global.h"

// What a run shows between the steps of reading a map; a step left empty shows nothing.
struct ReadingSteps {
    // The header is recognised; the body is not read yet.
    std::function<void()> headerTaken;
    // The body is read; the planes are not walked yet.
    std::function<void()> bodyRead;
};

// Reads the map that `load` opens into `map`, down to its main plane's objects, and answers how
// it went: the run goes on, or the one line that says why it stops. Memory that runs out stops
// it with the memory line. How far it came is in `map` (recognised, planesCounted,
// mainPlaneFound, and objects once loaded).
Outcome ReadMap(CMap& map, const std::function<Outcome()>& load, const ReadingSteps& steps = {});
