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

// Takes from `map` what its reading came to know.
void TakeWhatWasRead(const CMap& map, MapData& data)
{
    if (map.baseName) {
        data.name = TextAsUtf8(map.baseName.get());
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

MapData GatherMapData(CMap& map, std::string_view argument, const std::function<Outcome()>& load)
{
    MapData data;
    data.map = TextAsUtf8(argument);
    const SilentConsole silent(map);
    const Outcome read = ReadMap(map, load);
    try {
        TakeWhatWasRead(map, data);
        if (read.Stops()) {
            data.error = ErrorText(read.stopLine);
        } else {
            data.listing = MakeListing(map);
        }
    } catch (const std::bad_alloc&) {
        data.listing.reset();
        data.error = ErrorText(OutOfMemoryLine);
    }
    return data;
}
