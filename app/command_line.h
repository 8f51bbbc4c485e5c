#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/help_text.h"

// What a command line asks for: the console run that lists the maps and their stats files (as a
// drop starts it, or with no maps its usage lines), the listing of maps as JSON Lines or CSV, the
// check of maps before they are played, the help text, the version, or nothing, for it is wrong.
enum class Form { Console, Json, Csv, Check, Help, Version, UsageError };

// A command line taken apart once, for every form: its form, the maps in the order given, the
// number of jobs a data form lists them with (0: as many as the machine has processors), and what
// is wrong with it for a usage error.
struct CommandLine {
    Form form = Form::Console;
    std::vector<std::string_view> maps;
    unsigned jobs = 0;
    std::string problem;
};

// Every argument that starts with "-" (but "-" alone) is an option until "--": "--json", "--csv"
// and "--check" as the first argument choose a form of data, "--help", "-h", "-?" (and "/?" on
// Windows) and "--version" stand alone; "--jobs N" (or "--jobs=N") after a form of data's option
// sets its jobs, N from 1 to MostJobs; any other option is a usage error. The other arguments are
// the maps.
CommandLine ParseCommandLine(int argc, char** argv);

// The most jobs that --jobs takes.
constexpr unsigned MostJobs = 1024;
