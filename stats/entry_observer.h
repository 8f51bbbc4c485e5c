#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "stats/item_catalogue.h"

// One listed entry as data: the section it is listed under, its number there, the item's name,
// its note ("(hidden)" and the like, or empty), its tile, and the line that lists it.
struct ListedEntry {
    std::string_view section;
    std::int32_t number;
    std::string_view name;
    std::string_view note;
    std::uint32_t column;
    std::uint32_t row;
    std::string_view line;
};

// Called for every entry that the listings find, just before its line is reported.
using EntryObserver = std::function<void(const ListedEntry&)>;

// Sets the observer of the entries that follow; an empty one stops observing.
void ObserveEntries(EntryObserver observer);

// Tells the observer, if there is one, of an entry. `annotation` is as the line carries it, with
// its leading blank.
void NotifyEntry(std::string_view section, std::int32_t number, std::string_view name,
                 std::string_view annotation, std::uint32_t column, std::uint32_t row, std::string_view line);

// The name of the section whose catalogue table begins at `table`, or empty for another table.
std::string_view SectionOf(const ItemEntry* table);

// The six sections, in the order in which a run lists them.
constexpr std::array<std::string_view, 6> SectionNames = {"Tools", "Toys",         "Powerups",
                                                          "Coins", "WARP Letters", "Secrets"};
constexpr std::string_view SecretsSection = SectionNames[5];
