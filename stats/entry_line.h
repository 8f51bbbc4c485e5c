#pragma once

#include <cstddef>

#include "stats/listing.h"

// The most bytes that the entry's line can take: everything but its name, with the longest note
// and numbers, takes at most EntryLineFixedRoom.
constexpr std::size_t EntryLineFixedRoom = 70;
inline std::size_t EntryLineRoom(const Entry& entry)
{
    return EntryLineFixedRoom + entry.item.size();
}
// Writes the entry's line, "#<number>  <item><note>  |  Tile: (<column>,<row>)\n", at `out`, which
// has EntryLineRoom bytes of room, and answers where the line ends.
char* WriteEntryLine(char* out, const Entry& entry);
