// The program's entry point: hands the command line, in UTF-8, to RunCommandLine.

#include <iostream>

#include "app/run_command_line.h"

#ifdef _WIN32
#include <string>
#include <vector>
#include <windows.h>

#include "map/platform_path.h"

// The command line arrives as UTF-16 so that any folder name survives; inside, paths are UTF-8,
// and so is the console, so that they show as they are.
int wmain(int argc, wchar_t** argv)
{
    std::ios::sync_with_stdio(false);
    const UINT savedCodePage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(Utf8Text(argv[i]));
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    const int exitCode = RunCommandLine(argc, pointers.data());
    // The console may be the user's own command prompt, which keeps its code page.
    if (savedCodePage != 0) {
        SetConsoleOutputCP(savedCodePage);
    }
    return exitCode;
}
#else
#include <csignal>

int main(int argc, char** argv)
{
    // A console that went away (a pipe whose reader is gone) must not end the run before the
    // stats file is whole; the failed console writes are simply dropped.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    return RunCommandLine(argc, argv);
}
#endif
