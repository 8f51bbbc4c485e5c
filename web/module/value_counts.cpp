// Counting how many tiles hold each value.
#include "web/module/value_counts.h"

#include <algorithm>
#include <bit>

// Open addressing with linear probing: a slot whose count is 0 is free, so `count` must be above
// 0. The mask works as a remainder only because room is a power of two.
void ValueCounts::Add(std::uint32_t value, std::uint64_t count)
{
    std::size_t at = Hash(value) & (room - 1);
    while (counts[at] != 0 && keys[at] != value) {
        at = (at + 1) & (room - 1);
    }
    if (counts[at] == 0) {
        // Stopping new values here keeps free slots in the table, without which the search above
        // might never end. With room 16, twelve values fit; those already held go on being
        // counted.
        if (used >= room / 4 * 3) {
            return;
        }
        ++used;
        keys[at] = value;
    }
    counts[at] += count;
}

std::vector<std::pair<std::uint32_t, std::uint64_t>> ValueCounts::Commonest(std::size_t n) const
{
    std::vector<std::pair<std::uint32_t, std::uint64_t>> all;
    for (std::size_t i = 0; i < room; ++i) {
        if (counts[i] != 0) {
            all.emplace_back(keys[i], counts[i]);
        }
    }
    // Breaking ties by value makes the result independent of the order of the slots.
    const auto more = [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    };
    const std::size_t kept = std::min(n, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(), more);
    all.resize(kept);
    return all;
}

std::optional<std::uint32_t> CommonestValue(const std::vector<std::uint32_t>& values)
{
    // Room for twice as many values as there are, so that every one is counted.
    ValueCounts counts(std::bit_ceil(std::max<std::size_t>(2 * values.size(), 16)));
    for (const std::uint32_t value : values) {
        counts.Add(value, 1);
    }
    const auto commonest = counts.Commonest(1);
    return commonest.empty() ? std::nullopt : std::optional<std::uint32_t>(commonest.front().first);
}
