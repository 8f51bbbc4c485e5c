#pragma once

#include "stats/finding_place.h"
#include "stats/switch_wiring.h"

// Holds the lists that a press reads to the game's rules: a checkpoint trigger's plates, and the
// list of the trigger that a multi switch or a checkpoint plate takes first. A list that is empty
// is a fault on any map; the types its IDs must have are known only from a table that was read.
void FindPressLists(const SwitchWiring& wiring, FindingPlaces& places);
