// libFuzzer target over one whole run, from loading to the last listing, on a document handed
// over in memory as the browser edition hands it over, and over the data forms of the same
// document (the tile-attribute table after its objects included): its JSON line, whole and in
// blocks, and its CSV line, each held to a bound worked out from the data before it is written
// and read back; and over what the browser edition's pack table shows of it, its row and its
// thumbnail, the row read back against those lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/check_form.h"
#include "app/program_flow.h"
#include "fuzz_input.h"
#include "map/cmap.h"
#include "map/large_array.h"
#include "map/map_text.h"
#include "stats/map_data.h"
#include "web/module/pack_row.h"
#include "web/module/thumbnail.h"

namespace {

// Ends the run as a finding of the fuzzer when `holds` is false.
void Require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// The texts of the data that either form writes.
std::size_t TextBytes(const MapData& data)
{
    std::size_t bytes = data.map.size();
    for (const std::optional<std::string>* text :
         {&data.name, &data.title, &data.date, &data.tileSet, &data.author, &data.error}) {
        bytes += text->value_or("").size();
    }
    return bytes + (data.mainPlane ? data.mainPlane->name.size() : 0);
}

std::size_t EntryCount(const MapData& data)
{
    std::size_t entries = 0;
    if (data.listing) {
        for (const Entries& section : data.listing->sections) {
            entries += section.size();
        }
    }
    return entries;
}

// The most bytes that the JSON line can take: each text escaped at six bytes a byte, each entry
// and finding at its longest.
std::size_t JsonBound(const MapData& data)
{
    std::size_t bound = 1024 + 6 * TextBytes(data) + 200 * EntryCount(data);
    if (data.listing) {
        for (const Entries& section : data.listing->sections) {
            for (const Entry& entry : section) {
                bound += 6 * entry.item.size();
            }
        }
    }
    if (data.listing) {
        const SwitchWiring& wiring = data.listing->level.wiring;
        bound += 200 * wiring.switches.size();
        for (const WiredSwitch& wired : wiring.switches) {
            const std::size_t triggers = wiring.TriggersOf(wiring.switchIds.GroupOf(wired.id)).size();
            bound += 64 * triggers;
        }
    }
    for (const QueuedMegaphone& megaphone : data.megaphones) {
        bound += 160 + 6 * megaphone.item.size();
    }
    for (const Finding& finding : data.findings) {
        bound += 256 + 6 * finding.text.size() + 16 * finding.repeated.size();
        for (const FindingPlace& place : finding.places) {
            bound += 200 + 6 * (place.message.size() + place.logic.size() + place.section.size());
        }
    }
    return bound;
}

// The most bytes that the CSV line can take: each text quoted, guarded and its quotes doubled.
std::size_t CsvBound(const MapData& data)
{
    return 256 + 2 * TextBytes(data);
}

// The number of fields of one CSV line, counted outside its quotes.
std::size_t CsvFields(const std::string& line)
{
    std::size_t fields = 1;
    bool quoted = false;
    for (const char c : line) {
        quoted = c == '"' ? !quoted : quoted;
        fields += !quoted && c == ',' ? 1 : 0;
    }
    return fields;
}

void CheckDataForms(const std::string& document, const ReaderSizes& sizes, std::size_t blockSize)
{
    CMap map;
    map.sizes = sizes;
    const MapData data = GatherMapData(
        map, "Fuzz.WWD", [&document](CMap& into) { return into.LoadFrom("Fuzz.WWD", document); });
    static const TileAttributes noTable;
    const Thumbnail thumbnail = ThumbnailOf(map, data.listing ? data.listing->level.terrain : noTable);
    Require(thumbnail.across >= 0 && thumbnail.down >= 0 && thumbnail.across <= ThumbnailSide &&
            thumbnail.down <= ThumbnailSide &&
            thumbnail.pixels.size() == static_cast<std::size_t>(thumbnail.across) * thumbnail.down);
    map = CMap();

    const std::size_t jsonBound = JsonBound(data);
    std::string json;
    AppendJsonLine(json, data);
    Require(json.size() <= jsonBound && !json.empty() && json.back() == '\n' &&
            json.find('\n') == json.size() - 1);
    const auto object = nlohmann::ordered_json::parse(json);
    Require(object["schema"] == 4 && object["sections"].size() == (data.listing ? SectionCount : 0) &&
            object["megaphones"].size() == (data.listing ? data.megaphones.size() : 0) &&
            object["switches"].size() == (data.listing ? data.listing->level.wiring.switches.size() : 0) &&
            object["findings"].size() == (data.listing ? data.findings.size() : 0) &&
            object["errorCode"].is_null() == !data.error);
    // The table is read on every input that is listed, and read whole or not at all.
    if (data.listing) {
        const TileAttributes& terrain = data.listing->level.terrain;
        Require(terrain.readable ? terrain.kinds.size() ==
                                       std::min<std::size_t>(terrain.count, TileAttributes::NamedRecords)
                                 : terrain.kinds.empty() && terrain.count == 0);
    }

    std::string pieces;
    std::string rest;
    const JsonBlocks blocks{blockSize, [&pieces](std::string& text) {
                                pieces += text;
                                text.clear();
                            }};
    AppendJsonLine(rest, data, &blocks);
    Require(pieces + rest == json);

    std::string csv;
    AppendCsvLine(csv, data);
    Require(csv.size() <= CsvBound(data) && csv.size() >= 2 && csv.compare(csv.size() - 2, 2, "\r\n") == 0 &&
            CsvFields(csv) == 16);

    // The pack table's row tells what the JSON line and the CSV line tell.
    std::string rowText;
    AppendPackRowJson(rowText, data);
    const auto row = nlohmann::ordered_json::parse(rowText);
    const bool listed = object["error"].is_null();
    Require(row["map"] == object["map"] && row["author"] == object["author"] &&
            row["title"] == object["title"] && row["error"] == object["error"]);
    Require(row["totals"].is_null() == object["sections"].empty());
    for (std::size_t section = 0; section < object["sections"].size(); ++section) {
        Require(row["totals"][section] == object["sections"][section]["total"]);
    }
    std::string texts;
    for (std::size_t at = 0; at < object["findings"].size(); ++at) {
        texts += (at > 0 ? "\n" : "") + object["findings"][at]["text"].get<std::string>();
    }
    Require(listed ? row["findings"] == object["findings"].size() && row["findingsText"] == texts
                   : row["findings"].is_null() && row["findingsText"] == "" && row["errors"].is_null() &&
                         row["warnings"].is_null());
    if (listed) {
        const std::size_t warningsAt = csv.find_last_of(',');
        const std::size_t errorsAt = csv.find_last_of(',', warningsAt - 1);
        Require(std::to_string(row["errors"].get<std::size_t>()) ==
                    csv.substr(errorsAt + 1, warningsAt - errorsAt - 1) &&
                std::to_string(row["warnings"].get<std::size_t>()) ==
                    csv.substr(warningsAt + 1, csv.size() - 2 - warningsAt - 1));
    }

    // The check's lines: one a place, each safe to show, the last its counts.
    std::string check;
    AppendCheckLines(check, data);
    Require(!check.empty() && check.back() == '\n' && check.find("Fuzz.WWD: ") == 0);
    for (std::size_t at = 0; at < check.size(); ++at) {
        Require(UnsafeAt(check, at).length == 0 || check[at] == '\n');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::ostream discard(nullptr);
    const std::string document = DocumentFromFuzzInput(data, size);
    const ReaderSizes sizes = ReaderSizesFromFuzzInput(data, size);
    // The document in a buffer of its own, of exactly its size, so that a read past it is seen.
    auto owned = MakeLargeArrayForOverwrite<char>(document.size());
    if (!document.empty()) {
        std::memcpy(owned.get(), document.data(), document.size());
    }
    RunLoaded([&owned, bytes = document.size()](
                  CMap& map) { return map.LoadFrom("Fuzz.WWD", std::move(owned), bytes); },
              discard, discard, sizes);
    CheckDataForms(document, sizes, 1 + size % 4096);
    return 0;
}
