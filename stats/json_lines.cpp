#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "map/map_text.h"
#include "stats/error_code.h"
#include "stats/json_writer.h"
#include "stats/map_data.h"
#include "stats/sections.h"

using namespace json;

namespace {

// How many entries are written between two checks of the room left and of the block size.
constexpr std::size_t EntryBatch = 256;

void AppendMainPlane(std::string& out, const std::optional<MainPlaneData>& plane)
{
    if (!plane) {
        out.append("null");
        return;
    }
    out.append("{\"name\":");
    AppendJsonString(out, plane->name);
    out.append(",\"width\":");
    AppendNumber(out, plane->width);
    out.append(",\"height\":");
    AppendNumber(out, plane->height);
    out.append(",\"objects\":");
    AppendNumber(out, plane->objects);
    out.push_back('}');
}

// The most bytes that an entry takes: its texts escaped, the rest as long as it can be.
std::size_t EntryBound(const Entry& entry)
{
    return 140 + StringBound(entry.item);
}

bool IsHidden(Note note)
{
    return note == Note::Hidden || note == Note::HiddenMegaphone;
}

bool IsMegaphone(Note note)
{
    return note == Note::Megaphone || note == Note::HiddenMegaphone;
}

char* PutEntry(char* at, const Entry& entry)
{
    at = Put(at, "{\"number\":");
    at = PutNumber(at, entry.number);
    at = Put(at, ",\"item\":");
    at = PutString(at, entry.item);
    at = Put(at, ",\"note\":\"");
    const std::string_view note = NoteText(entry.note);
    std::memcpy(at, note.data(), note.size());
    at += note.size();
    at = IsHidden(entry.note) ? Put(at, "\",\"hidden\":true") : Put(at, "\",\"hidden\":false");
    at = IsMegaphone(entry.note) ? Put(at, ",\"megaphone\":true") : Put(at, ",\"megaphone\":false");
    at = Put(at, ",\"column\":");
    at = PutNumber(at, entry.column);
    at = Put(at, ",\"row\":");
    at = PutNumber(at, entry.row);
    return Put(at, "}");
}

void AppendSections(std::string& out, const std::optional<Listing>& listing, const JsonBlocks* blocks)
{
    out.push_back('[');
    if (listing && blocks == nullptr) {
        // Most entries take less than this; room for them all is made once, not doubled again
        // and again.
        constexpr std::size_t TypicalEntry = 104;
        std::size_t entries = 0;
        for (const Entries& section : listing->sections) {
            entries += section.size();
        }
        out.reserve(out.size() + 1024 + TypicalEntry * entries);
    }
    if (listing) {
        for (std::size_t section = 0; section < SectionCount; ++section) {
            const Entries& entries = listing->sections[section];
            out.append(section == 0 ? "{\"section\":" : ",{\"section\":");
            AppendJsonString(out, listingSections[section].name);
            out.append(",\"total\":");
            AppendNumber(out, entries.size());
            out.append(",\"entries\":[");
            // Room is made for a batch of entries at a time, so that each is written without a
            // check and the room left over stays small.
            for (std::size_t batch = 0; batch < entries.size(); batch += EntryBatch) {
                const std::size_t end = std::min(entries.size(), batch + EntryBatch);
                std::size_t bound = 0;
                for (std::size_t next = batch; next < end; ++next) {
                    bound += EntryBound(entries[next]) + 1;
                }
                AppendWritten(out, bound, [&entries, batch, end](char* at) {
                    for (std::size_t next = batch; next < end; ++next) {
                        if (next != 0) {
                            *at++ = ',';
                        }
                        at = PutEntry(at, entries[next]);
                    }
                    return at;
                });
                if (blocks != nullptr && out.size() >= blocks->size) {
                    blocks->hand(out);
                }
            }
            out.append("]}");
        }
    }
    out.push_back(']');
}

// A finding's code first, its own data by name, and its sentence last.
void AppendFinding(std::string& out, const Finding& finding)
{
    out.append("{\"finding\":");
    AppendJsonString(out, FindingCode(finding.kind));
    switch (finding.kind) {
    case FindingKind::WarpLetters:
        out.append(",\"missing\":");
        AppendTextArray(out, finding.missing);
        out.append(",\"repeated\":");
        AppendTextArray(out, finding.repeated);
        break;
    case FindingKind::OffPlane:
        out.append(",\"count\":");
        AppendNumber(out, finding.count);
        out.append(",\"entries\":[");
        for (std::size_t at = 0; at < finding.entries.size(); ++at) {
            out.append(at > 0 ? ",{\"section\":" : "{\"section\":");
            AppendJsonString(out, finding.entries[at].section);
            out.append(",\"number\":");
            AppendNumber(out, finding.entries[at].number);
            out.push_back('}');
        }
        out.push_back(']');
        break;
    case FindingKind::NoItems:
        break;
    }
    out.append(",\"text\":");
    AppendJsonString(out, finding.text);
    out.push_back('}');
}

} // namespace

void AppendJsonFindings(std::string& out, const std::vector<Finding>& findings)
{
    AppendArray(out, findings, AppendFinding);
}

void AppendJsonLevel(std::string& out, const MapData& data)
{
    out.append("{\"title\":");
    AppendOptionalString(out, data.title);
    out.append(",\"date\":");
    AppendOptionalString(out, data.date);
    out.append(",\"tileSet\":");
    AppendOptionalString(out, data.tileSet);
    out.append(",\"findings\":");
    AppendJsonFindings(out, data.findings);
    out.push_back('}');
}

void AppendJsonLine(std::string& out, const MapData& data)
{
    AppendJsonLine(out, data, nullptr);
}

void AppendJsonLine(std::string& out, const MapData& data, const JsonBlocks* blocks)
{
    out.append("{\"schema\":2,\"map\":");
    AppendJsonString(out, data.map);
    out.append(",\"name\":");
    AppendOptionalString(out, data.name);
    out.append(",\"title\":");
    AppendOptionalString(out, data.title);
    out.append(",\"date\":");
    AppendOptionalString(out, data.date);
    out.append(",\"tileSet\":");
    AppendOptionalString(out, data.tileSet);
    out.append(",\"size\":");
    AppendOptionalNumber(out, data.size);
    out.append(",\"compressed\":");
    out.append(!data.compressed ? "null" : *data.compressed ? "true" : "false");
    out.append(",\"author\":");
    AppendOptionalString(out, data.author);
    out.append(",\"planes\":");
    AppendOptionalNumber(out, data.planes);
    out.append(",\"mainPlane\":");
    AppendMainPlane(out, data.mainPlane);
    out.append(",\"sections\":");
    AppendSections(out, data.listing, blocks);
    out.append(",\"findings\":");
    // Findings are of a listing: a map without one has none to tell.
    static const std::vector<Finding> none;
    AppendJsonFindings(out, data.listing ? data.findings : none);
    out.append(",\"errorCode\":");
    if (const std::string_view code = ErrorCode(data.reason); !code.empty()) {
        AppendJsonString(out, code);
    } else {
        out.append("null");
    }
    out.append(",\"error\":");
    AppendOptionalString(out, data.error);
    out.append("}\n");
}
