#pragma once
// The page's calls into the module, each on the session it is handed: one map run whole, or one
// map of a pack read for its lines. Each answers the reason it could not be done, None once done.

#include <string_view>

#include "map/large_array.h"
#include "map/outcome.h"
#include "web/module/session.h"

// Runs `document` (`size` bytes, taken over) as the file named `fileName`, keeping the run in
// `session`; a file over the document's limit comes as no document and is refused by its size.
StopReason RunWhole(Session& session, LargeArray<char> document, double size, const char* fileName);

// The pack's lines of `document` (`size` bytes, taken over), the file at the path `argument`.
StopReason GatherPackMap(Session& session, LargeArray<char> document, double size, const char* argument);

// The pack's lines of the map named `argument` that memory could not hold: its file did not fit,
// or its run ended the module.
StopReason GatherOutOfMemory(Session& session, const char* argument);

// The pack's lines of the map named `argument` whose file could no longer be read, as the command
// line gives a file that cannot be opened: gone (`missing`), or no longer readable in full.
StopReason GatherUnreadable(Session& session, const char* argument, bool missing);
