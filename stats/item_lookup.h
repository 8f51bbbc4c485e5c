#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "stats/item_catalogue.h"

// A catalogue row that an object can stand for, which of the listed tables holds it, and the
// row's name, measured once.
struct FoundItem {
    const ItemEntry* row = nullptr;
    std::size_t table = 0;
    std::string_view name;
};

// The rows of the tables a listing covers, found by item code or by image set; across the
// catalogue both are unique, so that an object stands for at most one row.
class ItemLookup {
public:
    explicit ItemLookup(std::span<const ItemTable> tables);
    FoundItem ByCode(std::int32_t code) const;
    FoundItem ByImageSet(std::string_view imageSet) const;

private:
    // The catalogue's codes are small: they index an array; any other is searched for.
    static constexpr std::int32_t SmallCodes = 128;
    std::array<FoundItem, SmallCodes> bySmallCode{};
    std::vector<std::pair<std::int32_t, FoundItem>> byOtherCode;
    // The rows whose image sets have one length, and the place in them whose byte tells most of
    // them apart, tried before a name is compared whole.
    struct SameLength {
        std::size_t telling = 0;
        std::vector<std::pair<std::string_view, FoundItem>> rows;
    };
    // The rows by the length of their image set: few share one.
    std::vector<SameLength> byImageSetLength;
};
