#pragma once

#include <cstddef>
#include <string>

#include "stats/listing.h"

// The most bytes that the entry's line can take.
std::size_t EntryLineRoom(const Entry& entry);
// Writes the entry's line, "#<number>  <item><note>  |  Tile: (<column>,<row>)\n", at `out`, which
// has EntryLineRoom bytes of room, and answers where the line ends.
char* WriteEntryLine(char* out, const Entry& entry);
// Appends the entry's line to `out`.
void AppendEntryLine(std::string& out, const Entry& entry);
