// A pack map's row, from the data its lines are made of.
#include "web/module/pack_row.h"

#include "stats/findings.h"
#include "stats/json_writer.h"
#include "stats/listing.h"

// Two tests steer the row: the listing decides "totals" and which findings are used, the error
// decides whether counts are numbers or null. A map with neither error nor listing therefore gets
// null totals but counts of 0.
void AppendPackRowJson(std::string& out, const MapData& data)
{
    // The findings are of a listing: a map without one has none to tell.
    static const std::vector<Finding> none;
    const std::vector<Finding>& findings = data.listing ? data.findings : none;
    // Taken from the error alone, not from the listing; the lambda below captures it by value.
    const bool listed = !data.error.has_value();
    const auto count = [&out, listed](std::size_t value) {
        if (listed) {
            json::AppendNumber(out, value);
        } else {
            out.append("null");
        }
    };
    out += '{';
    json::AppendKey(out, "map");
    AppendJsonString(out, data.map);
    json::AppendKey(out, "author");
    json::AppendOptionalString(out, data.author);
    json::AppendKey(out, "title");
    json::AppendOptionalString(out, data.title);
    json::AppendKey(out, "totals");
    if (data.listing) {
        // One number for each section, empty ones included, so that a place in the array is the
        // section's number.
        out += '[';
        for (std::size_t section = 0; section < SectionCount; ++section) {
            if (section > 0) {
                out += ',';
            }
            json::AppendNumber(out, data.listing->sections[section].size());
        }
        out += ']';
    } else {
        out.append("null");
    }
    json::AppendKey(out, "findings");
    count(findings.size());
    std::string text;
    // The line break goes before each text but the first: two findings "a" and "b" give "a\nb",
    // with none at the end. With an error the loop does not run.
    for (std::size_t at = 0; listed && at < findings.size(); ++at) {
        text.append(at > 0 ? "\n" : "").append(findings[at].text);
    }
    json::AppendKey(out, "findingsText");
    AppendJsonString(out, text);
    json::AppendKey(out, "errors");
    count(PlacesOf(findings, Severity::Error));
    json::AppendKey(out, "warnings");
    count(PlacesOf(findings, Severity::Warning));
    json::AppendKey(out, "error");
    json::AppendOptionalString(out, data.error);
    out += '}';
}
