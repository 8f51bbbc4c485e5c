#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_reading.h"
#include "map/outcome.h"
#include "stats/findings.h"
#include "stats/level_facts.h"
#include "stats/listing.h"

class CMap;

// The main plane as the data forms tell of it: its name in UTF-8, its size and its object count.
struct MainPlaneData {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t objects = 0;
};

// What the data forms tell of one map. Texts are UTF-8; a value that the reading did not reach
// before it stopped is empty. A map listed to the end has its listing, the Grunt Machine's queue
// (moved here from the listing's level), its findings and no error; any other has an error, the
// reason it stopped, and no listing, queue or findings.
struct MapData {
    std::string map;
    std::optional<std::string> name;
    std::optional<std::string> title;
    std::optional<std::string> date;
    std::optional<std::string> tileSet;
    std::optional<std::uint64_t> size;
    std::optional<bool> compressed;
    std::optional<std::string> author;
    std::optional<std::uint32_t> planes;
    std::optional<MainPlaneData> mainPlane;
    std::optional<Listing> listing;
    MegaphoneQueue megaphones;
    std::vector<Finding> findings;
    StopReason reason = StopReason::None;
    std::optional<std::string> error;
};

// Reads the map that `load` opens into `map` with no console and no stats file, and gathers its
// data into `data`; `argument` is the map as it was named. `map` is fresh, as CMap() makes it, and
// so is `data`. Memory that runs out throws std::bad_alloc, for the form to catch once and give
// the map TakeOutOfMemory.
void GatherMapData(CMap& map, std::string_view argument, const LoadStep& load, MapData& data);
// The same, answering the data.
inline MapData GatherMapData(CMap& map, std::string_view argument, const LoadStep& load)
{
    MapData data;
    GatherMapData(map, argument, load, data);
    return data;
}

// Takes into `data` what a reading of `map` that ended as `read` came to know: what was read, and
// the reason and error of a reading that stopped, or else the findings of its `listing`, whose
// places it takes from the listing's level. The listing's entries and its queue stay where they
// are.
void TakeReadData(const CMap& map, Listing& listing, const Outcome& read, MapData& data);

// The data of a map whose reading or text ran out of memory: what `map` came to know, as far as
// it is not in `data` yet, the memory line as its error, and neither listing nor findings. The
// map's document is given back first.
void TakeOutOfMemory(CMap& map, MapData& data);

// Takes from `map` what its reading came to know: the name, the header's texts, the planes and
// the main plane; the rest of `data` stays as it is.
void TakeWhatWasRead(const CMap& map, MapData& data);

// The map's data once its text needs more memory than there is: no listing and no findings, the
// memory line as its error and running out of memory as its reason.
void SetOutOfMemory(MapData& data);

// A stop line as the data forms give it: without its surrounding blanks and line breaks.
std::string ErrorText(std::string_view stopLine);

// One JSON object and "\n".
void AppendJsonLine(std::string& out, const MapData& data);

// The findings as a JSON array, as the JSON lines write them.
void AppendJsonFindings(std::string& out, const std::vector<Finding>& findings);

// The Grunt Machine's queue as a JSON array, as the JSON lines write it.
void AppendJsonMegaphones(std::string& out, const MegaphoneQueue& megaphones);

// What a map tells of itself as a level, as the JSON line writes it: one object with its
// "title", "date", "tileSet", "megaphones" and "findings".
void AppendJsonLevel(std::string& out, const MapData& data);

// Where a JSON line that is long goes while it is made: `hand` takes `out` (and empties it) each
// time it holds `size` bytes or more, so that a map of many entries needs no room for all of them.
struct JsonBlocks {
    std::size_t size;
    std::function<void(std::string& out)> hand;
};
// The same line; what `out` holds at the end is the rest of it.
void AppendJsonLine(std::string& out, const MapData& data, const JsonBlocks* blocks);
// The start of the CSV: the UTF-8 byte order mark, so that spreadsheets read it as UTF-8, and
// "map,author,Tools,Toys,Powerups,Coins,WARP Letters,Secrets,error,title,date,tileSet,errorCode,
// findings,errors,warnings\r\n".
void AppendCsvHeader(std::string& out);
// One RFC 4180 line, ending in "\r\n"; the counts are empty for a map that was not listed, and
// the last three fields are the number of findings and the places of the errors and warnings
// among them. A field that a spreadsheet would take for a formula
// (one that starts with '=', '+', '-', '@', a tab or a carriage return) starts with a ' first.
void AppendCsvLine(std::string& out, const MapData& data);
