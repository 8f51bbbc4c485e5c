#include "stats/map_data.h"

#include <cstring>
#include <new>

#include "map/cmap.h"
#include "map/damage.h"
#include "map/map_text.h"

namespace {

// Takes from `map` what its reading came to know.
void TakeWhatWasRead(const CMap& map, MapData& data)
{
    if (map.baseName) {
        data.name = NameAsUtf8(map.baseName.get());
    }
    if (map.recognised) {
        data.compressed = map.compressed;
        data.author = TextAsUtf8(std::string_view(map.author, ::strnlen(map.author, sizeof map.author)));
    }
    if (map.planesCounted) {
        data.planes = map.planeCount;
    }
    if (map.mainPlaneFound) {
        data.mainPlane =
            MainPlaneData{TextAsUtf8(map.mainName), map.mainWidth, map.mainHeight, map.objectCount};
    }
}

} // namespace

std::string ErrorText(std::string_view stopLine)
{
    constexpr std::string_view Blanks = " \t\r\n";
    const std::size_t first = stopLine.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = stopLine.find_last_not_of(Blanks);
    return std::string(stopLine.substr(first, last - first + 1));
}

MapData GatherMapData(CMap& map, std::string_view argument, const LoadStep& load)
{
    MapData data;
    data.map = NameAsUtf8(argument);
    Listing listing;
    Outcome read;
    try {
        read = ReadListing(map, load, {}, listing);
    } catch (const std::bad_alloc&) {
        read = OutOfMemory();
    }
    // A map that ran out of memory keeps what was read of it, as far as there is room to tell it.
    try {
        TakeWhatWasRead(map, data);
        if (read.Stops()) {
            data.error = read.stopLine;
        } else {
            data.listing = std::move(listing);
        }
    } catch (const std::bad_alloc&) {
        data.listing.reset();
        data.error = OutOfMemoryLine;
    }
    return data;
}
