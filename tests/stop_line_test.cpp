// How each form lays out a stop line: the reader's line carries no layout of its own.
#include <gtest/gtest.h>

#include "app/stop_line.h"
#include "map/damage.h"
#include "test_support.h"

using namespace testing_support;

TEST(StopLine, TheConsoleSetsOffLinesAboutTheFileAsAWhole)
{
    // A stop and the console's form of its line.
    struct Case {
        Outcome stop;
        std::string console;
    };
    const Case cases[] = {
        {Outcome::Stop(StopReason::CannotOpen, "The file cannot be opened: No such file or directory"),
         " The file cannot be opened: No such file or directory"},
        {Outcome::Stop(StopReason::NotAMap, "The file is not a WapWorldDocument!"),
         " The file is not a WapWorldDocument!"},
        {TooLarge(std::uint64_t{1} << 30, ""), " The map is too large to read: it holds more than 1024 MiB."},
        {OutOfMemory(), " The map is too large to read: there is not enough memory for it."},
        {DamagedBody(), "The map document is damaged: its compressed body is damaged."},
        {Outcome::Stop(StopReason::NoMainPlane,
                       "No Main plane have been found, thus no objects can be retrieved."),
         "No Main plane have been found, thus no objects can be retrieved."},
        {Outcome::Stop(StopReason::NoObjects,
                       "CMap is unable to load the objects. Application is being terminated."),
         "CMap is unable to load the objects. Application is being terminated."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console);
        EXPECT_NE(c.stop.stopLine.front(), ' ');
        EXPECT_EQ(ConsoleStopLine(c.stop), c.console);
    }
}

// A file that opens but cannot be read is told as such, with the system's reason, and not as a
// file that ends early, and named as a file that cannot be opened is: the memory of this process
// reads as an error at its first byte.
TEST(StopLine, AReadErrorIsToldWithItsReason)
{
    TempDir dir;
    const RunResult run = RunBinary(dir.Path(), {"/proc/self/mem"});
    EXPECT_EQ(run.console,
              OpeningBanner + " The file cannot be read: mem: Input/output error\n\n" + PausePrompt);
    // The data forms give it a code of its own: the file did open.
    const Streams json = RunStreams(dir.Path(), {"--json", "/proc/self/mem"});
    EXPECT_NE(
        json.out.find(R"("errorCode":"cannot-read","error":"The file cannot be read: Input/output error"})"),
        std::string::npos)
        << json.out;
    const Streams csv = RunStreams(dir.Path(), {"--csv", "/proc/self/mem"});
    EXPECT_NE(csv.out.find(",The file cannot be read: Input/output error,,,,cannot-read,0,0,0\r\n"),
              std::string::npos)
        << csv.out;
}

// A stop about the map's file carries the name apart from the line: the console puts it in, the
// data forms leave it out.
TEST(StopLine, TheFileNameGoesWhereTheStopSaysItDoes)
{
    Outcome stop = Outcome::FileStop(StopReason::CannotOpen, "The file cannot be opened: ", "it: is gone");
    EXPECT_EQ(ConsoleStopLine(stop), " The file cannot be opened: it: is gone");
    stop.fileName = "a: b.WWD";
    EXPECT_EQ(ConsoleStopLine(stop), " The file cannot be opened: a: b.WWD: it: is gone");
    EXPECT_EQ(stop.stopLine, "The file cannot be opened: it: is gone");
}
