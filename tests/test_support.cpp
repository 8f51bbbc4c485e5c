/*
 * Gives the tests two ways to run the program: as a real process through a shell command, or
 * inside the test process on a document held in memory. The process path quotes words, joins them
 * into a command line, and collects the output and exit code through a pipe, usually in a
 * temporary folder. The in-process path hands the bytes to the map loader, and one of its helpers
 * leaves its result in the shared theMap. The rest builds small documents and picks texts and file
 * names apart for comparison.
 */
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

#include "app/program_flow.h"

namespace testing_support {

const std::string OpeningBanner =
    "====== Tovrik v1.2, by the Tovrik developers =======\n"
    "====== This application lists all of the items available on a map. ======\n\n";
const std::string PausePrompt = "Press any key to continue . . . \n";

// Inside single quotes the shell takes each character literally except the quote itself, so that
// one closes the word, adds an escaped quote and opens the word again: it's becomes 'it'\''s'.
// Empty text still yields a word, ''.
std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "'";
}

std::string CaptureOutput(const std::string& command, int* exitCode)
{
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    // When no pipe can be opened, the caller's exit code keeps the value it had, which is -1 in a
    // fresh RunResult or Streams.
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    // pclose waits for the command to end, so files it wrote can be read after this call. An end
    // by a signal is reported as -1.
    const int status = pclose(pipe);
    if (exitCode != nullptr) {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return output;
}

TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
        path = std::filesystem::temp_directory_path() / ("tovrik-test-" + std::to_string(random()));
        // create_directory answers false when the folder already exists, so a name that is taken
        // leads to another draw instead of a shared folder.
        if (std::filesystem::create_directory(path)) {
            return;
        }
    }
}

TempDir::~TempDir()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path file = path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string CommandIn(const std::filesystem::path& folder, const std::string& program,
                      const std::vector<std::string>& arguments)
{
    std::string command = "cd ";
    // With && the program does not start in the wrong folder when cd fails.
    command.append(ShellQuote(folder.string())).append(" && ").append(program);
    for (const std::string& argument : arguments) {
        command.append(" ").append(ShellQuote(argument));
    }
    return command;
}

RunResult RunBinary(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
{
    RunResult result;
    // exec replaces the shell with the program, so the status read by CaptureOutput is the
    // program's own, even when a signal ends it.
    result.console = CaptureOutput(
        CommandIn(folder, "exec " + ShellQuote(TOVRIK_EXE), arguments) + " </dev/null", &result.exitCode);
    return result;
}

Streams RunStreams(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
{
    // The error text goes to a second folder, so it never shows up among the files of the folder
    // under test.
    const TempDir errors;
    const std::string command = CommandIn(folder, "exec " + ShellQuote(TOVRIK_EXE), arguments) +
                                " </dev/null 2>" + ShellQuote((errors.Path() / "err").string());
    Streams streams;
    streams.out = CaptureOutput(command, &streams.exitCode);
    streams.err = ReadFile(errors.Path() / "err");
    return streams;
}

void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats,
                 const ReaderSizes& sizes, Listing* listing)
{
    RunLoaded([document, path](CMap& map) { return map.LoadFrom(path, document); }, console, stats, sizes,
              listing);
}

InProcessResult RunInProcess(const std::string& document, const char* path, const ReaderSizes& sizes)
{
    std::ostringstream console;
    std::ostringstream stats;
    RunDocument(document, path, console, stats, sizes);
    return {console.str(), stats.str()};
}

Outcome LoadDocument(std::string bytes, const char* path, const ReaderSizes& sizes)
{
    static std::string kept;
    // The old map goes before its bytes are overwritten, since it may still point into them. The
    // sizes are set after this reset, which would otherwise undo them, and before loading starts.
    theMap = CMap();
    kept = std::move(bytes);
    theMap.sizes = sizes;
    const Outcome header = theMap.LoadFrom(path, kept);
    // The body is read only if the header did not stop the load; otherwise the header's outcome is
    // the answer.
    return header.Stops() ? header : theMap.ReadBody();
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE lets the test go on, so a missing text must be handled here too, by returning the
    // input unchanged.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

wwdwriter::Document MapWithObjects(std::vector<wwdwriter::Object> objects, std::int32_t width,
                                   std::int32_t height)
{
    wwdwriter::Document map;
    map.author = "Tester";
    wwdwriter::Plane plane;
    plane.flags = 1;
    plane.name = "Action";
    plane.width = width;
    plane.height = height;
    plane.imageSets = {"ACTION"};
    map.planes.push_back(plane);
    map.objects = std::move(objects);
    return map;
}

wwdwriter::Object MakeObject(const std::string& logic, const std::string& imageSet, std::uint32_t x,
                             std::uint32_t y)
{
    wwdwriter::Object object;
    object.logic = logic;
    object.imageSet = imageSet;
    object.x = x;
    object.y = y;
    return object;
}

std::string ConsoleSection(const std::string& console, const std::string& heading)
{
    const std::string start = "Counting " + heading + ": \n";
    const std::size_t begin = console.find(start);
    if (begin == std::string::npos) {
        // The marker makes a missing section differ from one that is there but empty.
        return "<no section " + heading + ">";
    }
    const std::size_t body = begin + start.size();
    // The search starts after the heading and the match includes the line break before the total,
    // so the result's last line carries no line break.
    const std::size_t end = console.find("\nTotal number of " + heading + ": ", body);
    return console.substr(body, end - body);
}

} // namespace testing_support
