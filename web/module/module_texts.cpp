// The texts the page asks the module for, and the facts the module and the page share.
#include "web/module/module_texts.h"

#include <string>

#include "stats/error_code.h"
#include "stats/finding_kind.h"
#include "stats/json_writer.h"
#include "stats/map_data.h"
#include "stats/note.h"
#include "stats/sections.h"
#include "web/module/plan_machinery.h"
#include "web/module/thumbnail.h"

namespace {

consteval int TextNumber(std::string_view name)
{
    for (std::size_t n = 0; n < pageTexts.size(); ++n) {
        if (pageTexts[n] == name) {
            return static_cast<int>(n);
        }
    }
    // A name that is not in the list does not compile.
    throw "no such text";
}

// The names of `names` as a JSON array of strings.
template <typename Names, typename NameOf> std::string NameArray(const Names& names, NameOf nameOf)
{
    std::string list = "[";
    for (const auto& name : names) {
        list += list.size() > 1 ? "," : "";
        AppendJsonString(list, nameOf(name));
    }
    return list + "]";
}

// The notes by their numbers, as Note numbers them, each with what it means.
void AppendNotes(std::string& out)
{
    out += '[';
    for (const NoteFacts& note : Notes) {
        out += out.back() == '[' ? "{" : ",{";
        json::AppendKey(out, "text");
        AppendJsonString(out, note.text);
        json::AppendKey(out, "hidden");
        out += note.hidden ? "true" : "false";
        json::AppendKey(out, "megaphone");
        out += note.megaphone ? "true" : "false";
        out += '}';
    }
    out += ']';
}

// Each finding's code with the field that holds its places.
void AppendFindingPlaces(std::string& out)
{
    out += '{';
    for (std::size_t kind = 0; kind < FindingKindCount; ++kind) {
        json::AppendKey(out, FindingCode(static_cast<FindingKind>(kind)));
        AppendJsonString(out, FindingPlacesName(static_cast<FindingKind>(kind)));
    }
    out += '}';
}

// What the module and the page both know: each note's meaning, by its number; the data forms'
// error codes, by the number of the reason, with the names of the reasons the page itself tells
// apart; the thumbnails' side; the layouts of the machinery's flat arrays; and the field that
// holds each finding's places.
std::string FactsJson()
{
    std::string out = "{";
    json::AppendKey(out, "notes");
    AppendNotes(out);
    json::AppendKey(out, "errorCodes");
    out += '[';
    for (int reason = 0; reason <= static_cast<int>(StopReason::NoObjects); ++reason) {
        out += reason > 0 ? "," : "";
        AppendJsonString(out, ErrorCode(static_cast<StopReason>(reason)));
    }
    out += ']';
    json::AppendKey(out, "reasons");
    out += '{';
    for (const auto& [name, reason] :
         {std::pair<std::string_view, StopReason>{"cannotRead", StopReason::CannotRead},
          {"outOfMemory", StopReason::OutOfMemory}}) {
        json::AppendKey(out, name);
        AppendJsonString(out, ErrorCode(reason));
    }
    out += '}';
    json::AppendKey(out, "thumbnailSide");
    json::AppendNumber(out, ThumbnailSide);
    json::AppendKey(out, "machineryLayout");
    AppendMachineryLayoutJson(out);
    json::AppendKey(out, "findingPlaces");
    AppendFindingPlaces(out);
    out += '}';
    return out;
}

} // namespace

FixedTexts MakeFixedTexts()
{
    FixedTexts fixed;
    fixed.textList = NameArray(pageTexts, [](std::string_view name) { return name; });
    AppendCsvHeader(fixed.csvHeader);
    fixed.sectionNames = NameArray(listingSections, [](const Section& section) { return section.name; });
    fixed.facts = FactsJson();
    return fixed;
}

std::string_view TextOf(const Session& session, int which)
{
    const PageRun* run = session.run.get();
    switch (which) {
    case TextNamesNumber:
        return session.fixed.textList;
    case TextNumber("console"):
        return run != nullptr ? std::string_view(run->console.text) : std::string_view();
    case TextNumber("stats"):
        return run != nullptr ? std::string_view(run->stats.text) : std::string_view();
    case TextNumber("run"):
        return run != nullptr ? std::string_view(run->json) : std::string_view();
    case TextNumber("json"):
        return session.lines.json;
    case TextNumber("csv"):
        return session.lines.csv;
    case TextNumber("thumbnail"):
        return session.lines.thumbnailJson;
    case TextNumber("row"):
        return session.lines.rowJson;
    case TextNumber("csvHeader"):
        return session.fixed.csvHeader;
    case TextNumber("sections"):
        return session.fixed.sectionNames;
    case TextNumber("facts"):
        return session.fixed.facts;
    default:
        return {};
    }
}
