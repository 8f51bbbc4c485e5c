#pragma once

#include <string>

#include "stats/listing.h"

// Appends the entry's line, "#<number>  <item><note>  |  Tile: (<column>,<row>)\n", to `out`.
void AppendEntryLine(std::string& out, const Entry& entry);
