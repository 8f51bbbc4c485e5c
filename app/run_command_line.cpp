// Runs the form that the command line asks for and answers its exit code.

#include "app/run_command_line.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/data_forms.h"
#include "app/program_flow.h"
#include "app/version.h"

int RunCommandLine(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(argc, argv);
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
    return RunDataForm(line);
}
