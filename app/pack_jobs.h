#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/output_buffer.h"

// Makes the text of one map onto the end of `text` and answers whether the map was listed. A
// long text may call `hand` between its blocks, which may write out what `text` holds and clear it.
using MapTextMaker =
    std::function<bool(std::string_view map, std::string& text, const std::function<void()>& hand)>;

// The number of jobs that a pack is listed with when none is asked for: the machine's processors.
unsigned DefaultJobs();

// Makes the text of each of `maps` with `make`, on `jobs` threads, each map on one of them, and
// writes the texts to `output` in the order given, each as soon as its turn comes; the output is
// byte for byte what one job writes. Once a write fails (output.Written() is false) no map is
// begun any more and the run ends as soon as the maps begun have ended. Answers whether every map
// that was made was listed.
bool RunPack(const std::vector<std::string_view>& maps, unsigned jobs, const MapTextMaker& make,
             OutputBuffer& output);
