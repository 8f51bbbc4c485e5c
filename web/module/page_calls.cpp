// The page's calls into the module: a whole run, and a pack map's lines.
#include "web/module/page_calls.h"

#include <new>
#include <ostream>
#include <utility>

#include "app/program_flow.h"
#include "map/damage.h"
#include "map/map_reading.h"
#include "stats/map_data.h"
#include "web/module/pack_row.h"
#include "web/module/run_json.h"

namespace {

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

void AppendLines(PackLines& lines, const MapData& data)
{
    AppendJsonLine(lines.json, data);
    AppendCsvLine(lines.csv, data);
    AppendPackRowJson(lines.rowJson, data);
}

// The JSON and CSV lines and the thumbnail of the map that `load` opens, named `argument`: where
// memory runs out, the lines of a map that memory could not hold.
StopReason GatherLines(Session& session, std::string_view argument, const LoadStep& load)
{
    PackLines& lines = session.lines;
    lines = PackLines();
    CMap map;
    MapData data;
    try {
        GatherMapData(map, argument, load, data);
        static const TileAttributes noTable;
        lines.thumbnail = ThumbnailOf(map, data.listing ? data.listing->level.terrain : noTable);
        // The document and its objects are given back before the lines are made.
        map = CMap();
        AppendLines(lines, data);
    } catch (const std::bad_alloc&) {
        lines = PackLines();
        TakeOutOfMemory(map, data);
        AppendLines(lines, data);
    }
    AppendThumbnailJson(lines.thumbnailJson, lines.thumbnail);
    return StopReason::None;
}

} // namespace

StopReason RunWhole(Session& session, LargeArray<char> document, double size, const char* fileName)
{
    session.run.reset();
    try {
        auto run = std::make_unique<PageRun>();
        std::ostream console(&run->console);
        std::ostream stats(&run->stats);
        ListingLines lines;
        // The map stays with the run, so that the page can ask for its tiles where they lie.
        const Outcome outcome = RunLoaded(PageLoad(document, size, fileName), console, stats, {},
                                          &run->listing, &run->map, &lines);
        run->plan = MakePlanData(run->map, run->listing);
        run->json = RunJson(*run, outcome, lines);
        session.run = std::move(run);
        return StopReason::None;
    } catch (const std::bad_alloc&) {
        // Nothing of the run is kept.
        session.run.reset();
        return StopReason::OutOfMemory;
    }
}

StopReason GatherPackMap(Session& session, LargeArray<char> document, double size, const char* argument)
{
    // The last whole run's map is not shown any more while a pack is listed; its room is needed.
    session.run.reset();
    return GatherLines(session, argument, PageLoad(document, size, argument));
}

StopReason GatherOutOfMemory(Session& session, const char* argument)
{
    return GatherLines(session, argument, [](CMap&) { return OutOfMemory(); });
}

StopReason GatherUnreadable(Session& session, const char* argument, bool missing)
{
    const char* reason = missing ? "No such file or directory" : "it could not be read any more.";
    return GatherLines(session, argument, [argument, reason](CMap& map) {
        map.LoadFrom(argument, std::string_view());
        return Outcome::FileStop(StopReason::CannotOpen, "The file cannot be opened: ", reason);
    });
}
