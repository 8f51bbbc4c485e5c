// Sends a map's listing, section by section, to the console and the stats file.

#include "app/listing_report.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/int_to_string.h"
#include "map/report.h"
#include "stats/entry_line.h"

namespace {

// Entry lines are gathered into blocks of about this size, each written in one go.
constexpr std::size_t BlockSize = std::size_t{1} << 16;
// Room past a block's end, in which a line of any catalogue name fits.
constexpr std::size_t ShortLineRoom = 256;

// The line ends of a text as the console shows it.
std::uint64_t LineEnds(std::string_view text)
{
    return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

ListingLines ReportListing(const Listing& listing)
{
    ListingLines lines;
    std::uint64_t line = 0;
    // Room for a whole block and one more line of the longest kind: an item's name is short.
    std::string block(BlockSize + ShortLineRoom, '\0');
    std::size_t used = 0;
    const auto flush = [&block, &used] {
        if (used > 0) {
            Report(ConsoleAndLog, std::string_view(block.data(), used));
            used = 0;
        }
    };
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const Section& section = listingSections[s];
        const Entries& entries = listing.sections[s];
        constexpr std::string_view Gap = "\n\n";
        Report(ConsoleAndLog, Gap);
        Report(ConsoleOnly, section.consoleHeading);
        Report(LogOnly, section.statsHeading);
        line += LineEnds(Gap) + LineEnds(section.consoleHeading);
        lines.firstEntry[s] = line;
        // Each entry is one line.
        line += entries.size();
        for (const Entry& entry : entries) {
            if (block.size() - used < EntryLineRoom(entry)) {
                flush();
                block.resize(std::max(block.size(), EntryLineRoom(entry)));
            }
            used = static_cast<std::size_t>(WriteEntryLine(block.data() + used, entry) - block.data());
            if (used >= BlockSize) {
                flush();
            }
        }
        flush();
        const std::string total =
            std::string(section.totalPrefix) + IntToString(static_cast<std::int32_t>(entries.size())) + "\n";
        Report(ConsoleAndLog, total);
        line += LineEnds(total);
    }
    return lines;
}
