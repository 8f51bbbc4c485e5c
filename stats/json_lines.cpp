// One map as a JSON line, and the level's facts as JSON.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "map/map_text.h"
#include "stats/error_code.h"
#include "stats/json_writer.h"
#include "stats/map_data.h"
#include "stats/note.h"
#include "stats/sections.h"
#include "stats/switch_json.h"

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

// The literal parts of an entry, in the order in which PutEntry writes them.
constexpr char EntryNumber[] = "{\"number\":";
constexpr char EntryItem[] = ",\"item\":";
constexpr char EntryNote[] = ",\"note\":\"";
constexpr YesOrNo EntryHidden = {"\",\"hidden\":true", "\",\"hidden\":false"};
constexpr YesOrNo EntryMegaphone = {",\"megaphone\":true", ",\"megaphone\":false"};
constexpr char EntryColumn[] = ",\"column\":";
constexpr char EntryRow[] = ",\"row\":";
constexpr char EntryEnd[] = "}";

constexpr std::size_t WidestNote = [] {
    std::size_t widest = 0;
    for (const NoteFacts& facts : Notes) {
        widest = std::max(widest, facts.text.size());
    }
    return widest;
}();

// The most bytes that an entry takes but its item's name: every field at its widest.
constexpr std::size_t EntryRoom = Width(EntryNumber) + NumberWidth<decltype(Entry::number)> +
                                  Width(EntryItem) + Width(EntryNote) + WidestNote + EntryHidden.Width() +
                                  EntryMegaphone.Width() + Width(EntryColumn) +
                                  NumberWidth<decltype(Entry::column)> + Width(EntryRow) +
                                  NumberWidth<decltype(Entry::row)> + Width(EntryEnd);

// The most bytes that an entry takes: its texts escaped, the rest as long as it can be.
std::size_t EntryBound(const Entry& entry)
{
    return EntryRoom + StringBound(entry.item);
}

char* PutEntry(char* at, const Entry& entry)
{
    at = Put(at, EntryNumber);
    at = PutNumber(at, entry.number);
    at = Put(at, EntryItem);
    at = PutString(at, entry.item);
    at = Put(at, EntryNote);
    const std::string_view note = NoteText(entry.note);
    std::memcpy(at, note.data(), note.size());
    at += note.size();
    at = Put(at, EntryHidden, FactsOf(entry.note).hidden);
    at = Put(at, EntryMegaphone, FactsOf(entry.note).megaphone);
    at = Put(at, EntryColumn);
    at = PutNumber(at, entry.column);
    at = Put(at, EntryRow);
    at = PutNumber(at, entry.row);
    return Put(at, EntryEnd);
}

