#include "app/listing_report.h"

#include <algorithm>
#include <string>

#include "app/int_to_string.h"
#include "map/report.h"
#include "stats/entry_line.h"

namespace {

// Entry lines are gathered into blocks of about this size, each written in one go.
constexpr std::size_t BlockSize = std::size_t{1} << 16;
// Room past a block's end, in which a line of any catalogue name fits.
constexpr std::size_t ShortLineRoom = 256;

} // namespace

void ReportListing(const Listing& listing)
{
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
        Report(ConsoleAndLog, "\n\n");
        Report(ConsoleOnly, section.consoleHeading);
        Report(LogOnly, section.logHeading);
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
        Report(ConsoleAndLog, std::string(section.totalPrefix) +
                                  IntToString(static_cast<std::int32_t>(entries.size())) + "\n");
    }
}
