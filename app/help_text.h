#pragma once

// What --help shows: the forms of the command line, the data forms' codes and the exit codes,
// in lines of at most 80 columns.
extern const char* const HelpText;
