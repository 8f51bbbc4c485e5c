#include "app/program_flow.h"

#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>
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
        console << "Found the main plane. Plane is named: \"" << ConsoleText(MapText(map.mainName))
                << "\". Objects count: " << map.objectCount << "\n";
    };
    return steps;
}

// Reads the map that `load` opens and lists it; a run that stops shows its one line. Memory that
// runs out anywhere ends the run the same way, and the normal end of the run follows.
void ListMap(const LoadStep& load, Listing* kept)
{
    std::ostream& console = ReportConsole();
    try {
        Listing listing;
        if (const Outcome read = ReadListing(theMap, load, ConsoleSteps(console), listing); read.Stops()) {
            console << ConsoleStopLine(read);
            return;
        }
        ReportListing(listing);
        PrintClosingLines(theMap.logFile, theMap.logPath, console);
        if (kept != nullptr) {
            *kept = std::move(listing);
        }
    } catch (const std::bad_alloc&) {
        console << ConsoleStopLine(OutOfMemory());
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
    WaitForKey(ReportConsole());
    return 0;
}

int RunTovrik(int argc, char** argv)
{
    WriteOpeningBanner(ReportConsole());
    if (argc < 2) {
        ReportConsole() << "  In order to use Tovrik, drag & drop *.WWD file onto it.\n"
                           "  Complete stats page is created in the same folder the Custom Level will be.";
        return FinishRun();
    }
    ListMap([path = argv[1]](CMap& map) { return map.Load(path); }, nullptr);
    return FinishRun();
}

void RunLoaded(const LoadStep& load, std::ostream& console, std::ostream& stats, const ReaderSizes& sizes,
               Listing* listing)
{
    theMap = CMap();
    theMap.sizes = sizes;
    const ConsoleRedirect redirect(console);
    theMap.logFile.RedirectTo(&stats);
    WriteOpeningBanner(console);
    ListMap(load, listing);
    EndRun();
}

void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats,
                 const ReaderSizes& sizes, Listing* listing)
{
    RunLoaded([document, path](CMap& map) { return map.LoadFrom(path, document); }, console, stats, sizes,
              listing);
}
