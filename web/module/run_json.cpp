// The data of a whole run as the one JSON object the page takes.
#include "web/module/run_json.h"

#include <algorithm>
#include <cstddef>

#include "app/stop_line.h"
#include "stats/error_code.h"
#include "stats/json_writer.h"
#include "stats/map_data.h"

namespace {

// The megaphones of the queue that the page gives a row each; it is told how many there are.
constexpr std::size_t MegaphonesShown = 100;

// The level of `map` as the data forms gather it from a run that ended as `outcome`: its title,
// date, tile set, the first MegaphonesShown of the queue and the findings; then, beside it as
// "checkCounts", the places of its findings of each severity, errors first, as the check counts
// them.
void AppendLevel(std::string& out, const CMap& map, Listing& listing, const Outcome& outcome)
{
    MapData data;
    TakeReadData(map, listing, outcome, data);
    if (!outcome.Stops()) {
        const MegaphoneQueue& queue = listing.level.megaphones;
        data.megaphones.assign(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(queue.size(), MegaphonesShown)));
    }
    AppendJsonLevel(out, data);
    json::AppendKey(out, "checkCounts");
    out += '[';
    for (const Severity severity : {Severity::Error, Severity::Warning, Severity::Note}) {
        out += severity == Severity::Error ? "" : ",";
        json::AppendNumber(out, PlacesOf(data.findings, severity));
    }
    out += ']';
}

// The stop line as the console shows it, without its blanks, and its reason code; null for a run
// that did not stop.
void AppendStop(std::string& out, const Outcome& outcome)
{
    if (!outcome.Stops()) {
        out += "null";
        return;
    }
    out += '{';
    json::AppendKey(out, "line");
    AppendJsonString(out, ErrorText(ConsoleStopLine(outcome)));
    json::AppendKey(out, "errorCode");
    AppendJsonString(out, ErrorCode(outcome.reason));
    out += '}';
}

} // namespace

std::string RunJson(PageRun& run, const Outcome& outcome, const ListingLines& lines)
{
    std::string out = "{";
    json::AppendKey(out, "listed");
    out += outcome.Stops() ? "false" : "true";
    json::AppendKey(out, "stop");
    AppendStop(out, outcome);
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
