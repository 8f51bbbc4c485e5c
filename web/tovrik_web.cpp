// The page's way into the program: one map in memory is run whole, and its console text, stats
// text, listing and a short description of the plan come out; or a map of a level pack is read
// for its data, and its JSON and CSV lines come out.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "app/program_flow.h"
#include "map/damage.h"
#include "map/large_array.h"
#include "map/map_reading.h"
#include "map/the_map.h"
#include "stats/listing.h"
#include "stats/map_data.h"
#include "stats/sections.h"

namespace {

// Text written by the run, kept in one string.
class TextSink : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

// The texts that the page asks for, by number.
enum class Text : int { Console, Stats, Plan, Json, Csv, CsvHeader, Sections };

// What the last whole run handed back, kept until the next run; the page reads the listing's
// entries where they are.
struct PageRun {
    TextSink console;
    TextSink stats;
    Listing listing;
    std::string plan;
};

// The lines of the last map of a pack.
struct PackLines {
    std::string json;
    std::string csv;
};

std::unique_ptr<PageRun>& LastRun()
{
    static std::unique_ptr<PageRun> run;
    return run;
}

PackLines& LastLines()
{
    static PackLines lines;
    return lines;
}

void AppendNumber(std::string& out, std::string_view key, std::size_t value)
{
    AppendJsonString(out, key);
    out += ':';
    out += std::to_string(value);
}

// The console line of each section's first entry: entries follow their heading directly, and a
// heading always starts a line after a blank one.
std::array<std::size_t, SectionCount> FirstEntryLines(const std::string& console)
{
    std::array<std::size_t, SectionCount> lines{};
    std::size_t counted = 0;
    std::size_t line = 0;
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const std::string heading = "\n\n" + std::string(listingSections[s].consoleHeading);
        const std::size_t found = console.find(heading, counted);
        if (found == std::string::npos) {
            break;
        }
        const std::size_t end = found + heading.size();
        for (std::size_t i = counted; i < end; ++i) {
            line += console[i] == '\n' ? 1 : 0;
        }
        counted = end;
        lines[s] = line;
    }
    return lines;
}

// How the page finds its way about the run: the plane's size, the stats file's name, the layout
// of one entry and, per section, its name, where its entries are, how many and the console line
// of its first.
std::string PlanOf(const PageRun& run, std::int32_t width, std::int32_t height, const std::string& statsName)
{
    static_assert(offsetof(Entry, number) % 4 == 0 && offsetof(Entry, column) % 4 == 0 &&
                  offsetof(Entry, row) % 4 == 0 && sizeof(Entry) % 4 == 0);
    std::string plan = "{";
    AppendNumber(plan, "width", static_cast<std::size_t>(width));
    plan += ',';
    AppendNumber(plan, "height", static_cast<std::size_t>(height));
    plan += ",\"statsName\":";
    AppendJsonString(plan, statsName);
    plan += ",\"entry\":{";
    AppendNumber(plan, "size", sizeof(Entry));
    plan += ',';
    AppendNumber(plan, "number", offsetof(Entry, number));
    plan += ',';
    AppendNumber(plan, "column", offsetof(Entry, column));
    plan += ',';
    AppendNumber(plan, "row", offsetof(Entry, row));
    plan += "},\"sections\":[";
    const auto firstLines = FirstEntryLines(run.console.text);
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const auto& entries = run.listing.sections[s];
        plan += s > 0 ? ",{\"name\":" : "{\"name\":";
        AppendJsonString(plan, listingSections[s].name);
        plan += ',';
        AppendNumber(plan, "at", reinterpret_cast<std::uintptr_t>(entries.data()));
        plan += ',';
        AppendNumber(plan, "count", entries.size());
        plan += ',';
        AppendNumber(plan, "firstLine", firstLines[s]);
        plan += '}';
    }
    plan += "]}";
    return plan;
}

// The JSON and CSV lines of the map that `load` opens, named `argument`.
void GatherLines(std::string_view argument, const LoadStep& load)
{
    PackLines& lines = LastLines();
    lines.json.clear();
    lines.csv.clear();
    theMap = CMap();
    try {
        const MapData data = GatherMapData(theMap, argument, load);
        AppendJsonLine(lines.json, data);
        AppendCsvLine(lines.csv, data);
    } catch (const std::bad_alloc&) {
        lines.json.clear();
        lines.csv.clear();
        theMap = CMap();
        MapData data = GatherMapData(theMap, argument, [](CMap&) { return OutOfMemory(); });
        AppendJsonLine(lines.json, data);
        AppendCsvLine(lines.csv, data);
    }
    // The document and its objects are not needed any more; the next map may need the room.
    theMap = CMap();
}

