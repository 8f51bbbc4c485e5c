#include "app/data_forms.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "app/output_buffer.h"
#include "map/damage.h"
#include "map/the_map.h"
#include "stats/map_data.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void AppendMap(OutputBuffer& output, Form form, const MapData& data)
{
    if (form == Form::Json) {
        const JsonBlocks blocks{OutputBlock, [&output](std::string&) { output.Hand(); }};
        AppendJsonLine(output.Text(), data, &blocks);
    } else {
        AppendCsvLine(output.Text(), data);
    }
}

// The map's object or line; a map whose text needs more memory than there is gets the memory
// line as its error instead of its listing.
void AppendRendered(OutputBuffer& output, Form form, MapData& data)
{
    const std::size_t before = output.Text().size();
    try {
        AppendMap(output, form, data);
    } catch (const std::bad_alloc&) {
        output.Text().resize(std::min(before, output.Text().size()));
        SetOutOfMemory(data);
        AppendMap(output, form, data);
    }
}

} // namespace

int RunDataForm(const CommandLine& line)
{
#ifdef _WIN32
    // The lines end as the form says, not as the console's text mode would make them.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    OutputBuffer output;
    if (line.form == Form::Csv) {
        AppendCsvHeader(output.Text());
    }
    bool allListed = true;
    for (const std::string_view map : line.maps) {
        const std::string path(map);
        theMap = CMap();
        MapData data = GatherMapData(theMap, map, [&path](CMap& into) { return into.Load(path.c_str()); });
        // The objects are given back before the text is made.
        theMap = CMap();
        allListed = allListed && !data.error;
        AppendRendered(output, line.form, data);
        output.Hand();
        if (!output.Written()) {
            return 1;
        }
    }
    return output.Finish() && allListed ? 0 : 1;
}
