#pragma once

#include "app/command_line.h"

// Lists the command line's maps, in the order given, as JSON Lines or CSV on the standard output
// and answers the exit code: 0 when every map was listed, 1 when one or more could not be or the
// output could not all be written.
int RunDataForm(const CommandLine& line);
