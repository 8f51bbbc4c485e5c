// The data forms: the maps listed as JSON Lines or CSV on the standard output.

#include "app/data_forms.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "app/check_form.h"
#include "app/output_buffer.h"
#include "map/cmap.h"
#include "stats/map_data.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void AppendMap(OutputBuffer& output, Form form, const MapData& data)
{
    if (form == Form::Json) {
        const JsonBlocks blocks{OutputBlock, [&output](std::string&) { output.WriteFullBlock(); }};
        AppendJsonLine(output.Text(), data, &blocks);
    } else if (form == Form::Check) {
        AppendCheckLines(output.Text(), data);
    } else {
        AppendCsvLine(output.Text(), data);
    }
}

// The map's object or line. This is where the data forms catch memory that runs out, in the
// reading or in the text: the map then gets the memory line as its error instead of its listing.
// Answers whether the map was listed, and for the check, whether it has no error.
bool AppendGathered(OutputBuffer& output, Form form, std::string_view argument)
{
    const std::size_t before = output.Text().size();
    CMap map;
    MapData data;
    try {
        GatherMapData(
            map, argument, [argument](CMap& into) { return into.Load(std::string(argument).c_str()); }, data);
        // The objects are given back before the text is made.
        map = CMap();
        AppendMap(output, form, data);
    } catch (const std::bad_alloc&) {
        output.Text().resize(std::min(before, output.Text().size()));
        TakeOutOfMemory(map, data);
        AppendMap(output, form, data);
    }
    return !data.error && (form != Form::Check || !HasErrors(data));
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
        allListed = AppendGathered(output, line.form, map) && allListed;
        output.WriteFullBlock();
        if (!output.Written()) {
            return 1;
        }
    }
    return output.Finish() && allListed ? 0 : 1;
}
