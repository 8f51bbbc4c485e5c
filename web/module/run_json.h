#pragma once
// The data of a whole run as the one JSON object the page takes.

#include <string>

#include "app/listing_report.h"
#include "map/outcome.h"
#include "web/module/session.h"

// The run's data for the page: whether it listed the map; the stop line as the console shows it,
// without its blanks, and its reason code, or null for a listed map; the level; how many
// megaphones the queue holds; and the plan, its entries on the console lines where the report
// wrote them. The findings take the places that the level's rules found out of the run's listing.
std::string RunJson(PageRun& run, const Outcome& outcome, const ListingLines& lines);
