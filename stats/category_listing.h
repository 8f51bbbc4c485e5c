#pragma once

#include <cstdint>

#include "stats/item_catalogue.h"

// Lists, numbered from 1, every object of the main plane that stands for one of the first
// `rowCount` rows of `table`, and answers how many it listed.
std::int32_t ListCategory(const ItemEntry* table, std::int32_t rowCount);
