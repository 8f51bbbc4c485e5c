#include "stats/item_lookup.h"

#include <algorithm>

ItemLookup::ItemLookup(std::span<const ItemTable> tables)
{
    // Rows are entered last to first, so that where a code or an image set came twice the first
    // row would be the one found.
    for (std::size_t t = tables.size(); t-- > 0;) {
        for (std::int32_t r = tables[t].rowCount; r-- > 0;) {
            const ItemEntry& row = tables[t].rows[r];
            const FoundItem found{&row, t};
            if (row.number >= 0 && row.number < SmallCodes) {
                bySmallCode[static_cast<std::size_t>(row.number)] = found;
            } else {
                byOtherCode.emplace_back(row.number, found);
            }
            const std::string_view imageSet = row.imageSet;
            byImageSet.insert_or_assign(imageSet, found);
            shortestImageSet = std::min(shortestImageSet, imageSet.size());
            longestImageSet = std::max(longestImageSet, imageSet.size());
        }
    }
    std::reverse(byOtherCode.begin(), byOtherCode.end());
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
    if (imageSet.size() < shortestImageSet || imageSet.size() > longestImageSet) {
        return {};
    }
    const auto found = byImageSet.find(imageSet);
    return found == byImageSet.end() ? FoundItem{} : found->second;
}
