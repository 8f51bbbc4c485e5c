// Finds the catalogue row that an object stands for, by item code or by image set.

#include "stats/item_lookup.h"

#include <algorithm>
#include <bitset>

// The rows found point into the tables' item arrays and the names view their strings, so those
// must outlive the lookup.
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
            // The length itself is the index, so a name of 24 bytes needs 25 slots.
            if (imageSet.size() >= byImageSetLength.size()) {
                byImageSetLength.resize(imageSet.size() + 1);
            }
            byImageSetLength[imageSet.size()].rows.emplace_back(imageSet, found);
        }
    }
    // Length 0 is passed over, as an empty name has no byte to compare.
    for (std::size_t length = 1; length < byImageSetLength.size(); ++length) {
        SameLength& same = byImageSetLength[length];
        std::size_t most = 0;
        for (std::size_t at = 0; at < length && same.rows.size() > 1; ++at) {
            std::bitset<256> seen;
            for (const auto& row : same.rows) {
                // Without the cast, a byte above 127 could turn negative and fall outside the set.
                seen.set(static_cast<unsigned char>(row.first[at]));
            }
            // Only a higher count replaces the place, so the earliest wins a tie. The four WARP
            // letters' image sets, 24 bytes long, differ only in the last byte, so theirs is 23.
            if (seen.count() > most) {
                most = seen.count();
                same.telling = at;
            }
        }
    }
}

// A code that no row has gives a FoundItem whose row is null.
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
    // A name longer than any listed has no slot to look in.
    if (imageSet.size() >= byImageSetLength.size()) {
        return {};
    }
    const SameLength& same = byImageSetLength[imageSet.size()];
    for (const auto& [name, found] : same.rows) {
        // The telling byte only rules rows out cheaply; the whole comparison still decides.
        if ((imageSet.empty() || name[same.telling] == imageSet[same.telling]) && name == imageSet) {
            return found;
        }
    }
    return {};
}
