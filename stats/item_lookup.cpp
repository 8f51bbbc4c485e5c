#include "stats/item_lookup.h"

#include <algorithm>

ItemLookup::ItemLookup(std::span<const ItemTable> tables)
{
    // Where a code came twice, the first row would be the one found.
    for (std::size_t t = 0; t < tables.size(); ++t) {
        for (std::int32_t r = 0; r < tables[t].rowCount; ++r) {
            const ItemEntry& row = tables[t].rows[r];
            const FoundItem found{&row, t, row.displayName};
            if (row.number >= 0 && row.number < SmallCodes) {
                FoundItem& slot = bySmallCode[static_cast<std::size_t>(row.number)];
                slot = slot.row != nullptr ? slot : found;
            } else {
                byOtherCode.emplace_back(row.number, found);
            }
            const std::string_view imageSet = row.imageSet;
            if (imageSet.size() >= byImageSetLength.size()) {
                byImageSetLength.resize(imageSet.size() + 1);
            }
            byImageSetLength[imageSet.size()].emplace_back(imageSet, found);
        }
    }
}

FoundItem ItemLookup::ByCode(std::int32_t code) const
{
    if (code >= 0 && code < SmallCodes) {
        return bySmallCode[static_cast<std::size_t>(code)];
    }
    const auto found = std::find_if(byOtherCode.begin(), byOtherCode.end(),
                                    [code](const auto& entry) { return entry.first == code; });
    return found == byOtherCode.end() ? FoundItem{} : found->second;
}

FoundItem ItemLookup::ByImageSet(std::string_view imageSet) const
{
    if (imageSet.size() >= byImageSetLength.size()) {
        return {};
    }
    // Names of one length mostly share their beginning, so the last byte tells most of them apart.
    for (const auto& [name, found] : byImageSetLength[imageSet.size()]) {
        if ((imageSet.empty() || name.back() == imageSet.back()) && name == imageSet) {
            return found;
        }
    }
    return {};
}
