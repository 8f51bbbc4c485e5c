// Gathers what the data forms tell of one map.

#include "stats/map_data.h"

#include "map/cmap.h"
#include "map/damage.h"
#include "map/map_text.h"
#include "map/wwd_layout.h"

void TakeWhatWasRead(const CMap& map, MapData& data)
{
    if (map.baseName) {
        data.name = TextAsUtf8(map.baseName.get());
    }
    if (map.recognised) {
        data.title = TextAsUtf8(wwd::FieldText(map.title));
        data.date = TextAsUtf8(wwd::FieldText(map.date));
        data.tileSet = TextAsUtf8(wwd::FieldText(map.tileSet));
        data.compressed = map.compressed;
        data.author = TextAsUtf8(wwd::FieldText(map.author));
    }
    if (map.planesCounted) {
        data.planes = map.planeCount;
    }
    if (map.mainPlaneFound) {
        data.mainPlane =
            MainPlaneData{TextAsUtf8(map.mainName), map.mainWidth, map.mainHeight, map.objectCount};
    }
}

void SetOutOfMemory(MapData& data)
{
    data.listing.reset();
    data.megaphones.clear();
    data.findings.clear();
    data.reason = StopReason::OutOfMemory;
    data.error = ErrorText(OutOfMemoryLine);
}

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

void GatherMapData(CMap& map, std::string_view argument, const LoadStep& load, MapData& data)
{
    data.map = TextAsUtf8(argument);
    // The file's size is known once it is open; a load that stops for want of the file or of
    // memory has none.
    const LoadStep sized = [&load, &data](CMap& into) {
        Outcome loaded = load(into);
        if (loaded.reason != StopReason::CannotOpen && loaded.reason != StopReason::OutOfMemory) {
            data.size = into.mapFile.Size();
        }
        return loaded;
    };
    Listing listing;
    const Outcome read = ReadListing(map, sized, {}, listing, true);
    TakeReadData(map, listing, read, data);
    if (!read.Stops()) {
        data.listing = std::move(listing);
        data.megaphones = std::move(data.listing->level.megaphones);
    }
}

void TakeReadData(const CMap& map, Listing& listing, const Outcome& read, MapData& data)
{
    TakeWhatWasRead(map, data);
    if (read.Stops()) {
        data.reason = read.reason;
        data.error = ErrorText(read.stopLine);
    } else {
        data.findings = FindFindings(listing, map.mainWidth, map.mainHeight, map.objectCount);
    }
}

void TakeOutOfMemory(CMap& map, MapData& data)
{
    // The document and its objects go first, so that what was read of the map can still be told.
    map.input = DocumentStream();
    TakeWhatWasRead(map, data);
    SetOutOfMemory(data);
}
