// Things found by their ID, grouped by a bit for each tile of the plane and a sorted array for the rest.

#include "stats/id_index.h"

#include <algorithm>
#include <bit>

namespace {

// The new array is not cleared first, because the copy at once writes each of its `count` values.
template <typename T> LargeArray<T> Copied(const LargeArray<T>& array, std::size_t count)
{
    LargeArray<T> copy = MakeLargeArrayForOverwrite<T>(count);
    std::copy(array.get(), array.get() + count, copy.get());
    return copy;
}

} // namespace

IdIndex::IdIndex(const IdIndex& other)
    : columns(other.columns), rows(other.rows), words(other.words), bits(Copied(other.bits, other.words)),
      before(Copied(other.before, other.words)), onPlaneGroups(other.onPlaneGroups), others(other.others),
      starts(other.starts), members(other.members)
{
}

IdIndex& IdIndex::operator=(const IdIndex& other)
{
    // The copy is made in full before it is moved in, so if making it throws, this index keeps
    // what it held.
    if (this != &other) {
        *this = IdIndex(other);
    }
    return *this;
}

// Leaves `bit` untouched when it returns false, so callers may read it only after true.
bool IdIndex::OnPlane(std::int64_t id, std::uint64_t& bit) const
{
    if (id < 0) {
        return false;
    }
    const auto column = static_cast<std::uint64_t>(id) >> 8;
    const auto row = static_cast<std::uint64_t>(id) & 0xFF;
    if (column >= columns || row >= rows) {
        return false;
    }
    // Bits run down one column after another: on a plane 10 by 20, ID 773 is column 3, row 5, so
    // its bit is 3 * 20 + 5 = 65.
    bit = column * rows + row;
    return true;
}

void IdIndex::Build(std::span<const std::int64_t> ids, std::int32_t width, std::int32_t height)
{
    *this = IdIndex();
    if (ids.empty()) {
        return;
    }
    // An ID's row is its low 8 bits, so a plane higher than 256 rows names no more IDs.
    if (width > 0 && height > 0) {
        columns = static_cast<std::uint64_t>(width);
        rows = std::min<std::uint64_t>(static_cast<std::uint64_t>(height), 256);
    }
    // Rounded up to whole words: 200 tiles take 4 words of 64 bits.
    words = (columns * rows + 63) / 64;
    bits = MakeLargeArrayZeroed<std::uint64_t>(words);
    for (const std::int64_t id : ids) {
        std::uint64_t bit = 0;
        if (OnPlane(id, bit)) {
            bits[bit / 64] |= std::uint64_t{1} << bit % 64;
        } else {
            others.push_back(id);
        }
    }
    // GroupOf reads `before`, `onPlaneGroups` and the sorted `others`, so all three must be
    // finished before it is called below.
    before = MakeLargeArrayForOverwrite<std::uint32_t>(words);
    std::uint32_t set = 0;
    for (std::size_t word = 0; word < words; ++word) {
        before[word] = set;
        set += static_cast<std::uint32_t>(std::popcount(bits[word]));
    }
    onPlaneGroups = set;
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());

    // The things by group, each group in the things' order: counted, then placed.
    std::vector<std::uint32_t> groups(ids.size());
    starts.assign(std::size_t{onPlaneGroups} + others.size() + 1, 0);
    for (std::size_t thing = 0; thing < ids.size(); ++thing) {
        groups[thing] = GroupOf(ids[thing]);
        // Counted one slot late, so that the running sum turns the counts into where each group
        // begins. On that 10 by 20 plane, IDs 773, 5, 773 give 0, 1, 2 and then 0, 1, 3, and the
        // members become 1, 0, 2.
        ++starts[groups[thing] + 1];
    }
    for (std::size_t group = 1; group < starts.size(); ++group) {
        starts[group] += starts[group - 1];
    }
    members.resize(ids.size());
    // Placing moves a copy of the starts forward, since Members still needs the real ones.
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t thing = 0; thing < ids.size(); ++thing) {
        members[next[groups[thing]]++] = static_cast<std::uint32_t>(thing);
    }
}

std::uint32_t IdIndex::GroupOf(std::int64_t id) const
{
    std::uint64_t bit = 0;
    if (OnPlane(id, bit)) {
        const std::uint64_t word = bits[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << bit % 64;
        // A tile of the plane that no indexed thing names has its bit clear.
        if ((word & mask) == 0) {
            return NoGroup;
        }
        // The mask less one keeps the bits below this one; for bit 65 that is bit 64 alone, added
        // to the count before word 1.
        return before[bit / 64] + static_cast<std::uint32_t>(std::popcount(word & (mask - 1)));
    }
    const auto found = std::lower_bound(others.begin(), others.end(), id);
    if (found == others.end() || *found != id) {
        return NoGroup;
    }
    return onPlaneGroups + static_cast<std::uint32_t>(found - others.begin());
}
