#include "app/program_flow.h"

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "app/closing_lines.h"
#include "app/int_to_string.h"
#include "app/wait_for_key.h"
#include "map/global.h"
#include "map/report.h"
#include "stats/category_listing.h"
#include "stats/secrets_listing.h"

const char* const programVersion = "v1.2";

namespace {

constexpr const char* AuthorCredit = ", by the Tovrik developers";

// One of the six sections of the report: its headings, how it is listed, and its total line.
struct Section {
    const char* consoleHeading;
    const char* logHeading;
    ItemTable items;
    const char* totalPrefix;
};

const Section Sections[] = {
    {"Counting Tools: \n", "Tools: \n", {toolItems, 21}, "\nTotal number of Tools: "},
    {"Counting Toys: \n", "Toys: \n", {toyItems, 10}, "\nTotal number of Toys: "},
    {"Counting Powerups: \n", "Powerups: \n", {powerupItems, 7}, "\nTotal number of Powerups: "},
    {"Counting Coins: \n", "Coins: \n", {coinItems, 1}, "\nTotal number of Coins: "},
    {"Counting WARP Letters: \n",
     "WARP Letters: \n",
     {warpLetterItems, 4},
     "\nTotal number of WARP Letters: "},
    {"Counting Secrets: \n", "Secrets: \n", {nullptr, 0}, "\nTotal number of Secrets: "},
};

bool Recognised()
{
    unsigned char signature[2];
    return theMap.input.ReadAt(0, signature, sizeof signature) && signature[0] == wwd::SignatureByte0 &&
           signature[1] == wwd::SignatureByte1;
}

// Everything from the recognition of the loaded document to the line that names the stats file;
// every way out leaves the map ready for the end of the run.
void ListLoadedMap()
{
    std::ostream& console = *theMap.console;
    if (!Recognised()) {
        console << " The file is not a WapWorldDocument!";
        return;
    }
    if (theMap.compressed) {
        console << " This document uses compression.\n\n";
    }
    PrintMapBanner();
    theMap.PlaneWalk();
    if (!theMap.damage.empty()) {
        console << theMap.damage;
        return;
    }
    if (theMap.objectCount == -1) {
        console << "No Main plane have been found, thus no objects can be retrieved.";
        return;
    }
    if (!theMap.LoadObjects()) {
        console << (theMap.damage.empty()
                        ? "CMap is unable to load the objects. Application is being terminated."
                        : theMap.damage);
        return;
    }
    for (const Section& section : Sections) {
        Report(ConsoleAndLog, "\n\n");
        Report(ConsoleOnly, section.consoleHeading);
        Report(LogOnly, section.logHeading);
        const std::int32_t found = section.items.rows != nullptr
                                       ? ListCategory(section.items.rows, section.items.rowCount)
                                       : ListSecrets();
        Report(ConsoleAndLog, section.totalPrefix + IntToString(found) + "\n");
    }
    PrintClosingLines(theMap.logFile, theMap.logPath, console);
}

void WriteOpeningBanner(std::ostream& console)
{
    console << "====== Tovrik " << programVersion << AuthorCredit
            << " =======\n====== This application lists all of the items available on a map. ======\n\n";
}

// Closes what the run opened and ends its console text.
void EndRun()
{
    theMap.Close();
    *theMap.console << "\n\n";
}

} // namespace

void PrintMapBanner()
{
    Report(LogOnly, std::string("Tovrik ") + programVersion + AuthorCredit + "\n\n");
    std::stringstream banner;
    banner << "==============\n"
           << "  Reading map: " << theMap.baseName.get() << "\n  Author: "
           << std::string_view(theMap.author, ::strnlen(theMap.author, sizeof theMap.author))
           << "\n==============";
    Report(ConsoleAndLog, banner);
    Report(ConsoleOnly, "\n\n");
}

int FinishRun()
{
    EndRun();
    WaitForKey(*theMap.console);
    return 0;
}

int RunTovrik(int argc, char** argv)
{
    WriteOpeningBanner(*theMap.console);
    if (argc < 2) {
        *theMap.console << "  In order to use Tovrik, drag & drop *.WWD file onto it.\n"
                           "  Complete stats page is created in the same folder the Custom Level will be.";
        return FinishRun();
    }
    theMap.Load(argv[1]);
    ListLoadedMap();
    return FinishRun();
}

void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats)
{
    theMap = CMap();
    theMap.console = &console;
    theMap.logFile.RedirectTo(&stats);
    WriteOpeningBanner(console);
    std::istringstream source{std::string(document)};
    theMap.LoadFrom(path, source);
    ListLoadedMap();
    EndRun();
}
