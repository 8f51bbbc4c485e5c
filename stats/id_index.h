#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "map/large_array.h"

// Things found by their ID, a tile's 256 × column + row, as TileSet finds tiles: an ID that names
// a tile of the plane has a bit of its own, and its things are found by counting the bits before
// it; any other ID is searched for by halves among the others, sorted. No choice of IDs makes a
// look-up slower than another, and no ID takes room that the plane or the things do not justify.
// The things of one ID are a group, numbered from 0; a group lists its things in their order.
class IdIndex {
public:
    static constexpr std::uint32_t NoGroup = UINT32_MAX;

    IdIndex() = default;
    IdIndex(const IdIndex& other);
    IdIndex& operator=(const IdIndex& other);
    IdIndex(IdIndex&&) = default;
    IdIndex& operator=(IdIndex&&) = default;

    // Indexes things 0 to ids.size() - 1 by their IDs, on a plane `width` by `height` tiles.
    void Build(std::span<const std::int64_t> ids, std::int32_t width, std::int32_t height);
    // The group of the things with this ID; NoGroup when none has it.
    std::uint32_t GroupOf(std::int64_t id) const;
    std::uint32_t GroupCount() const { return static_cast<std::uint32_t>(starts.size() - 1); }
    // The things of a group, in their order.
    std::span<const std::uint32_t> Members(std::uint32_t group) const
    {
        return {members.data() + starts[group], members.data() + starts[group + 1]};
    }

private:
    // Whether the ID names a tile of the plane, and its bit.
    bool OnPlane(std::int64_t id, std::uint64_t& bit) const;

    std::uint64_t columns = 0;
    std::uint64_t rows = 0;
    std::size_t words = 0;
    LargeArray<std::uint64_t> bits;
    // The bits set before each word of `bits`.
    LargeArray<std::uint32_t> before;
    std::uint32_t onPlaneGroups = 0;
    // The IDs that name no tile of the plane, each once, sorted; their groups follow the plane's.
    std::vector<std::int64_t> others;
    std::vector<std::uint32_t> starts{0};
    LargeVector<std::uint32_t> members;
};

// The ID of the tile at `column`, `row`, as the game computes it to find a switch.
inline std::int64_t TileId(std::uint32_t column, std::uint32_t row)
{
    return 256 * std::int64_t{column} + row;
}
