#pragma once

#include <string>

#include "stats/map_data.h"

// The lines of `tovrik --check` for one map, as a linter writes them: one a place, errors first,
// "MAP: SEVERITY: (C,R): TEXT [CODE]" (a finding about the whole map has no tile), then
// "MAP: 2 errors, 3 warnings, 0 notes". A map that could not be listed has its stop line as its
// one error. Every line is safe to show on a terminal.
void AppendCheckLines(std::string& out, const MapData& data);

// Whether `--check` counts an error on the map: it could not be listed, or a finding is an error.
bool HasErrors(const MapData& data);
