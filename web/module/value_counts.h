#pragma once
// Counting how many tiles hold each value, for the plan's legend and its floor.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// How many tiles hold each value, in a table of fixed room (a power of two): a value met once the
// table is three quarters full is not counted, which only a plane of tens of thousands of
// different values comes to.
class ValueCounts {
public:
    explicit ValueCounts(std::size_t room = std::size_t{1} << 16) : room(room), keys(room), counts(room, 0) {}

    void Add(std::uint32_t value, std::uint64_t count);

    // The `n` values held by most tiles, most first; equal counts by value.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> Commonest(std::size_t n) const;

    // A mixing hash of `value`, spread over all 32 bits.
    static std::uint32_t Hash(std::uint32_t value)
    {
        value ^= value >> 16;
        value *= 0x7feb352dU;
        value ^= value >> 15;
        value *= 0x846ca68bU;
        value ^= value >> 16;
        return value;
    }

private:
    std::size_t room;
    std::vector<std::uint32_t> keys;
    std::vector<std::uint64_t> counts;
    std::size_t used = 0;
};

// The value that most of `values` hold, the smallest of those held equally often; none of none.
std::optional<std::uint32_t> CommonestValue(const std::vector<std::uint32_t>& values);
