#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/document_stream.h"
#include "map/tile_kinds.h"
#include "map/wwd_layout.h"

// The kind of ground of every tile value of a map, as its tile-attribute table tells it. A table
// is read whole or not at all: a map whose table cannot be read has none, and then every value
// but the two special ones is of unknown kind.
struct TileAttributes {
    // A tile value names its record by its low 16 bits, so no record past these can be named.
    static constexpr std::size_t NamedRecords = 0x10000;

    bool readable = false;
    // The table's number of records.
    std::uint32_t count = 0;
    // The kind of each record that a tile value can name, by its index.
    std::vector<TileKind> kinds;
    // The attribute of each such record of one attribute, by its index; MixedAttribute for one
    // that mixes them.
    std::vector<std::uint32_t> attributes;
    static constexpr std::uint32_t MixedAttribute = 0xFFFFFFFF;

    TileKind KindOf(std::uint32_t value) const
    {
        if (value == wwd::NoTileValue) {
            return TileKind::NoTile;
        }
        if (value == wwd::FilledTileValue) {
            return TileKind::Filled;
        }
        const std::uint32_t index = value & 0xFFFF;
        return index < kinds.size() ? kinds[index] : TileKind::Unknown;
    }

    // The one attribute of the record that a tile value names; none for the special values, a
    // record that mixes attributes or one the map does not have.
    std::optional<std::uint32_t> AttributeOf(std::uint32_t value) const
    {
        const std::uint32_t index = value & 0xFFFF;
        if (value == wwd::NoTileValue || value == wwd::FilledTileValue || index >= attributes.size() ||
            attributes[index] == MixedAttribute) {
            return std::nullopt;
        }
        return attributes[index];
    }
};

// Reads the table that header offset 740 of `input` points at, once the document is whole. A table
// that starts before `after` (where the main plane's object records end), lies past the document,
// counts more records than its bytes can hold, is cut off or holds a record of a tag that has no
// known size is no table.
TileAttributes ReadTileAttributes(const DocumentStream& input, std::uint64_t after);
