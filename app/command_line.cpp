#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/program_flow.h"
#include "app/version.h"
#include "map/damage.h"
#include "map/map_text.h"
#include "map/the_map.h"
#include "stats/map_data.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

const char* const HelpText =
    "tovrik " TOVRIK_VERSION " lists the collectible items of Gruntz maps (WWD files).\n"
    "\n"
    "Usage:\n"
    "  tovrik MAP             list the items of MAP on the console and in a stats file beside it\n"
    "                         (Level_statz.txt for Level.WWD), then wait for a key, as a drop does\n"
    "  tovrik --json MAP...   one JSON object a map, one a line, on standard output\n"
    "  tovrik --csv MAP...    a header line and one line a map (RFC 4180), on standard output\n"
    "  tovrik --help          show this text\n"
    "  tovrik --version       show the version\n"
    "\n"
    "\"--\" ends the options; a map whose name starts with \"-\" is given after it.\n"
    "\n"
    "Exit codes of --json and --csv:\n"
    "  0  every map was listed\n"
    "  1  one or more could not be; each still has its object or line, with the reason\n"
    "  2  a usage error: no map given, an unknown option, or more after --help or --version\n"
    "The run on one map ends with 0.\n";

namespace {

// The output is written in blocks of about this size.
constexpr std::size_t OutputBlock = std::size_t{1} << 16;

CommandLine UsageError(std::string problem)
{
    CommandLine line;
    line.form = Form::UsageError;
    line.problem = std::move(problem);
    return line;
}

// Writes the text to the standard output; false, with the reason on the standard error, when it
// could not all be written.
bool WriteOut(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) {
        return true;
    }
    std::fprintf(stderr, "tovrik: the output cannot be written: %s\n", std::strerror(errno));
    return false;
}

// The standard output, written in blocks; the first write that fails ends the writing.
class Output {
public:
    // Room for a block and the batch of entries that fills it, so that writing a line needs no more.
    Output() { text.reserve(3 * OutputBlock); }
    std::string& Text() { return text; }
    // Writes what is held once it fills a block.
    void Hand()
    {
        if (text.size() >= OutputBlock) {
            Write();
        }
    }
    // Writes what is held and flushes the stream; false once any write has failed.
    bool Finish()
    {
        Write();
        written = written && std::fflush(stdout) == 0;
        return written;
    }
    bool Written() const { return written; }

private:
    void Write()
    {
        written = written && WriteOut(text);
        text.clear();
    }
    std::string text;
    bool written = true;
};

void AppendMap(Output& output, Form form, const MapData& data)
{
    if (form == Form::Json) {
        const JsonBlocks blocks{OutputBlock, [&output](std::string&) { output.Hand(); }};
        AppendJsonLine(output.Text(), data, &blocks);
    } else {
        AppendCsvLine(output.Text(), data);
    }
}

// The map's object or line; a map whose text needs more memory than there is gets the memory
// line as its error instead of its listing.
void AppendRendered(Output& output, Form form, MapData& data)
{
    const std::size_t before = output.Text().size();
    try {
        AppendMap(output, form, data);
    } catch (const std::bad_alloc&) {
        output.Text().resize(std::min(before, output.Text().size()));
        data.listing.reset();
        data.error = OutOfMemoryLine;
        AppendMap(output, form, data);
    }
}

// Lists the maps, in the order given, as JSON Lines or CSV on the standard output.
int RunDataForm(Form form, const std::vector<std::string_view>& maps)
{
#ifdef _WIN32
    // The lines end as the form says, not as the console's text mode would make them.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    Output output;
    if (form == Form::Csv) {
        AppendCsvHeader(output.Text());
    }
    bool allListed = true;
    for (const std::string_view map : maps) {
        const std::string path(map);
        theMap = CMap();
        MapData data =
            GatherMapData(theMap, map, [&path](CMap& loaded) { return loaded.Load(path.c_str()); });
        // The objects are given back before the text is made.
        theMap = CMap();
        allListed = allListed && !data.error;
        AppendRendered(output, form, data);
        output.Hand();
        if (!output.Written()) {
            return 1;
        }
    }
    return output.Finish() && allListed ? 0 : 1;
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine line;
    if (argc < 2) {
        return line;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "--version") {
        if (argc > 2) {
            return UsageError(std::string(first) + " takes no argument: " + ConsoleText(argv[2]));
        }
        line.form = first == "--help" ? Form::Help : Form::Version;
        return line;
    }
    if (first != "--json" && first != "--csv") {
        return line;
    }
    line.form = first == "--json" ? Form::Json : Form::Csv;
    bool options = true;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return UsageError("unknown option: " + ConsoleText(argument));
        } else {
            line.maps.push_back(argument);
        }
    }
    if (line.maps.empty()) {
        return UsageError("no map given");
    }
    return line;
}

int RunCommandLine(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.form) {
    case Form::DroppedMap:
        return RunTovrik(argc, argv);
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
        break;
    }
    return RunDataForm(line.form, line.maps);
}
