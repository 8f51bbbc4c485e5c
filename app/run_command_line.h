#pragma once

// Does what the command line asks and answers the exit code: 0 when every map was listed (and
// always for the console run), 1 when one or more could not be, 2 for a usage error,
// whose text goes to the standard error.
int RunCommandLine(int argc, char** argv);
