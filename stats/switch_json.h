#pragma once

#include <string>

#include "stats/map_data.h"
#include "stats/switch_wiring.h"

// The switches as a JSON array, in the map's order, each with the triggers that name its ID. A
// switch that shares its ID with one before it names the first FindingNamed of those triggers,
// so that no choice of IDs makes the array larger than the objects justify; `triggerCount` tells
// of them all. `blocks`, when given, takes the text as it grows.
void AppendJsonSwitches(std::string& out, const SwitchWiring& wiring, const JsonBlocks* blocks);
