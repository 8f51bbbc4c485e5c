#include "app/program_flow.h"

#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "app/closing_lines.h"
#include "app/listing_report.h"
#include "app/version.h"
#include "app/wait_for_key.h"
#include "map/global.h"
#include "map/map_reading.h"
#include "map/map_text.h"
#include "map/report.h"

const char* const programVersion = "v" TOVRIK_VERSION;

namespace {

constexpr const char* AuthorCredit = ", by the Tovrik developers";

// Reads the map that `load` opens and lists it; a run that stops shows its one line. Memory that
// runs out anywhere ends the run the same way, and the normal end of the run follows.
void ListMap(const std::function<Outcome()>& load, Listing* kept)
{
    std::ostream& console = *theMap.console;
    try {
        const ReadingSteps steps{[&console] {
                                     if (theMap.compressed) {
                                         console << " This document uses compression.\n\n";
                                     }
                                 },
                                 PrintMapBanner};
        if (const Outcome read = ReadMap(theMap, load, steps); read.Stops()) {
            console << read.stopLine;
            return;
        }
        Listing listing = MakeListing(theMap);
        ReportListing(listing);
        PrintClosingLines(theMap.logFile, theMap.logPath, console);
        if (kept != nullptr) {
            *kept = std::move(listing);
        }
    } catch (const std::bad_alloc&) {
        console << OutOfMemoryLine;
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
    ListMap([path = argv[1]] { return theMap.Load(path); }, nullptr);
    return FinishRun();
}

void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats,
                 const ReaderSizes& sizes, Listing* listing)
{
    theMap = CMap();
    theMap.sizes = sizes;
    theMap.console = &console;
    theMap.logFile.RedirectTo(&stats);
    WriteOpeningBanner(console);
    ListMap([document, path] { return theMap.LoadFrom(path, document); }, listing);
    EndRun();
}
