#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/output_buffer.h"

// Makes the whole text of one map onto the end of `text` and answers whether the map was listed.
// Memory that runs out while the map is made is the maker's to meet, with the map's own text for
// it; a maker that throws std::bad_alloc all the same leaves what it added to `text` to be dropped.
using MapTextMaker = std::function<bool(std::string_view map, std::string& text)>;

// The number of jobs that a pack is listed with when none is asked for: the machine's processors.
unsigned DefaultJobs();

// Makes the text of each of `maps` with `make`, on `jobs` threads, each map on one of them, and
// writes the texts to `output` in the order given, each once it is whole and its turn comes; the
// output is byte for byte what one job writes. Once a write fails (output.Written() is false) no
// map is begun any more and the run ends as soon as the maps begun have ended. Memory that runs
// out in the pack's own bookkeeping or in starting a thread costs no map its text: the pack goes
// on with the jobs it has, down to this thread alone. A maker that throws std::bad_alloc ends the
// pack at its map: the texts before it are given to `output`, none from it on, and RunPack throws
// std::bad_alloc once the jobs have ended. Answers whether every map that was made was listed.
bool RunPack(const std::vector<std::string_view>& maps, unsigned jobs, const MapTextMaker& make,
             OutputBuffer& output);
