#include "app/program_flow.h"

#include <cstring>
#include <functional>
#include <iostream>
#include <new>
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

// The line of a stop as the console shows it: a file that cannot be opened is named, as the
// banner would show its name, before the system's reason.
std::string ConsoleStopLine(const Outcome& stop)
{
    if (stop.reason != StopReason::CannotOpen || !theMap.fileName) {
        return stop.stopLine;
    }
    // The line is its lead, ": ", and the reason.
    const std::size_t lead = stop.stopLine.find(": ");
    const std::size_t reason = lead == std::string::npos ? stop.stopLine.size() : lead + 2;
    return stop.stopLine.substr(0, reason) + ConsoleText(theMap.fileName.get()) + ": " +
           stop.stopLine.substr(reason);
}

// Reads the map that `load` opens and lists it; a run that stops shows its one line and leaves
// no stats file. The stats file is made only once the listing is whole. Memory that runs out
// anywhere ends the run the same way, and the normal end of the run follows.
void ListMap(const std::function<Outcome()>& load, Listing* kept)
{
    std::ostream& console = *theMap.console;
    theMap.logFile.Hold();
    try {
        const ReadingSteps steps{[&console] {
                                     if (theMap.compressed) {
                                         console << " This document uses compression.\n\n";
                                     }
                                 },
                                 PrintMapBanner};
        if (const Outcome read = ReadMap(theMap, load, steps); read.Stops()) {
            theMap.logFile.Abandon();
            console << ConsoleStopLine(read);
            return;
        }
        Listing listing = MakeListing(theMap);
        theMap.logFile.Release();
        theMap.logFile.Open(theMap.logPath, [] { return theMap.NextLogName(); });
        ReportListing(listing);
        PrintClosingLines(theMap.logFile, theMap.logPath, console);
        if (kept != nullptr) {
            *kept = std::move(listing);
        }
    } catch (const std::bad_alloc&) {
        theMap.logFile.Abandon();
        console << OutOfMemoryLine;
    }
}

void WriteOpeningBanner(std::ostream& console)
{
    console << "====== Tovrik " << programVersion << AuthorCredit
            << " =======\n====== This application lists all of the items available on a map. ======\n\n";
}

// The map banner block with this name and author text; it ends without a newline. It is made as
// one string, so that memory running out stops the run rather than cutting the banner short.
std::string MapBanner(const std::string& name, const std::string& author)
{
    return "==============\n  Reading map: " + name + "\n  Author: " + author + "\n==============";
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
    const std::string_view author(theMap.author, ::strnlen(theMap.author, sizeof theMap.author));
    Report(ConsoleAndLog, MapBanner(ConsoleText(theMap.baseName.get()), ConsoleText(author)));
    Report(ConsoleOnly, "\n\n");
}

int FinishRun()
{
    EndRun();
    WaitForKey(*theMap.console);
    return 0;
}

void RunMaps(const std::vector<std::string_view>& maps, std::ostream& console)
{
    WriteOpeningBanner(console);
    // Each map is run as if it were the only one, from its first line to the end of its run.
    for (const std::string_view map : maps) {
        try {
            theMap = CMap();
            theMap.console = &console;
            const std::string path(map);
            ListMap([&path] { return theMap.Load(path.c_str()); }, nullptr);
        } catch (const std::bad_alloc&) {
            console << OutOfMemoryLine;
        }
        theMap.Close();
        console << "\n\n";
    }
}

int RunTovrik(const CommandLine& line)
{
    if (line.maps.empty()) {
        WriteOpeningBanner(*theMap.console);
        *theMap.console << "  In order to use Tovrik, drag & drop *.WWD file onto it.\n"
                           "  Complete stats page is created in the same folder the Custom Level will be.";
        return FinishRun();
    }
    RunMaps(line.maps, std::cout);
    WaitForKey(std::cout);
    return 0;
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
