// The data forms: the maps listed as JSON Lines or CSV on the standard output.

#include "app/data_forms.h"

#include <cstdio>
#include <functional>
#include <new>

#include "app/check_form.h"
#include "app/output_buffer.h"
#include "app/pack_jobs.h"
#include "map/cmap.h"
#include "map/map_text.h"
#include "stats/map_data.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void AppendMap(std::string& text, Form form, const MapData& data)
{
    if (form == Form::Json) {
        AppendJsonLine(text, data);
    } else if (form == Form::Check) {
        AppendCheckLines(text, data);
    } else {
        AppendCsvLine(text, data);
    }
}

// The map's object or lines. This is where the data forms catch memory that runs out, in the
// reading or in the text: the map then gets the memory line as its error in place of what was made
// of its listing. Answers whether the map was listed, and for the check, whether it has no error.
bool AppendGathered(std::string& text, Form form, std::string_view argument)
{
    const std::size_t before = text.size();
    MapData data;
    try {
        CMap map;
        try {
            GatherMapData(
                map, argument, [argument](CMap& into) { return into.Load(std::string(argument).c_str()); },
                data);
            // The objects are given back before the text is made.
            map = CMap();
            AppendMap(text, form, data);
            return !data.error && (form != Form::Check || !HasErrors(data));
        } catch (const std::bad_alloc&) {
            text.resize(before);
            TakeOutOfMemory(map, data);
        }
    } catch (const std::bad_alloc&) {
        SetOutOfMemory(data);
    }
    if (data.map.empty()) {
        // Memory ran out before the reading took the map's name.
        data.map = TextAsUtf8(argument);
    }
    AppendMap(text, form, data);
    return false;
}

} // namespace

int RunDataForm(const CommandLine& line)
{
#ifdef _WIN32
    // The lines end as the form says, not as the console's text mode would make them.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
#if defined(__GLIBC__)
    if (line.maps.size() > 1) {
        // Each map reuses the heap that the maps before it freed, not given back and faulted in again.
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
#endif
    OutputBuffer output;
    if (line.form == Form::Csv) {
        AppendCsvHeader(output.Text());
    }
    bool allListed = false;
    try {
        allListed = RunPack(
            line.maps, line.jobs != 0 ? line.jobs : DefaultJobs(),
            [form = line.form](std::string_view map, std::string& text) {
                return AppendGathered(text, form, map);
            },
            output);
    } catch (const std::bad_alloc&) {
        // The texts made whole before memory ran out are written all the same.
        output.Finish();
        throw;
    }
    if (!output.Written()) {
        return 1;
    }
    return output.Finish() && allListed ? 0 : 1;
}
