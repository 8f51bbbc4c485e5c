// The page's way into the program: one map in memory is run whole, and its console text, stats
// text, the run's data (whether it listed the map or why it stopped, the level, the listing and
// the plan) and the tiles of its main plane come out; or a map of a level pack is read for its
// data, and its JSON and CSV lines come out. Memory that runs out is caught at one place for each
// way in, and a call that could not be done leaves its reason code for the page.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/listing_report.h"
#include "app/program_flow.h"
#include "app/stop_line.h"
#include "map/damage.h"
#include "map/large_array.h"
#include "map/map_reading.h"
#include "stats/error_code.h"
#include "stats/findings.h"
#include "stats/json_writer.h"
#include "stats/listing.h"
#include "stats/map_data.h"
#include "stats/sections.h"
#include "web/plan_data.h"

namespace {

// Text written by the run, kept in one string; its position is the count of bytes written.
class TextSink : public std::streambuf {
public:
    std::string text;

    // The line ends of the text before byte `position`.
    std::uint64_t LineEndsBefore(std::streamoff position) const
    {
        const auto end =
            text.begin() +
            static_cast<std::ptrdiff_t>(std::clamp<std::streamoff>(position, 0, std::streamoff(text.size())));
        return static_cast<std::uint64_t>(std::count(text.begin(), end, '\n'));
    }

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
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override
    {
        if (offset == 0 && from == std::ios_base::cur && (which & std::ios_base::out) != 0) {
            return pos_type(off_type(text.size()));
        }
        return pos_type(off_type(-1));
    }
};

// The texts that the page asks for, each by the place of its name in this list; the page learns
// the list from the module (text -1, the names as a JSON array). "run" is the whole run's data as
// one JSON object, "failure" the reason code of the last call that could not be done.
constexpr std::array<std::string_view, 8> textNames = {"console", "json",     "csv", "csvHeader",
                                                       "stats",   "sections", "run", "failure"};
constexpr int TextNames = -1;

consteval int TextNumber(std::string_view name)
{
    for (std::size_t n = 0; n < textNames.size(); ++n) {
        if (textNames[n] == name) {
            return static_cast<int>(n);
        }
    }
    // A name that is not in the list does not compile.
    throw "no such text";
}

// What the last whole run handed back, kept until the next run; the page reads the listing's
// entries, the tile picture and the tiles themselves where they are.
struct PageRun {
    TextSink console;
    TextSink stats;
    Listing listing;
    CMap map;
    PlanData plan;
    // The run's data as the page takes it, in one JSON object.
    std::string json;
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

// Why the last call of a way into the module could not be done, as the data forms' error code;
// empty once it is done. Memory that runs out marks it before std::bad_alloc is thrown, so that a
// module that ends on its way out of such a call leaves the code behind all the same.
std::string_view& EndedFor()
{
    static std::string_view code;
    return code;
}

void MarkMemoryRanOut()
{
    EndedFor() = ErrorCode(StopReason::OutOfMemory);
    throw std::bad_alloc();
}

// The start of every call of a way into the module.
void BeginCall()
{
    std::set_new_handler(MarkMemoryRanOut);
    EndedFor() = {};
}

// The megaphones of the queue that the page gives a row each; it is told how many there are.
constexpr std::size_t MegaphonesShown = 100;

// The title, date, tile set, the first MegaphonesShown of the queue and the findings of `map`,
// read by a run that ended as `outcome`, as the JSON line gives them; a map that was not listed
// has no findings.
void AppendLevel(std::string& out, const CMap& map, const Listing& listing, const Outcome& outcome)
{
    MapData data;
    TakeWhatWasRead(map, data);
    if (!outcome.Stops()) {
        const MegaphoneQueue& queue = listing.level.megaphones;
        data.megaphones.assign(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(queue.size(), MegaphonesShown)));
        data.findings = FindFindings(listing, map.mainWidth, map.mainHeight, map.objectCount);
    }
    AppendJsonLevel(out, data);
}

// The run's data for the page: whether it listed the map; the stop line as the console shows it,
// without its blanks, and its reason code, or null for a listed map; the level; how many
// megaphones the queue holds; and the plan, its entries on the console lines where the report
// wrote them.
std::string RunJson(const PageRun& run, const Outcome& outcome, const ListingLines& lines)
{
    std::string out = "{";
    json::AppendKey(out, "listed");
    out += outcome.Stops() ? "false" : "true";
    json::AppendKey(out, "stop");
    if (outcome.Stops()) {
        out += '{';
        json::AppendKey(out, "line");
        AppendJsonString(out, ErrorText(ConsoleStopLine(outcome)));
        json::AppendKey(out, "errorCode");
        AppendJsonString(out, ErrorCode(outcome.reason));
        out += '}';
    } else {
        out += "null";
    }
    json::AppendKey(out, "level");
    AppendLevel(out, run.map, run.listing, outcome);
    json::AppendKey(out, "megaphoneCount");
    out += std::to_string(outcome.Stops() ? 0 : run.listing.level.megaphones.size());
    json::AppendKey(out, "plan");
    AppendPlanJson(out, run.plan, run.map, run.listing, lines, run.console.LineEndsBefore(lines.consoleStart),
                   run.map.logPath);
    out += '}';
    return out;
}

// Samples the main plane of `map` into the thumbnail of `lines`, in the plan's tile colours: by
// the kinds of `terrain` where its table could be read, else by value (its commonest sampled
// value transparent); tiles whose bytes are not there are transparent. A map without a main
// plane, or one of no tiles, has an empty one.
void TakeThumbnail(PackLines& lines, const CMap& map, const TileAttributes& terrain)
{
    lines.thumbnail.clear();
    lines.thumbnailWidth = 0;
    lines.thumbnailHeight = 0;
    const std::int64_t width = map.mainWidth;
    const std::int64_t height = map.mainHeight;
    if (!map.mainPlaneFound || width <= 0 || height <= 0) {
        return;
    }
    const std::int64_t longer = std::max(width, height);
    const std::int64_t side = std::min(longer, ThumbnailSide);
    const std::int64_t across = std::max<std::int64_t>(1, width * side / longer);
    const std::int64_t down = std::max<std::int64_t>(1, height * side / longer);
    std::vector<std::optional<std::uint32_t>> samples;
    samples.reserve(static_cast<std::size_t>(across * down));
    std::vector<std::uint32_t> values;
    values.reserve(samples.capacity());
    for (std::int64_t y = 0; y < down; ++y) {
        for (std::int64_t x = 0; x < across; ++x) {
            samples.push_back(map.TileAt(x * width / across, y * height / down));
            if (samples.back()) {
                values.push_back(*samples.back());
            }
        }
    }
    const std::optional<std::uint32_t> commonest = terrain.readable ? std::nullopt : CommonestValue(values);
    lines.thumbnail.reserve(samples.size());
    TileColours colours(terrain);
    for (const auto& sample : samples) {
        lines.thumbnail.push_back(!sample || sample == commonest ? 0u : colours.Of(*sample));
    }
    lines.thumbnailWidth = static_cast<std::int32_t>(across);
    lines.thumbnailHeight = static_cast<std::int32_t>(down);
}

void AppendLines(PackLines& lines, const MapData& data)
{
    AppendJsonLine(lines.json, data);
    AppendCsvLine(lines.csv, data);
}

// The JSON and CSV lines of the map that `load` opens, named `argument`: the one call of the
// pack's ways into the module, where memory that runs out is caught, and the map gets the lines
// of a map that memory could not hold.
void GatherLines(std::string_view argument, const LoadStep& load)
{
    BeginCall();
    PackLines& lines = LastLines();
    lines = PackLines();
    CMap map;
    MapData data;
    try {
        GatherMapData(map, argument, load, data);
        static const TileAttributes noTable;
        TakeThumbnail(lines, map, data.listing ? data.listing->level.terrain : noTable);
        // The document and its objects are given back before the lines are made.
        map = CMap();
        AppendLines(lines, data);
    } catch (const std::bad_alloc&) {
        // As the data forms give a map that memory could not hold: what was read of it, and the
        // memory line.
        lines = PackLines();
        TakeOutOfMemory(map, data);
        AppendLines(lines, data);
    }
    EndedFor() = {};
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

std::string_view TextOf(int which)
{
    static const std::string names = [] {
        std::string list = "[";
        for (const std::string_view name : textNames) {
            list += list.size() > 1 ? "," : "";
            AppendJsonString(list, name);
        }
        return list + "]";
    }();
    static const std::string csvHeader = [] {
        std::string header;
        AppendCsvHeader(header);
        return header;
    }();
    static const std::string sectionNames = [] {
        std::string list = "[";
        for (const Section& section : listingSections) {
            list += list.size() > 1 ? "," : "";
            AppendJsonString(list, section.name);
        }
        return list + "]";
    }();
    const PageRun* run = LastRun().get();
    switch (which) {
    case TextNames:
        return names;
    case TextNumber("console"):
        return run != nullptr ? std::string_view(run->console.text) : std::string_view();
    case TextNumber("stats"):
        return run != nullptr ? std::string_view(run->stats.text) : std::string_view();
    case TextNumber("run"):
        return run != nullptr ? std::string_view(run->json) : std::string_view();
    case TextNumber("json"):
        return LastLines().json;
    case TextNumber("csv"):
        return LastLines().csv;
    case TextNumber("csvHeader"):
        return csvHeader;
    case TextNumber("sections"):
        return sectionNames;
    case TextNumber("failure"):
        return EndedFor();
    default:
        return {};
    }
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
    BeginCall();
    LargeArray<char> owned = PageDocument(document);
    LastRun().reset();
    try {
        auto run = std::make_unique<PageRun>();
        std::ostream console(&run->console);
        std::ostream stats(&run->stats);
        ListingLines lines;
        // The map stays with the run, so that the page can ask for its tiles where they lie.
        const Outcome outcome =
            RunLoaded(PageLoad(owned, size, fileName), console, stats, {}, &run->listing, &run->map, &lines);
        run->plan = MakePlanData(run->map, run->listing);
        run->json = RunJson(*run, outcome, lines);
        LastRun() = std::move(run);
        EndedFor() = {};
    } catch (const std::bad_alloc&) {
        // Nothing of the run is kept; the page is told why by the failure's code.
        LastRun().reset();
        EndedFor() = ErrorCode(StopReason::OutOfMemory);
    }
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
        return Outcome::FileStop(StopReason::CannotOpen, "The file cannot be opened: ", reason);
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
            ? run->map.TileAt(static_cast<std::int64_t>(column), static_cast<std::int64_t>(row))
            : std::nullopt;
    return value ? static_cast<double>(*value) : std::nan("");
}

// The kind of tile `value` of the last whole run's map, by the kind's number, or -1 when its
// tile-attribute table could not be read.
EMSCRIPTEN_KEEPALIVE int TovrikTileKind(double value)
{
    const PageRun* run = LastRun().get();
    if (run == nullptr || !run->listing.level.terrain.readable || !(value >= 0 && value < 4294967296.0)) {
        return -1;
    }
    return static_cast<int>(run->listing.level.terrain.KindOf(static_cast<std::uint32_t>(value)));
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
