#pragma once

#include <array>
#include <cstdint>
#include <ios>

#include "stats/listing.h"
#include "stats/sections.h"

// Where the listing's entry lines stand on the console, counted from the listing's first line
// (0): for each section, the line of its first entry; the others follow it one a line. The run
// that asks for them also records where on its console the listing starts (the bytes written
// before it), -1 where the console cannot tell.
struct ListingLines {
    std::array<std::uint64_t, SectionCount> firstEntry{};
    std::streamoff consoleStart = -1;
};

// Writes the six sections of the listing through the report channels: for each, its headings,
// its entry lines and its total line. It answers where the entry lines stand on the console.
ListingLines ReportListing(const Listing& listing);