void AppendSections(std::string& out, const std::optional<Listing>& listing, const JsonBlocks* blocks)
{
    out.push_back('[');
    if (listing && blocks == nullptr) {
        // Most entries take less than this; room for them all is made once, not doubled again and again.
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

// A place as its finding's kind names it: an entry by its section and number, an object by its
// logic and tile, a switch by its tile and the one it names, and any other place by its tile, the
// ID it concerns, the tile it names, its plane, and where the game shows a message, the pixel it
// names and the message.
void AppendPlace(std::string& out, const FindingPlace& place, FindingData data)
{
    if (data == FindingData::Entries) {
        out.append("{\"section\":");
        AppendJsonString(out, place.section);
        out.append(",\"number\":");
        AppendNumber(out, place.number);
        out.push_back('}');
        return;
    }
    if (data == FindingData::Objects) {
        out.append("{\"logic\":");
        AppendJsonString(out, place.logic);
        out.append(",\"column\":");
    } else {
        out.append("{\"column\":");
    }
    AppendNumber(out, place.column);
    out.append(",\"row\":");
    AppendNumber(out, place.row);
    if (place.id) {
        out.append(",\"id\":");
        AppendNumber(out, *place.id);
    }
    if (place.target) {
        out.append(",\"targetColumn\":");
        AppendNumber(out, (*place.target)[0]);
        out.append(",\"targetRow\":");
        AppendNumber(out, (*place.target)[1]);
    }
    if (place.mainPlane) {
        out.append(*place.mainPlane ? ",\"mainPlane\":true" : ",\"mainPlane\":false");
    }
    if (!place.message.empty()) {
        out.append(",\"x\":");
        AppendNumber(out, place.x);
        out.append(",\"y\":");
        AppendNumber(out, place.y);
        out.append(",\"message\":");
        AppendJsonString(out, place.message);
    }
    out.push_back('}');
}

// A finding's code and severity first, its own data by name, and its sentence last.
void AppendFinding(std::string& out, const Finding& finding)
{
    const FindingRow& row = RowOf(finding.kind);
    out.append("{\"finding\":");
    AppendJsonString(out, row.code);
    out.append(",\"severity\":");
    AppendJsonString(out, SeverityName(row.severity));
    switch (row.data) {
    case FindingData::None:
        break;
    case FindingData::Letters:
        out.append(",\"repeated\":");
        AppendTextArray(out, finding.repeated);
        break;
    case FindingData::Areas:
        out.append(",\"titleArea\":");
        AppendNumber(out, finding.titleArea);
        out.append(",\"tileSetArea\":");
        AppendNumber(out, finding.tileSetArea);
        break;
    default:
        out.append(",\"count\":");
        AppendNumber(out, finding.count);
        out.append(",\"").append(FindingPlacesName(finding.kind)).append("\":");
        AppendArray(out, finding.places, [data = row.data](std::string& into, const FindingPlace& place) {
            AppendPlace(into, place, data);
        });
        break;
    }
    out.append(",\"text\":");
    AppendJsonString(out, finding.text);
    out.push_back('}');
}

// The literal parts of a megaphone, in the order in which PutMegaphone writes them; an item code
// that no section lists has no name, and its item is null.
constexpr char MegaphoneOrder[] = "{\"order\":";
constexpr char MegaphoneItemCode[] = ",\"itemCode\":";
constexpr YesOrNo MegaphoneItem = {",\"item\":", ",\"item\":null"};
constexpr char MegaphoneColumn[] = ",\"column\":";
constexpr char MegaphoneRow[] = ",\"row\":";
constexpr YesOrNo MegaphoneHidden = {",\"hidden\":true}", ",\"hidden\":false}"};

// The most bytes that a megaphone takes but its item's name: every field at its widest.
constexpr std::size_t MegaphoneRoom =
    Width(MegaphoneOrder) + NumberWidth<decltype(QueuedMegaphone::order)> + Width(MegaphoneItemCode) +
    NumberWidth<decltype(QueuedMegaphone::itemCode)> + MegaphoneItem.Width() + Width(MegaphoneColumn) +
    NumberWidth<decltype(QueuedMegaphone::column)> + Width(MegaphoneRow) +
    NumberWidth<decltype(QueuedMegaphone::row)> + MegaphoneHidden.Width();

// The most bytes that a megaphone takes: its item's name escaped, the rest as long as it can be.
std::size_t MegaphoneBound(const QueuedMegaphone& megaphone)
{
    return MegaphoneRoom + StringBound(megaphone.item);
}

char* PutMegaphone(char* at, const QueuedMegaphone& megaphone)
{
    at = Put(at, MegaphoneOrder);
    at = PutNumber(at, megaphone.order);
    at = Put(at, MegaphoneItemCode);
    at = PutNumber(at, megaphone.itemCode);
    at = Put(at, MegaphoneItem, !megaphone.item.empty());
    if (!megaphone.item.empty()) {
        at = PutString(at, megaphone.item);
    }
    at = Put(at, MegaphoneColumn);
    at = PutNumber(at, megaphone.column);
    at = Put(at, MegaphoneRow);
    at = PutNumber(at, megaphone.row);
    return Put(at, MegaphoneHidden, megaphone.hidden);
}

// The queue, a batch of megaphones at a time, as the sections' entries are written.
void AppendMegaphones(std::string& out, const MegaphoneQueue& megaphones, const JsonBlocks* blocks)
{
    out.push_back('[');
    for (std::size_t batch = 0; batch < megaphones.size(); batch += EntryBatch) {
        const std::size_t end = std::min(megaphones.size(), batch + EntryBatch);
        std::size_t bound = 0;
        for (std::size_t next = batch; next < end; ++next) {
            bound += MegaphoneBound(megaphones[next]) + 1;
        }
        AppendWritten(out, bound, [&megaphones, batch, end](char* at) {
            for (std::size_t next = batch; next < end; ++next) {
                if (next != 0) {
                    *at++ = ',';
                }
                at = PutMegaphone(at, megaphones[next]);
            }
            return at;
        });
        if (blocks != nullptr && out.size() >= blocks->size) {
            blocks->hand(out);
        }
    }
    out.push_back(']');
}

} // namespace

void AppendJsonFindings(std::string& out, const std::vector<Finding>& findings)
{
    AppendArray(out, findings, AppendFinding);
}

void AppendJsonMegaphones(std::string& out, const MegaphoneQueue& megaphones)
{
    AppendMegaphones(out, megaphones, nullptr);
}

void AppendJsonLevel(std::string& out, const MapData& data)
{
    out.append("{\"title\":");
    AppendOptionalString(out, data.title);
    out.append(",\"date\":");
    AppendOptionalString(out, data.date);
    out.append(",\"tileSet\":");
    AppendOptionalString(out, data.tileSet);
    out.append(",\"megaphones\":");
    AppendJsonMegaphones(out, data.megaphones);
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
    out.append("{\"schema\":4,\"map\":");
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
    // The queue and the findings are of a listing: a map without one has none to tell.
    static const MegaphoneQueue noMegaphones;
    out.append(",\"megaphones\":");
    AppendMegaphones(out, data.listing ? data.megaphones : noMegaphones, blocks);
    static const SwitchWiring noSwitches;
    out.append(",\"switches\":");
    AppendJsonSwitches(out, data.listing ? data.listing->level.wiring : noSwitches, blocks);
    out.append(",\"findings\":");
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
