#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a command line asks for: the run on one map that a drop starts, the listing of maps as
// JSON Lines or CSV, the help text, the version, or nothing, for it is wrong.
enum class Form { DroppedMap, Json, Csv, Help, Version, UsageError };

// A command line taken apart: its form, the maps of a data form in the order given, and what is
// wrong with it for a usage error.
struct CommandLine {
    Form form = Form::DroppedMap;
    std::vector<std::string_view> maps;
    std::string problem;
};

// Only a first argument that is one of the options chooses a form other than the dropped map's.
CommandLine ParseCommandLine(int argc, char** argv);

// What --help shows: the forms of the command line and the exit codes.
extern const char* const HelpText;

// Does what the command line asks and answers the exit code: 0 when every map was listed, 1 when
// one or more could not be, 2 for a usage error, whose text goes to the standard error.
int RunCommandLine(int argc, char** argv);
