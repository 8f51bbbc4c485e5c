#pragma once

#include <functional>

#include "map/cmap.h"
#include "map/object_sink.h"
#include "map/outcome.h"
#include "map/reading_steps.h"

// Opens a map into the CMap it is given: its file, or a document in memory.
using LoadStep = std::function<Outcome(CMap&)>;

// Reads the map that `load` opens into `map`: its header, then its planes and its main plane's
// objects, which it hands to `sink` where they lie, as the body comes a chunk at a time, then the
// rest of the body; and tells `steps` what it found once the body is known whole. Answers how it went: the
// run goes on, or the one line that says why it stops. Memory that runs out throws std::bad_alloc, which each
// form catches once, where it shows the run. How far it came is in `map` (recognised, planesCounted,
// mainPlaneFound).
Outcome ReadMap(CMap& map, const LoadStep& load, const ReadingSteps& steps, ObjectSink& sink);
