// The page's ways into the module, which share its one session. A call answers the number of the
// reason it could not be done (StopReason, 0 once it is done), which the page reads as the data
// forms' error code from the facts the module tells it.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>

#include "map/damage.h"
#include "map/large_array.h"
#include "map/map_reading.h"
#include "web/module/module_texts.h"
#include "web/module/page_calls.h"
#include "web/module/session.h"

namespace {

// The module's one session, owned by its ways in: a worker holds one module, which lists one map
// or one pack at a time. It lives at namespace scope because the new-handler, a plain function
// that the platform calls with no argument, marks it.
Session session = [] {
    Session made;
    made.fixed = MakeFixedTexts();
    return made;
}();

void MarkMemoryRanOut()
{
    session.failure = StopReason::OutOfMemory;
    throw std::bad_alloc();
}

// One call of a way into the module: what it answers is kept as the session's failure; a call
// that the module ends on its way out leaves what memory that ran out marked.
template <typename Call> int Answer(Call call)
{
    session.failure = StopReason::None;
    std::set_new_handler(MarkMemoryRanOut);
    session.failure = call();
    return static_cast<int>(session.failure);
}

// The document that the page put in the module's memory with malloc, taken over: it is freed
// with free, as the reader frees a small array.
LargeArray<char> PageDocument(char* document)
{
    return LargeArray<char>(document, LargeFree{});
}

} // namespace

extern "C" {

// The largest document the module reads; the page reads no larger file into its memory.
EMSCRIPTEN_KEEPALIVE double TovrikDocumentLimit()
{
    return static_cast<double>(ReaderSizes{}.documentLimit);
}

// Why the last call could not be done, also when the module ended it: the number of
// the reason, 0 where it was done.
EMSCRIPTEN_KEEPALIVE int TovrikFailure()
{
    return static_cast<int>(session.failure);
}

// Runs the document of `size` bytes at `document` as the file named `fileName` (UTF-8). The run
// takes over `document`, which the page got with malloc; a file over the document's limit comes
// as a null document and is refused by its size alone.
EMSCRIPTEN_KEEPALIVE int TovrikRun(char* document, double size, const char* fileName)
{
    LargeArray<char> owned = PageDocument(document);
    return Answer([&] { return RunWhole(session, std::move(owned), size, fileName); });
}

// Reads the document of `size` bytes at `document` for the pack's lines, as the file at the path
// `argument` (UTF-8) within the pack's folder; `document` is taken over as TovrikRun takes it.
EMSCRIPTEN_KEEPALIVE int TovrikGather(char* document, double size, const char* argument)
{
    LargeArray<char> owned = PageDocument(document);
    return Answer([&] { return GatherPackMap(session, std::move(owned), size, argument); });
}

// The pack's lines of the map named `argument` that memory could not hold.
EMSCRIPTEN_KEEPALIVE int TovrikGatherFailed(const char* argument)
{
    return Answer([&] { return GatherOutOfMemory(session, argument); });
}

// The pack's lines of the map named `argument` whose file could no longer be read: gone
// (`missing` not 0), or no longer readable in full.
EMSCRIPTEN_KEEPALIVE int TovrikGatherUnreadable(const char* argument, int missing)
{
    return Answer([&] { return GatherUnreadable(session, argument, missing != 0); });
}

// The value of tile (column, row) of the last whole run's main plane, or NaN where there is none.
EMSCRIPTEN_KEEPALIVE double TovrikTileAt(const double column, double row)
{
    const PageRun* run = session.run.get();
    const auto value =
        run != nullptr && column >= 0 && row >= 0 && column < 2147483648.0 && row < 2147483648.0
            ? run->map.TileAt(static_cast<std::int64_t>(column), static_cast<std::int64_t>(row))
            : std::nullopt;
    return value ? static_cast<double>(*value) : std::nan("");
}

// The kind of tile `value` of the last whole run's map, by the kind's number, or -1 when its
// tile-attribute table could not be read.
EMSCRIPTEN_KEEPALIVE int TovrikTileKind(const double value)
{
    const PageRun* run = session.run.get();
    if (run == nullptr || !run->listing.level.terrain.readable || !(value >= 0 && value < 4294967296.0)) {
        return -1;
    }
    return static_cast<int>(run->listing.level.terrain.KindOf(static_cast<std::uint32_t>(value)));
}

// Where text `which` lies, and its size in bytes.
EMSCRIPTEN_KEEPALIVE const char* TovrikText(const int which)
{
    return TextOf(session, which).data();
}

EMSCRIPTEN_KEEPALIVE std::size_t TovrikTextSize(const int which)
{
    return TextOf(session, which).size();
}
}
