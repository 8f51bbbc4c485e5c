#pragma once

#include "app/command_line.h"

// Lists the command line's maps, in the order given, as JSON Lines, CSV or the check's lines on
// the standard output and answers the exit code: 0 when every map was listed (for the check: and
// none has an error), 1 when one or more could not be (or has an error) or the output could not
// all be written. Each map's text is written only once it is whole; a map that runs out of memory
// gets its memory line. Memory that runs out outside any map's work throws std::bad_alloc, once
// the texts made whole before it are written.
int RunDataForm(const CommandLine& line);
