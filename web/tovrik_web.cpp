// The page's way into the program: one map in memory is run whole, and its console text, stats
// text, listing and a short description of the plan come out; or a map of a level pack is read
// for its data, and its JSON and CSV lines come out.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_flow.h"
#include "map/global.h"
#include "map/map_reading.h"
#include "stats/findings.h"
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
enum class Text : int { Console, Stats, Plan, Json, Csv, CsvHeader, Sections, Level };

// What the last whole run handed back, kept until the next run; the page reads the listing's
// entries where they are.
struct PageRun {
    TextSink console;
    TextSink stats;
    Listing listing;
    std::string plan;
    // The map's title, date, tile set and findings, as the JSON line gives them.
    std::string level;
};

// The lines of the last map of a pack, and its thumbnail: the main plane's tiles sampled to at
// most ThumbnailSide on the longer side, row after row.
struct PackLines {
    std::string json;
    std::string csv;
    std::vector<std::int32_t> thumbnail;
    std::int32_t thumbnailWidth = 0;
    std::int32_t thumbnailHeight = 0;
};

constexpr std::int64_t ThumbnailSide = 64;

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

// The title, date, tile set and findings of the map that the last run read, as the JSON line gives
// them; a map that was not listed has no findings.
std::string LevelOf(const Listing& listing, bool listed)
{
    MapData data;
    TakeWhatWasRead(theMap, data);
    if (listed) {
        data.findings = FindFindings(listing, theMap.mainWidth, theMap.mainHeight, theMap.objectCount);
    }
    std::string level;
    AppendJsonLevel(level, data);
    return level;
}

// Samples the main plane of the map just read into the thumbnail of `lines`; a map without a
// main plane, or one of no tiles, has an empty one.
void TakeThumbnail(PackLines& lines)
{
    lines.thumbnail.clear();
    lines.thumbnailWidth = 0;
    lines.thumbnailHeight = 0;
    const std::int64_t width = theMap.mainWidth;
    const std::int64_t height = theMap.mainHeight;
    if (!theMap.mainPlaneFound || width <= 0 || height <= 0) {
        return;
    }
    const std::int64_t longer = std::max(width, height);
    const std::int64_t side = std::min(longer, ThumbnailSide);
    const std::int64_t across = std::max<std::int64_t>(1, width * side / longer);
    const std::int64_t down = std::max<std::int64_t>(1, height * side / longer);
    lines.thumbnail.reserve(static_cast<std::size_t>(across * down));
    for (std::int64_t y = 0; y < down; ++y) {
        for (std::int64_t x = 0; x < across; ++x) {
            lines.thumbnail.push_back(theMap.TileAt(static_cast<std::int32_t>(x * width / across),
                                                    static_cast<std::int32_t>(y * height / down)));
        }
    }
    lines.thumbnailWidth = static_cast<std::int32_t>(across);
    lines.thumbnailHeight = static_cast<std::int32_t>(down);
}

// The JSON and CSV lines of the map that `load` opens, named `argument`.
void GatherLines(std::string_view argument, const std::function<Outcome()>& load)
{
    PackLines& lines = LastLines();
    lines.json.clear();
    lines.csv.clear();
    lines.thumbnail.clear();
    lines.thumbnailWidth = 0;
    lines.thumbnailHeight = 0;
    theMap = CMap();
    try {
        const MapData data = GatherMapData(theMap, argument, load);
        AppendJsonLine(lines.json, data);
        AppendCsvLine(lines.csv, data);
        TakeThumbnail(lines);
    } catch (const std::bad_alloc&) {
        lines.json.clear();
        lines.csv.clear();
        theMap = CMap();
        MapData data = GatherMapData(theMap, argument,
                                     [] { return Outcome::Stop(StopReason::OutOfMemory, OutOfMemoryLine); });
        AppendJsonLine(lines.json, data);
        AppendCsvLine(lines.csv, data);
    }
    // The document and its objects are not needed any more; the next map may need the room.
    theMap = CMap();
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
    case Text::Level:
        return run != nullptr ? run->level : none;
    }
    return none;
}

} // namespace

extern "C" {

// Runs the document of `size` bytes at `document` as the file named `fileName` (UTF-8).
EMSCRIPTEN_KEEPALIVE void TovrikRun(const char* document, std::size_t size, const char* fileName)
{
    LastRun().reset();
    auto run = std::make_unique<PageRun>();
    std::ostream console(&run->console);
    std::ostream stats(&run->stats);
    // An entry numbered 0, which no listing has, stays only when the run does not list its map.
    run->listing.sections[SecretsSection].push_back({0, {}, Note::Bare, 0, 0});
    RunDocument(std::string_view(document, size), fileName, console, stats, {}, &run->listing);
    const Entries& secrets = run->listing.sections[SecretsSection];
    const bool listed = secrets.size() != 1 || secrets[0].number != 0;
    if (!listed) {
        run->listing = Listing();
    }
    run->level = LevelOf(run->listing, listed);
    run->plan = PlanOf(*run, theMap.mainWidth, theMap.mainHeight, theMap.logPath);
    theMap = CMap();
    LastRun() = std::move(run);
}

// Reads the document of `size` bytes at `document` for the pack's lines, as the file at the path
// `argument` (UTF-8) within the pack's folder.
EMSCRIPTEN_KEEPALIVE void TovrikGather(const char* document, std::size_t size, const char* argument)
{
    const std::string_view bytes(document, size);
    GatherLines(argument, [argument, bytes] { return theMap.LoadFrom(argument, bytes); });
}

// The pack's lines of the map named `argument` that memory could not hold: its file did not fit,
// or its run ended the module.
EMSCRIPTEN_KEEPALIVE void TovrikGatherFailed(const char* argument)
{
    GatherLines(argument, [] { return Outcome::Stop(StopReason::OutOfMemory, OutOfMemoryLine); });
}

// The pack's lines of the map named `argument` whose file could no longer be read, for `reason`
// (UTF-8), as the command line gives a file that cannot be opened: the map is named by its path,
// and nothing of it is known.
EMSCRIPTEN_KEEPALIVE void TovrikGatherUnreadable(const char* argument, const char* reason)
{
    GatherLines(argument, [argument, reason] {
        theMap.LoadFrom(argument, std::string_view());
        return Outcome::Stop(StopReason::CannotOpen, std::string(" The file cannot be opened: ") + reason);
    });
}

// The last pack map's thumbnail: 0 where its tiles are, 1 its width, 2 its height.
EMSCRIPTEN_KEEPALIVE std::uintptr_t TovrikThumbnail(int which)
{
    const PackLines& lines = LastLines();
    switch (which) {
    case 0:
        return reinterpret_cast<std::uintptr_t>(lines.thumbnail.data());
    case 1:
        return static_cast<std::uintptr_t>(lines.thumbnailWidth);
    case 2:
        return static_cast<std::uintptr_t>(lines.thumbnailHeight);
    default:
        return 0;
    }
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
