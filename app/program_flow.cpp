// The console run: its banners, each map's listing and stats file, and the wait for a key.

#include "app/program_flow.h"

#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <utility>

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
    steps.bodyRead = [](const CMap& map) { PrintMapBanner(map); };
    steps.planesCounted = [&console](const CMap& map) {
        console << "There is/are " << map.planeCount << " plane(s) available.\n";
    };
    steps.mainPlaneFound = [&console](const CMap& map) {
        console << "Found the main plane. Plane is named: \"" << ConsoleText(map.mainName)
                << "\". Objects count: " << map.objectCount << "\n";
    };
    return steps;
}

// Reads the map that `load` opens into `map` and lists it, and answers how it went: GoOn when it
// listed the map, the stop otherwise; a run that stops shows its one line and leaves no stats
// file. The stats file is made only once the listing is whole. This is where the run catches
// memory that runs out, anywhere in it: the run then stops the same way, and the normal end of
// the run follows. Where the listing's entry lines stand on the console goes into `lines`, when
// given.
Outcome ListMap(CMap& map, const LoadStep& load, Listing* kept, ListingLines* lines)
{
    std::ostream& console = ReportConsole();
    map.logFile.Hold();
    try {
        Listing listing;
        // What the level holds as the game plays it is gathered only for a caller that keeps the
        // listing; the console and the stats file do not show it.
        if (Outcome read = ReadListing(map, load, ConsoleSteps(console), listing, kept != nullptr);
            read.Stops()) {
            map.logFile.Abandon();
            console << ConsoleStopLine(read);
            return read;
        }
        map.logFile.Release();
        map.logFile.Open(map.logPath, [&map] { return map.NextStatsName(); });
        // Where the listing starts on the console, asked only of a console that is kept.
        const std::streamoff start = lines != nullptr ? std::streamoff(console.tellp()) : -1;
        ListingLines placed = ReportListing(listing);
        PrintClosingLines(map, console);
        if (kept != nullptr) {
            *kept = std::move(listing);
        }
        if (lines != nullptr) {
            placed.consoleStart = start;
            *lines = placed;
        }
        return Outcome::GoOn();
    } catch (const std::bad_alloc&) {
        map.logFile.Abandon();
        const Outcome stop = OutOfMemory();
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

void PrintMapBanner(const CMap& map)
{
    Report(LogOnly, std::string("Tovrik ") + programVersion + AuthorCredit + "\n\n");
    Report(ConsoleAndLog,
           MapBanner(ConsoleText(map.baseName.get()), ConsoleText(wwd::FieldText(map.author))));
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
        theMap = CMap();
        ListMap(
            theMap, [map](CMap& into) { return into.Load(std::string(map).c_str()); }, nullptr, nullptr);
        EndRun();
    }
}

int RunConsole(const CommandLine& line)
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
    Outcome run = ListMap(theMap, load, listing, lines);
    EndRun();
    if (kept != nullptr) {
        *kept = std::move(theMap);
        theMap = CMap();
    }
    return run;
}
