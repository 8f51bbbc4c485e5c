#include "app/listing_report.h"

#include <string>

#include "app/int_to_string.h"
#include "map/report.h"
#include "stats/entry_line.h"

namespace {

// Entry lines are gathered into blocks of about this size, each written in one go.
constexpr std::size_t BlockSize = std::size_t{1} << 16;

} // namespace

void ReportListing(const Listing& listing)
{
    std::string block;
    block.reserve(BlockSize + 256);
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const Section& section = listingSections[s];
        const std::vector<Entry>& entries = listing.sections[s];
        Report(ConsoleAndLog, "\n\n");
        Report(ConsoleOnly, std::string(section.consoleHeading));
        Report(LogOnly, std::string(section.logHeading));
        for (const Entry& entry : entries) {
            AppendEntryLine(block, entry);
            if (block.size() >= BlockSize) {
                Report(ConsoleAndLog, block);
                block.clear();
            }
        }
        if (!block.empty()) {
            Report(ConsoleAndLog, block);
            block.clear();
        }
        Report(ConsoleAndLog, std::string(section.totalPrefix) +
                                  IntToString(static_cast<std::int32_t>(entries.size())) + "\n");
    }
}
