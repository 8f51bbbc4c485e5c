#pragma once

#include <iosfwd>
#include <string_view>

#include "map/map_reading.h"
#include "map/reader_sizes.h"
#include "stats/listing.h"

extern const char* const programVersion;

// Writes the stats file's first line and the map banner.
void PrintMapBanner();

// Closes the map and the stats file, waits for a key press and answers the exit code, 0.
int FinishRun();

// One whole run for the command line, from the opening banner to the wait for a key.
int RunTovrik(int argc, char** argv);

// The same run in-process on a document held in memory, as if it were the file `path`: the
// console text goes to `console`, the stats file's text to `stats`, and nothing waits for a key.
// `sizes` sets the reader's buffers and its limit; the listing of a run that lists its map is kept
// in `listing` when one is given.
void RunDocument(std::string_view document, const char* path, std::ostream& console, std::ostream& stats,
                 const ReaderSizes& sizes = {}, Listing* listing = nullptr);
// The same run on the map that `load` opens into the CMap it is given.
void RunLoaded(const LoadStep& load, std::ostream& console, std::ostream& stats,
               const ReaderSizes& sizes = {}, Listing* listing = nullptr);
