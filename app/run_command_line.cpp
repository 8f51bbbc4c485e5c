// Runs the form that the command line asks for and answers its exit code.

#include "app/run_command_line.h"

#include <cstdio>
#include <new>

#include "app/command_line.h"
#include "app/data_forms.h"
#include "app/program_flow.h"
#include "app/version.h"

namespace {

// Memory ran out where no map's line can tell it: in taking the command line apart, in the data
// forms' own room before any map, or in making a map's memory line.
int TellOutOfMemory()
{
    std::fputs("tovrik: there is not enough memory to go on.\n", stderr);
    return 1;
}

} // namespace

int RunCommandLine(int argc, char** argv)
{
    CommandLine line;
    try {
        line = ParseCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        return TellOutOfMemory();
    }
    switch (line.form) {
    case Form::Console:
        return RunConsole(line);
    case Form::Help:
        std::fputs(HelpText, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case Form::Version:
        std::fputs("tovrik " TOVRIK_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case Form::UsageError:
        std::fprintf(stderr, "tovrik: %s\n\n%s", line.problem.c_str(), HelpText);
        return 2;
    case Form::Json:
    case Form::Csv:
    case Form::Check:
        break;
    }
    try {
        return RunDataForm(line);
    } catch (const std::bad_alloc&) {
        return TellOutOfMemory();
    }
}
