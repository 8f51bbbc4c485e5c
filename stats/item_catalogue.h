#pragma once

#include <cstddef>
#include <cstdint>

// One collectible item: the image set of its in-game icon, the name printed for it, and the
// code by which covering objects and megaphones name it.
struct ItemEntry {
    const char* imageSet;
    const char* displayName;
    std::int32_t number;
};

// One category's rows together with how many there are.
struct ItemTable {
    const ItemEntry* rows;
    std::int32_t rowCount;
};

// A whole table with the number of its rows, taken from the table itself.
template <std::size_t N> constexpr ItemTable TableOf(const ItemEntry (&rows)[N])
{
    return {rows, static_cast<std::int32_t>(N)};
}

// The code a covering object holds when what it hides is a megaphone.
constexpr std::int32_t MegaphoneCode = 50;

extern const ItemEntry toolItems[21];
extern const ItemEntry toyItems[10];
extern const ItemEntry powerupItems[7];
extern const ItemEntry coinItems[1];
extern const ItemEntry warpLetterItems[4];
