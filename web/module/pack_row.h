#pragma once
// What the pack's table shows of a map, made beside its lines so that neither the worker nor the
// page parses them.

#include <string>

#include "stats/map_data.h"

// The row of `data` as one JSON object: "map", "author", "title", "totals" (each section's count
// of entries, null for a map not listed), "findings" (their number), "findingsText" (their texts,
// a line each), "errors" and "warnings" (the places of each severity) and "error"; the counts are
// null and the text empty for a map not listed.
void AppendPackRowJson(std::string& out, const MapData& data);
