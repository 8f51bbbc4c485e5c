#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/listing_report.h"
#include "map/cmap.h"
#include "map/map_reading.h"
#include "map/outcome.h"
#include "map/reader_sizes.h"
#include "stats/listing.h"

extern const char* const programVersion;

// Writes the stats file's first line and the banner of `map`.
void PrintMapBanner(const CMap& map);

// Closes the map and the stats file, waits for a key press and answers the exit code, 0.
int FinishRun();

// The runs of the maps in turn, as a drop lists them, with the console text going to `console`:
// the opening banner once, then each map's run to its end; the wait for a key is not part of it.
void RunMaps(const std::vector<std::string_view>& maps, std::ostream& console);

// The console run for the command line's maps, from the opening banner once, through each map's
// run in turn, to the wait for a key once; with no maps it shows how to use the program. It
// answers 0.
int RunConsole(const CommandLine& line);

// The same run in-process on the map that `load` opens into the CMap it is given: the console
// text goes to `console`, the stats file's text to `stats`, and nothing waits for a key. `sizes`
// sets the reader's buffers and its limit. It answers how the run ended: GoOn when it listed the
// map, the stop otherwise. The listing is kept in `listing`, the map that was read is moved into
// `kept`, and where the listing's entry lines stand on the console goes into `lines`, when given.
Outcome RunLoaded(const LoadStep& load, std::ostream& console, std::ostream& stats,
                  const ReaderSizes& sizes = {}, Listing* listing = nullptr, CMap* kept = nullptr,
                  ListingLines* lines = nullptr);
