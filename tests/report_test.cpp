/*
 * Checks that Report sends text to the console, the stats file or both, when the stats file gets
 * opened, and how IntToString writes numbers. The fixture points both channels at string streams;
 * the last test uses a real path that cannot be created.
 */
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

#include "app/int_to_string.h"
#include "map/report.h"
#include "test_support.h"

namespace {

// Sends the report channels of theMap to two string streams.
class ReportTest : public testing_support::FreshMapTest {
protected:
    void SetUp() override
    {
        theMap = CMap();
        SetReportConsole(console);
        theMap.logFile.RedirectTo(&stats);
    }

    std::ostringstream console;
    std::ostringstream stats;
};

} // namespace

TEST_F(ReportTest, ChannelsChooseTheDestinations)
{
    Report(ConsoleOnly, "console ");
    // Text for the console alone leaves the stats file unopened; the first text meant for it opens
    // it.
    EXPECT_EQ(theMap.logFile.GetState(), StatsFile::State::NotOpen);
    Report(LogOnly, "stats ");
    Report(ConsoleAndLog, "both\n");
    EXPECT_EQ(console.str(), "console both\n");
    EXPECT_EQ(stats.str(), "stats both\n");
}

TEST_F(ReportTest, UnknownChannelsWriteNothingAndOpenNothing)
{
    Report(static_cast<OutputChannel>(3), "three");
    Report(static_cast<OutputChannel>(-1), "minus one");
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(theMap.logFile.GetState(), StatsFile::State::NotOpen);
}

TEST_F(ReportTest, EmptyTextStillOpensTheStatsFile)
{
    Report(LogOnly, "");
    EXPECT_EQ(theMap.logFile.GetState(), StatsFile::State::Open);
}

TEST_F(ReportTest, NothingReachesTheStatsFileAfterClose)
{
    Report(LogOnly, "kept");
    theMap.Close();
    // A closed stats file is not opened again by later text, while the console still gets its
    // share.
    Report(ConsoleAndLog, " dropped");
    EXPECT_EQ(stats.str(), "kept");
    EXPECT_EQ(console.str(), " dropped");
}

TEST(IntToString, WritesPlainDecimal)
{
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-7), "-7");
    EXPECT_EQ(IntToString(2147483647), "2147483647");
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
    // plain literal.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
}

TEST(StatsFileCreation, AFolderThatCannotHoldTheFileLeavesTheConsoleAlone)
{
    theMap = CMap();
    std::ostringstream console;
    SetReportConsole(console);
    theMap.logPath = "/nonexistent-folder-of-tovrik/Pit_statz.txt";
    Report(ConsoleAndLog, "line\n");
    // The second attempt finds the file already failed; it must not raise an error or put anything
    // on the console.
    Report(LogOnly, "more\n");
    EXPECT_EQ(console.str(), "line\n");
    EXPECT_EQ(theMap.logFile.GetState(), StatsFile::State::Failed);
    EXPECT_EQ(theMap.logPath, "/nonexistent-folder-of-tovrik/Pit_statz.txt");
    // This test has no fixture, and its console stream ends with it, so the global report channel
    // has to be set back to the standard output here.
    theMap = CMap();
    SetReportConsole(std::cout);
}
