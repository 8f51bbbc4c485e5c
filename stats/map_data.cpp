#include "stats/map_data.h"

#include <cstring>
#include <new>
#include <ostream>

#include "map/global.h"
#include "map/map_reading.h"
#include "map/map_text.h"

namespace {

// Gives `map` a console that shows nothing for as long as it lives.
class SilentConsole {
public:
    explicit SilentConsole(CMap& map) : map(map), saved(map.console) { map.console = &none; }
    ~SilentConsole() { map.console = saved; }
    SilentConsole(const SilentConsole&) = delete;
    SilentConsole& operator=(const SilentConsole&) = delete;

private:
    CMap& map;
    std::ostream* saved;
    std::ostream none{nullptr};
};

} // namespace

void TakeWhatWasRead(const CMap& map, MapData& data)
{
    if (map.baseName) {
        data.name = TextAsUtf8(map.baseName.get());
    }
    if (map.recognised) {
        data.title = TextAsUtf8(std::string_view(map.title, ::strnlen(map.title, sizeof map.title)));
        data.date = TextAsUtf8(std::string_view(map.date, ::strnlen(map.date, sizeof map.date)));
        data.tileSet = TextAsUtf8(std::string_view(map.tileSet, ::strnlen(map.tileSet, sizeof map.tileSet)));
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

void SetOutOfMemory(MapData& data)
{
    data.listing.reset();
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

MapData GatherMapData(CMap& map, std::string_view argument, const std::function<Outcome()>& load)
{
    MapData data;
    data.map = TextAsUtf8(argument);
    const SilentConsole silent(map);
    // The file's size is known once it is open; a load that stops for want of the file or of
    // memory has none.
    const Outcome read = ReadMap(map, [&map, &load, &data] {
        Outcome loaded = load();
        if (loaded.reason != StopReason::CannotOpen && loaded.reason != StopReason::OutOfMemory) {
            data.size = map.mapFile.Size();
        }
        return loaded;
    });
    try {
        TakeWhatWasRead(map, data);
        if (read.Stops()) {
            data.reason = read.reason;
            data.error = ErrorText(read.stopLine);
        } else {
            data.listing = MakeListing(map);
            data.findings = FindFindings(*data.listing, map.mainWidth, map.mainHeight, map.objectCount);
        }
    } catch (const std::bad_alloc&) {
        SetOutOfMemory(data);
    }
    return data;
}
