// Takes a command line apart once: its form and its maps.

#include "app/command_line.h"

#include "map/map_text.h"

namespace {

// Starts from a fresh CommandLine, so the maps and jobs taken before the mistake are dropped.
CommandLine UsageError(std::string problem)
{
    CommandLine line;
    line.form = Form::UsageError;
    line.problem = std::move(problem);
    return line;
}

bool IsOption(std::string_view argument)
{
#ifdef _WIN32
    if (argument == "/?") {
        return true;
    }
#endif
    // The size test comes first, so an empty argument is not indexed; it counts as a map, as "-"
    // does.
    return argument.size() > 1 && argument[0] == '-';
}

bool IsHelp(std::string_view option)
{
    return option == "--help" || option == "-h" || option == "-?" || option == "/?";
}

// The form that an option chooses when it comes first; UsageError for one that is unknown.
Form FormOf(std::string_view option)
{
    if (option == "--json") {
        return Form::Json;
    }
    if (option == "--csv") {
        return Form::Csv;
    }
    if (option == "--check") {
        return Form::Check;
    }
    if (option == "--version") {
        return Form::Version;
    }
    return IsHelp(option) ? Form::Help : Form::UsageError;
}

// The number of jobs that `count` gives, from 1 to MostJobs; 0 when it gives none.
unsigned JobsOf(std::string_view count)
{
    unsigned jobs = 0;
    for (const char digit : count) {
        // Testing `jobs` before it grows keeps it at 10249 or less, so a long number cannot
        // overflow. "1025" passes here and is refused by the last line; "99999" stops at its fifth
        // digit, as 9999 is already too large. Empty text gives 0, like "0".
        if (digit < '0' || digit > '9' || jobs > MostJobs) {
            return 0;
        }
        jobs = jobs * 10 + unsigned(digit - '0');
    }
    return jobs <= MostJobs ? jobs : 0;
}

bool IsJobs(std::string_view option)
{
    return option == "--jobs" || option.starts_with("--jobs=");
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only the first "--" is dropped; a later one is a map.
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (!options || !IsOption(argument)) {
            // The view points into argv, which must outlive the CommandLine.
            line.maps.push_back(argument);
            continue;
        }
        // Handled before FormOf, which does not know --jobs and would make it an unknown option.
        if (IsJobs(argument) && (line.form == Form::Json || line.form == Form::Csv)) {
            const bool apart = argument == "--jobs";
            if (apart && i + 1 >= argc) {
                return UsageError("--jobs takes a number of jobs");
            }
            // The 7 skips "--jobs=". In the other spelling `++i` consumes the number, so that the
            // loop does not take it for a map.
            const std::string_view count = apart ? std::string_view(argv[++i]) : argument.substr(7);
            line.jobs = JobsOf(count);
            if (line.jobs == 0) {
                return UsageError("--jobs takes a number of jobs from 1 to " + std::to_string(MostJobs) +
                                  ": " + ConsoleText(count));
            }
            continue;
        }
        if (IsJobs(argument)) {
            return UsageError("--jobs must come after --json or --csv");
        }
        const Form form = FormOf(argument);
        if (form == Form::UsageError) {
            return UsageError("unknown option: " + ConsoleText(argument));
        }
        // A form counts only as argv[1]: "a --json" is told that --json must come first, while
        // "--csv --json" has an unknown option.
        if (i > 1) {
            // The forms' options come first; after a data form's, no option is known.
            const bool dataForm =
                line.form == Form::Json || line.form == Form::Csv || line.form == Form::Check;
            return UsageError(dataForm ? "unknown option: " + ConsoleText(argument)
                                       : ConsoleText(argument) + " must come first");
        }
        line.form = form;
        // Here i is 1, so argv[2] is the first extra argument, refused even when it is "--".
        if ((form == Form::Help || form == Form::Version) && argc > 2) {
            return UsageError(ConsoleText(argument) + " takes no argument: " + ConsoleText(argv[2]));
        }
    }
    // The console form may have no maps, so it is not tested.
    if ((line.form == Form::Json || line.form == Form::Csv || line.form == Form::Check) &&
        line.maps.empty()) {
        return UsageError("no map given");
    }
    return line;
}
