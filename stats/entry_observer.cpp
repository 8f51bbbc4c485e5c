/*
 * Keeps one observer for the whole program, hands it listed entries as data, and names the section
 * of a catalogue table. The observer has to be set before a listing runs to hear of its entries.
 */
#include "stats/entry_observer.h"

#include <iterator>
#include <utility>

namespace {

EntryObserver& CurrentObserver()
{
    static EntryObserver observer;
    return observer;
}

} // namespace

void ObserveEntries(EntryObserver observer)
{
    CurrentObserver() = std::move(observer);
}

void NotifyEntry(std::string_view section, std::int32_t number, std::string_view name,
                 std::string_view annotation, std::uint32_t column, std::uint32_t row, std::string_view line)
{
    const EntryObserver& observer = CurrentObserver();
    if (!observer) {
        return;
    }
    if (!annotation.empty() && annotation.front() == ' ') {
        annotation.remove_prefix(1);
    }
    observer(ListedEntry{section, number, name, annotation, column, row, line});
}

std::string_view SectionOf(const ItemEntry* table)
{
    // In the order of SectionNames, whose sixth name, Secrets, has no table here.
    const ItemEntry* const tables[] = {toolItems, toyItems, powerupItems, coinItems, warpLetterItems};
    for (std::size_t i = 0; i < std::size(tables); ++i) {
        if (table == tables[i]) {
            return SectionNames[i];
        }
    }
    return {};
}
