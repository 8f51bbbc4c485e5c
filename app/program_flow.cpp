#include "app/program_flow.h"

#include <functional>
#include <iostream>
#include <new>
#include <string>

#include "app/closing_lines.h"
#include "app/listing_report.h"
#include "app/stop_line.h"
#include "app/version.h"
#include "app/wait_for_key.h"
#include "map/damage.h"
#include "map/map_text.h"
#include "map/report.h"
#include "map/the_map.h"
#include "map/wwd_layout.h"

const char* const programVersion = "v" TOVRIK_VERSION;

namespace {

constexpr const char* AuthorCredit = ", by the Tovrik developers";

// The lines that the reading shows on the console between its steps.
ReadingSteps ConsoleSteps(std::ostream& console)
{
    ReadingSteps steps;
    steps.headerTaken = [&console](const CMap& map) {
        if (map.compressed) {
            console << " This document uses compression.\n\n";
        }
    };
    steps.bodyRead = [](const CMap&) { PrintMapBanner(); };
    steps.planesCounted = [&console](const CMap& map) {
        console << "There is/are " << map.planeCount << " plane(s) available.\n";
    };
    steps.mainPlaneFound = [&console](const CMap& map) {
        console << "Found the main plane. Plane is named: \"" << ConsoleText(map.mainName)
                << "\". Objects count: " << map.objectCount << "\n";
    };
    return steps;
}

// The line of a stop as the console shows it: a file that cannot be opened is named, as the
// banner would show its name, before the system's reason.
std::string ShownStopLine(const Outcome& stop)
{
    std::string line = ConsoleStopLine(stop);
    if (stop.reason != StopReason::CannotOpen || !theMap.fileName) {
        return line;
    }
    // The line is its lead, ": ", and the reason.
    const std::size_t lead = line.find(": ");
    const std::size_t reason = lead == std::string::npos ? line.size() : lead + 2;
    return line.substr(0, reason) + ConsoleText(theMap.fileName.get()) + ": " + line.substr(reason);
}

// Reads the map that `load` opens and lists it, and answers how the run ended: GoOn when it
// listed the map, the stop otherwise; a run that stops shows its one line and leaves no stats
// file. The stats file is made only once the listing is whole. Memory that runs out anywhere ends
// the run the same way, and the normal end of the run follows.
Outcome ListMap(const LoadStep& load, Listing* kept, ListingLines* lines)
{
    std::ostream& console = ReportConsole();
    theMap.logFile.Hold();
    try {
        Listing listing;
        if (Outcome read = ReadListing(theMap, load, ConsoleSteps(console), listing); read.Stops()) {
            theMap.logFile.Abandon();
            console << ShownStopLine(read);
            return read;
        }
        theMap.logFile.Release();
        theMap.logFile.Open(theMap.logPath, [] { return theMap.NextLogName(); });
        // Where the listing starts on the console, asked only of a console that is kept.
        const std::streamoff start = lines != nullptr ? std::streamoff(console.tellp()) : -1;
        ListingLines placed = ReportListing(listing);
        PrintClosingLines(theMap.logFile, theMap.logPath, console);
        if (kept != nullptr) {
            *kept = std::move(listing);
        }
        if (lines != nullptr) {
            placed.consoleStart = start;
            *lines = placed;
        }
        return Outcome::GoOn();
    } catch (const std::bad_alloc&) {
        theMap.logFile.Abandon();
        Outcome stop = OutOfMemory();
        console << ConsoleStopLine(stop);
        return stop;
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
    ReportConsole() << "\n\n";
}

// Sends the console text to a caller's stream for as long as it lives.
class ConsoleRedirect {
public:
    explicit ConsoleRedirect(std::ostream& console) : saved(ReportConsole()) { SetReportConsole(console); }
    ~ConsoleRedirect() { SetReportConsole(saved); }
    ConsoleRedirect(const ConsoleRedirect&) = delete;
    ConsoleRedirect& operator=(const ConsoleRedirect&) = delete;

private:
    std::ostream& saved;
};

} // namespace

void PrintMapBanner()
{
    Report(LogOnly, std::string("Tovrik ") + programVersion + AuthorCredit + "\n\n");
    Report(ConsoleAndLog,
           MapBanner(ConsoleText(theMap.baseName.get()), ConsoleText(wwd::FieldText(theMap.author))));
    Report(ConsoleOnly, "\n\n");
}

int FinishRun()
{
    EndRun();
    WaitForKey(ReportConsole());
    return 0;
}

void RunMaps(const std::vector<std::string_view>& maps, std::ostream& console)
{
    const ConsoleRedirect redirect(console);
    WriteOpeningBanner(console);
    // Each map is run as if it were the only one, from its first line to the end of its run.
    for (const std::string_view map : maps) {
        try {
            theMap = CMap();
            const std::string path(map);
            ListMap([&path](CMap& into) { return into.Load(path.c_str()); }, nullptr, nullptr);
        } catch (const std::bad_alloc&) {
            console << ConsoleStopLine(OutOfMemory());
        }
        EndRun();
    }
}

int RunTovrik(const CommandLine& line)
{
    if (line.maps.empty()) {
        WriteOpeningBanner(ReportConsole());
        ReportConsole() << "  In order to use Tovrik, drag & drop *.WWD file onto it.\n"
                           "  Complete stats page is created in the same folder the Custom Level will be.";
        return FinishRun();
    }
    RunMaps(line.maps, std::cout);
    WaitForKey(std::cout);
    return 0;
}

Outcome RunLoaded(const LoadStep& load, std::ostream& console, std::ostream& stats, const ReaderSizes& sizes,
                  Listing* listing, CMap* kept, ListingLines* lines)
{
    theMap = CMap();
    theMap.sizes = sizes;
    const ConsoleRedirect redirect(console);
    theMap.logFile.RedirectTo(&stats);
    WriteOpeningBanner(console);
    Outcome outcome = ListMap(load, listing, lines);
    EndRun();
    if (kept != nullptr) {
        *kept = std::move(theMap);
        theMap = CMap();
    }
    return outcome;
}

void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats,
                 const ReaderSizes& sizes, Listing* listing)
{
    RunLoaded([document, path](CMap& map) { return map.LoadFrom(path, document); }, console, stats, sizes,
              listing);
}
