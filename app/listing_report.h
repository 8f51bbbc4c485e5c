#pragma once

#include "stats/listing.h"

// Writes the six sections of the listing through the report channels: for each, its headings,
// its entry lines and its total line.
void ReportListing(const Listing& listing);
