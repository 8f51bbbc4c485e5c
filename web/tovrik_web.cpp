// The page's way into the program: one map in memory is run whole, and its console text, stats
// text, listing, the plan's data and the tiles of its main plane come out; or a map of a level
// pack is read for its data, and its JSON and CSV lines come out.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_flow.h"
#include "map/damage.h"
#include "map/large_array.h"
#include "map/map_reading.h"
#include "map/the_map.h"
#include "stats/findings.h"
#include "stats/listing.h"
#include "stats/map_data.h"
#include "stats/sections.h"
#include "web/plan_data.h"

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
// entries, the tile picture and the tiles themselves where they are.
struct PageRun {
    TextSink console;
    TextSink stats;
    Listing listing;
    CMap map;
    PlanData plan;
    // The map's title, date, tile set and findings, as the JSON line gives them.
    std::string level;
};

// The lines of the last map of a pack, and its thumbnail: the colours of the main plane's tiles
// sampled to at most ThumbnailSide on the longer side, row after row, as RGBA bytes.
struct PackLines {
    std::string json;
    std::string csv;
    std::vector<std::uint32_t> thumbnail;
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

// Samples the main plane of the map just read into the thumbnail of `lines`, in the plan's tile
// colours (its commonest sampled value, and tiles whose bytes are not there, transparent); a map
// without a main plane, or one of no tiles, has an empty one.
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
    std::vector<std::optional<std::uint32_t>> samples;
    samples.reserve(static_cast<std::size_t>(across * down));
    for (std::int64_t y = 0; y < down; ++y) {
        for (std::int64_t x = 0; x < across; ++x) {
            samples.push_back(MainTileAt(theMap, x * width / across, y * height / down));
        }
    }
    std::vector<std::uint32_t> values;
    for (const auto& sample : samples) {
        if (sample) {
            values.push_back(*sample);
        }
    }
    std::sort(values.begin(), values.end());
    std::optional<std::uint32_t> commonest;
    std::size_t most = 0;
    for (std::size_t i = 0, j = 0; i < values.size(); i = j) {
        while (j < values.size() && values[j] == values[i]) {
            ++j;
        }
        if (j - i > most) {
            most = j - i;
            commonest = values[i];
        }
    }
    lines.thumbnail.reserve(samples.size());
    for (const auto& sample : samples) {
        lines.thumbnail.push_back(!sample || sample == commonest ? 0u : TileColour(*sample));
    }
    lines.thumbnailWidth = static_cast<std::int32_t>(across);
    lines.thumbnailHeight = static_cast<std::int32_t>(down);
}

// The JSON and CSV lines of the map that `load` opens, named `argument`.
void GatherLines(std::string_view argument, const LoadStep& load)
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
        return run != nullptr ? run->plan.json : none;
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
    const bool listed =
        !RunLoaded(PageLoad(owned, size, fileName), console, stats, {}, &run->listing).Stops();
    run->level = LevelOf(run->listing, listed);
    // The map stays with the run, so that the page can ask for its tiles where they lie.
    run->map = std::move(theMap);
    theMap = CMap();
    const std::string& text = run->console.text;
    run->plan =
        MakePlanData(run->map, run->listing,
                     static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), run->map.logPath);
    LastRun() = std::move(run);
}

// Reads the document of `size` bytes at `document` for the pack's lines, as the file at the path
// `argument` (UTF-8) within the pack's folder; `document` is taken over as TovrikRun takes it.
EMSCRIPTEN_KEEPALIVE void TovrikGather(char* document, double size, const char* argument)
{
    // The last whole run's map is not shown any more while a pack is listed; its room is needed.
    LastRun().reset();
    LargeArray<char> owned = PageDocument(document);
    GatherLines(argument, PageLoad(owned, size, argument));
}

// The pack's lines of the map named `argument` that memory could not hold: its file did not fit,
// or its run ended the module.
EMSCRIPTEN_KEEPALIVE void TovrikGatherFailed(const char* argument)
{
    GatherLines(argument, [](CMap&) { return OutOfMemory(); });
}

// The pack's lines of the map named `argument` whose file could no longer be read, for `reason`
// (UTF-8), as the command line gives a file that cannot be opened: the map is named by its path,
// and nothing of it is known.
EMSCRIPTEN_KEEPALIVE void TovrikGatherUnreadable(const char* argument, const char* reason)
{
    GatherLines(argument, [argument, reason](CMap& map) {
        map.LoadFrom(argument, std::string_view());
        return Outcome::Stop(StopReason::CannotOpen, std::string("The file cannot be opened: ") + reason);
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

// The value of tile (column, row) of the last whole run's main plane, or NaN where there is none.
EMSCRIPTEN_KEEPALIVE double TovrikTileAt(double column, double row)
{
    const PageRun* run = LastRun().get();
    const auto value =
        run != nullptr && column >= 0 && row >= 0 && column < 2147483648.0 && row < 2147483648.0
            ? MainTileAt(run->map, static_cast<std::int64_t>(column), static_cast<std::int64_t>(row))
            : std::nullopt;
    return value ? static_cast<double>(*value) : std::nan("");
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
