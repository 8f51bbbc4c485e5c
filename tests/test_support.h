#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <iostream>

#include "map/report.h"
#include "map/the_map.h"
#include "stats/listing.h"
#include "wwd_writer/wwd_writer.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path;
};

// Leaves theMap fresh for the tests that come after.
class FreshMapTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        theMap = CMap();
        SetReportConsole(std::cout);
    }
};

// The text as one word for the shell, whatever it holds.
std::string ShellQuote(const std::string& text);
// The shell command that runs `program` (shell text, its words already quoted) in `folder` with
// each of the arguments as one word.
std::string CommandIn(const std::filesystem::path& folder, const std::string& program,
                      const std::vector<std::string>& arguments);
// What a shell command writes to its standard output.
std::string CaptureOutput(const std::string& command, int* exitCode = nullptr);

// What one run of the real binary printed and answered.
struct RunResult {
    std::string console;
    int exitCode = -1;
};

// Runs tovrik in `folder` with the given arguments and no terminal on standard input.
RunResult RunBinary(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

// What one run of the real binary wrote to its two streams and answered.
struct Streams {
    std::string out;
    std::string err;
    int exitCode = -1;
};

// Runs tovrik in `folder` with the given arguments and no terminal on standard input, keeping
// its standard error apart.
Streams RunStreams(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

// The console run in-process on a document held in memory, as if it were the file `path`; the
// listing of a run that lists its map is kept in `listing` when one is given.
void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats,
                 const ReaderSizes& sizes = {}, Listing* listing = nullptr);

// The console text and the stats file's text of an in-process run on a document in memory.
struct InProcessResult {
    std::string console;
    std::string stats;
};
InProcessResult RunInProcess(const std::string& document, const char* path = "Level.WWD",
                             const ReaderSizes& sizes = {});

// Loads a document, header and body, into a fresh theMap as if it were the file at `path`. The
// bytes are kept until the next load, since the map may read them in place.
Outcome LoadDocument(std::string bytes, const char* path = "Level.WWD", const ReaderSizes& sizes = {});

std::string ReadFile(const std::filesystem::path& file);
// The text with its first `from` replaced by `to`; a `from` it does not hold fails the test.
std::string Replaced(std::string text, const std::string& from, const std::string& to);
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// The opening banner and the end of every run's console text.
extern const std::string OpeningBanner;
extern const std::string PausePrompt;

// A document with one main plane of the given size and these objects.
wwdwriter::Document MapWithObjects(std::vector<wwdwriter::Object> objects, std::int32_t width = 8,
                                   std::int32_t height = 8);
wwdwriter::Object MakeObject(const std::string& logic, const std::string& imageSet, std::uint32_t x,
                             std::uint32_t y);

// The lines between a section's heading and its total line, as the console shows them.
std::string ConsoleSection(const std::string& console, const std::string& heading);

} // namespace testing_support