// The document that the page put in the module's memory with malloc, taken over: it is freed
// with free, as the reader frees a small array.
LargeArray<char> PageDocument(char* document)
{
    return LargeArray<char>(document, LargeFree{});
}

// How the page's document is opened as the file at `path`: taken over where it lies; or, for a
// file over the document's limit that the page did not read, refused as the native run refuses a
// file of that size.
LoadStep PageLoad(LargeArray<char>& document, double size, const char* path)
{
    return [&document, size, path](CMap& map) {
        if (size > static_cast<double>(map.sizes.documentLimit)) {
            document.reset();
            return map.RefuseTooLarge(path);
        }
        // A size that is not a count of bytes counts as none.
        const auto bytes = static_cast<std::size_t>(size >= 0 ? size : 0);
        return document ? map.LoadFrom(path, std::move(document), bytes)
                        : map.LoadFrom(path, std::string_view());
    };
}

const std::string& TextOf(int which)
{
    static const std::string none;
    static const std::string csvHeader = [] {
        std::string header;
        AppendCsvHeader(header);
        return header;
    }();
    static const std::string sectionNames = [] {
        std::string names = "[";
        for (const Section& section : listingSections) {
            if (names.size() > 1) {
                names += ',';
            }
            AppendJsonString(names, section.name);
        }
        return names + "]";
    }();
    const PageRun* run = LastRun().get();
    switch (static_cast<Text>(which)) {
    case Text::Console:
        return run != nullptr ? run->console.text : none;
    case Text::Stats:
        return run != nullptr ? run->stats.text : none;
    case Text::Plan:
        return run != nullptr ? run->plan : none;
    case Text::Json:
        return LastLines().json;
    case Text::Csv:
        return LastLines().csv;
    case Text::CsvHeader:
        return csvHeader;
    case Text::Sections:
        return sectionNames;
    }
    return none;
}

} // namespace

extern "C" {

// The largest document the module reads; the page reads no larger file into its memory.
EMSCRIPTEN_KEEPALIVE double TovrikDocumentLimit()
{
    return static_cast<double>(ReaderSizes{}.documentLimit);
}

// Runs the document of `size` bytes at `document` as the file named `fileName` (UTF-8). The run
// takes over `document`, which the page got with malloc; a file over the document's limit comes
// as a null document and is refused by its size alone.
EMSCRIPTEN_KEEPALIVE void TovrikRun(char* document, double size, const char* fileName)
{
    LargeArray<char> owned = PageDocument(document);
    LastRun().reset();
    auto run = std::make_unique<PageRun>();
    std::ostream console(&run->console);
    std::ostream stats(&run->stats);
    RunLoaded(PageLoad(owned, size, fileName), console, stats, {}, &run->listing);
    run->plan = PlanOf(*run, theMap.mainWidth, theMap.mainHeight, theMap.logPath);
    theMap = CMap();
    LastRun() = std::move(run);
}

// Reads the document of `size` bytes at `document` for the pack's lines, as the file at the path
// `argument` (UTF-8) within the pack's folder; `document` is taken over as TovrikRun takes it.
EMSCRIPTEN_KEEPALIVE void TovrikGather(char* document, double size, const char* argument)
{
    LargeArray<char> owned = PageDocument(document);
    GatherLines(argument, PageLoad(owned, size, argument));
}

// The pack's lines of the map named `argument` that memory could not hold: its file did not fit,
// or its run ended the module.
EMSCRIPTEN_KEEPALIVE void TovrikGatherFailed(const char* argument)
{
    GatherLines(argument, [](CMap&) { return OutOfMemory(); });
}

EMSCRIPTEN_KEEPALIVE const char* TovrikText(int which)
{
    return TextOf(which).data();
}

EMSCRIPTEN_KEEPALIVE std::size_t TovrikTextSize(int which)
{
    return TextOf(which).size();
}
}
