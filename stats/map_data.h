#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "map/map_reading.h"
#include "map/outcome.h"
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
// before it stopped is empty. A map listed to the end has its listing and no error; any other
// has an error and no listing.
struct MapData {
    std::string map;
    std::optional<std::string> name;
    std::optional<bool> compressed;
    std::optional<std::string> author;
    std::optional<std::uint32_t> planes;
    std::optional<MainPlaneData> mainPlane;
    std::optional<Listing> listing;
    std::optional<std::string> error;
};

// Reads the map that `load` opens into `map` with no console and no stats file, and gathers its
// data; `argument` is the map as it was named. `map` is fresh, as CMap() makes it. Memory that
// runs out gives the memory line as the map's error.
MapData GatherMapData(CMap& map, std::string_view argument, const LoadStep& load);

// A stop line as the data forms give it: without its surrounding blanks and line breaks.
std::string ErrorText(std::string_view stopLine);

// The text, UTF-8, as a JSON string with its quotes, as the JSON lines write every text.
void AppendJsonString(std::string& out, std::string_view text);

// One JSON object and "\n".
void AppendJsonLine(std::string& out, const MapData& data);

// Where a JSON line that is long goes while it is made: `hand` takes `out` (and empties it) each
// time it holds `size` bytes or more, so that a map of many entries needs no room for all of them.
struct JsonBlocks {
    std::size_t size;
    std::function<void(std::string& out)> hand;
};
// The same line; what `out` holds at the end is the rest of it.
void AppendJsonLine(std::string& out, const MapData& data, const JsonBlocks* blocks);
// "map,author,Tools,Toys,Powerups,Coins,WARP Letters,Secrets,error\r\n".
void AppendCsvHeader(std::string& out);
// One RFC 4180 line, ending in "\r\n"; the counts are empty for a map that was not listed.
void AppendCsvLine(std::string& out, const MapData& data);
