// The data forms: the maps listed as JSON Lines or CSV on the standard output.

#include "app/data_forms.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>

#include "app/check_form.h"
#include "app/output_buffer.h"
#include "app/pack_jobs.h"
#include "map/cmap.h"
#include "stats/map_data.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void AppendMap(std::string& text, const std::function<void()>& hand, Form form, const MapData& data)
{
    if (form == Form::Json) {
        const JsonBlocks blocks{OutputBlock, [&hand](std::string&) { hand(); }};
        AppendJsonLine(text, data, &blocks);
    } else if (form == Form::Check) {
        AppendCheckLines(text, data);
    } else {
        AppendCsvLine(text, data);
    }
}

// The map's object or line. This is where the data forms catch memory that runs out, in the
// reading or in the text: the map then gets the memory line as its error instead of its listing.
// Answers whether the map was listed, and for the check, whether it has no error.
bool AppendGathered(std::string& text, const std::function<void()>& hand, Form form,
                    std::string_view argument)
{
    const std::size_t before = text.size();
    CMap map;
    MapData data;
    try {
        GatherMapData(
            map, argument, [argument](CMap& into) { return into.Load(std::string(argument).c_str()); }, data);
        // The objects are given back before the text is made.
        map = CMap();
        AppendMap(text, hand, form, data);
    } catch (const std::bad_alloc&) {
        text.resize(std::min(before, text.size()));
        TakeOutOfMemory(map, data);
        AppendMap(text, hand, form, data);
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
    const bool allListed = RunPack(
        line.maps, line.jobs != 0 ? line.jobs : DefaultJobs(),
        [form = line.form](std::string_view map, std::string& text, const std::function<void()>& hand) {
            return AppendGathered(text, hand, form, map);
        },
        output);
    if (!output.Written()) {
        return 1;
    }
    return output.Finish() && allListed ? 0 : 1;
}
