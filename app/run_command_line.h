#pragma once

// Does what the command line asks and answers the exit code: 0 when every map was listed (and
// always for the console run), 1 when one or more could not be, 2 for a usage error,
// whose text goes to the standard error. Memory that runs out in taking the command line apart, or
// outside any map's work in a data form, is told on the standard error and answers 1.
int RunCommandLine(int argc, char** argv);
