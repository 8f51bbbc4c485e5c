#include "app/program_flow.h"

#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "app/closing_lines.h"
#include "app/int_to_string.h"
#include "app/version.h"
#include "app/wait_for_key.h"
#include "map/global.h"
#include "map/map_text.h"
#include "map/report.h"
#include "stats/category_listing.h"
#include "stats/secrets_listing.h"

const char* const programVersion = "v" TOVRIK_VERSION;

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
    {"Counting Tools: \n", "Tools: \n", TableOf(toolItems), "\nTotal number of Tools: "},
    {"Counting Toys: \n", "Toys: \n", TableOf(toyItems), "\nTotal number of Toys: "},
    {"Counting Powerups: \n", "Powerups: \n", TableOf(powerupItems), "\nTotal number of Powerups: "},
    {"Counting Coins: \n", "Coins: \n", TableOf(coinItems), "\nTotal number of Coins: "},
    {"Counting WARP Letters: \n", "WARP Letters: \n", TableOf(warpLetterItems),
     "\nTotal number of WARP Letters: "},
    {"Counting Secrets: \n", "Secrets: \n", {nullptr, 0}, "\nTotal number of Secrets: "},
};

// Everything from the recognition of the loaded document to the line that names the stats file.
// Each step either lets the run go on or stops it with the one line that says why; every way
// out leaves the map ready for the end of the run.
Outcome ListLoadedMap(const Outcome& loaded)
{
    std::ostream& console = *theMap.console;
    if (loaded.Stops()) {
        return loaded;
    }
    if (theMap.compressed) {
        console << " This document uses compression.\n\n";
    }
    if (Outcome body = theMap.ReadBody(); body.Stops()) {
        return body;
    }
    PrintMapBanner();
    if (Outcome walked = theMap.PlaneWalk(); walked.Stops()) {
        return walked;
    }
    if (Outcome objects = theMap.LoadObjects(); objects.Stops()) {
        return objects;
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
    return Outcome::GoOn();
}

// Runs the listing of a loaded map; a run that stops shows its one line. Memory that runs out
// anywhere ends the run the same way, and the normal end of the run follows.
void ListMap(const std::function<Outcome()>& load)
{
    try {
        if (const Outcome run = ListLoadedMap(load()); run.Stops()) {
            *theMap.console << run.stopLine;
        }
    } catch (const std::bad_alloc&) {
        *theMap.console << " The map is too large to read: there is not enough memory for it.";
    }
}

void WriteOpeningBanner(std::ostream& console)
{
    console << "====== Tovrik " << programVersion << AuthorCredit
            << " =======\n====== This application lists all of the items available on a map. ======\n\n";
}

// The map banner block with this name and author text; it ends without a newline.
std::stringstream MapBanner(const std::string& name, const std::string& author)
{
    std::stringstream banner;
    banner << "==============\n"
           << "  Reading map: " << name << "\n  Author: " << author << "\n==============";
    return banner;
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
    const std::string author =
        MapText(std::string_view(theMap.author, ::strnlen(theMap.author, sizeof theMap.author)));
    const std::string name = theMap.baseName.get();
    const std::string shownAuthor = ConsoleText(author);
    const std::string shownName = ConsoleText(name);
    std::stringstream banner = MapBanner(shownName, shownAuthor);
    if (shownAuthor == author && shownName == name) {
        Report(ConsoleAndLog, banner);
    } else {
        Report(ConsoleOnly, banner);
        std::stringstream logged = MapBanner(name, author);
        Report(LogOnly, logged);
    }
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
    ListMap([path = argv[1]] { return theMap.Load(path); });
    return FinishRun();
}

void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats,
                 const ReaderSizes& sizes)
{
    theMap = CMap();
    theMap.sizes = sizes;
    theMap.console = &console;
    theMap.logFile.RedirectTo(&stats);
    WriteOpeningBanner(console);
    ListMap([document, path] { return theMap.LoadFrom(path, document); });
    EndRun();
}
