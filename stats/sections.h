#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "stats/item_catalogue.h"

// One section of the listing: its name, its heading on the console and in the stats file, the
// catalogue table whose items it lists (none for the secrets) and the text before its total.
struct Section {
    std::string_view name;
    std::string_view consoleHeading;
    std::string_view statsHeading;
    ItemTable items;
    std::string_view totalPrefix;
};

constexpr std::size_t SectionCount = 6;
// The secrets are the last section; they have no catalogue table.
constexpr std::size_t SecretsSection = 5;

// The six sections, in the order in which a run lists them.
extern const std::array<Section, SectionCount> listingSections;
