// Takes a command line apart once: its form and its maps.

#include "app/command_line.h"

#include "map/map_text.h"

namespace {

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

} // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (!options || !IsOption(argument)) {
            line.maps.push_back(argument);
            continue;
        }
        const Form form = FormOf(argument);
        if (form == Form::UsageError) {
            return UsageError("unknown option: " + ConsoleText(argument));
        }
        if (i > 1) {
            // The forms' options come first; after a data form's, no option is known.
            const bool dataForm =
                line.form == Form::Json || line.form == Form::Csv || line.form == Form::Check;
            return UsageError(dataForm ? "unknown option: " + ConsoleText(argument)
                                       : ConsoleText(argument) + " must come first");
        }
        line.form = form;
        if ((form == Form::Help || form == Form::Version) && argc > 2) {
            return UsageError(ConsoleText(argument) + " takes no argument: " + ConsoleText(argv[2]));
        }
    }
    if ((line.form == Form::Json || line.form == Form::Csv || line.form == Form::Check) &&
        line.maps.empty()) {
        return UsageError("no map given");
    }
    return line;
}
