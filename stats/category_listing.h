#pragma once

#include <cstdint>

#include "stats/item_catalogue.h"
#include "stats/object_roles.h"

// Lists, numbered from 1, every object of the main plane that stands for one of the first
// `rowCount` rows of `table`, and answers how many it listed.
std::int32_t ListCategory(const ItemEntry* table, std::int32_t rowCount);
// The same with the objects' roles already worked out, as a run does once for all categories.
std::int32_t ListCategory(const ItemEntry* table, std::int32_t rowCount, const ObjectRole* roles);
