// The map's tile-attribute table, read whole or not at all.

#include "map/tile_attributes.h"

#include <algorithm>
#include <optional>

namespace {

std::uint32_t U32(const char* bytes)
{
    return wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(bytes));
}

// The bytes of the record whose fixed part is `fixed`; none for a tag of no known size.
std::optional<std::uint64_t> RecordLength(const char* fixed)
{
    switch (U32(fixed)) {
    case wwd::UniformAttributeTag:
        return wwd::UniformAttributeSize;
    case wwd::RectangleAttributeTag:
        return wwd::RectangleAttributeSize;
    case wwd::PixelAttributeTag:
        // At most (2^32 - 1)^2 + 16, which 64 bits hold.
        return wwd::PixelAttributeStart + std::uint64_t{U32(fixed + wwd::AttributeRecordWidth)} *
                                              U32(fixed + wwd::AttributeRecordHeight);
    default:
        return std::nullopt;
    }
}

// The attribute of the record at `at`, whose fixed part is `fixed`: a uniform record's value, and
// MixedAttribute for any other record; none where the value is not in the document.
std::optional<std::uint32_t> RecordAttribute(const DocumentStream& input, std::uint64_t at, const char* fixed)
{
    if (U32(fixed) != wwd::UniformAttributeTag) {
        return TileAttributes::MixedAttribute;
    }
    const char* value = input.View(at + wwd::AttributeRecordValue, 4);
    if (value == nullptr) {
        return std::nullopt;
    }
    return U32(value);
}

} // namespace

TileAttributes ReadTileAttributes(const DocumentStream& input, std::uint64_t after)
{
    const char* offset = input.View(wwd::TileAttributesOffset, 4);
    if (offset == nullptr) {
        return {};
    }
    const std::uint64_t start = U32(offset);
    if (start == 0 || start < std::max<std::uint64_t>(after, wwd::HeaderSize)) {
        return {};
    }
    const char* header = input.View(start, wwd::AttributeTableHeaderSize);
    if (header == nullptr) {
        return {};
    }
    const std::uint32_t count = U32(header + wwd::AttributeTableCount);
    const std::uint64_t size = input.Size();
    const std::uint64_t first = start + wwd::AttributeTableHeaderSize;
    // Every record takes at least the part before a pixel map's bytes, so the bytes bound the
    // count before anything is made for it.
    if (count > (size - first) / wwd::PixelAttributeStart) {
        return {};
    }
    TileAttributes table;
    table.kinds.reserve(std::min<std::size_t>(count, TileAttributes::NamedRecords));
    table.attributes.reserve(table.kinds.capacity());
    std::uint64_t at = first;
    for (std::uint32_t record = 0; record < count; ++record) {
        const char* fixed = input.View(at, wwd::PixelAttributeStart);
        if (fixed == nullptr) {
            return {};
        }
        const std::optional<std::uint64_t> length = RecordLength(fixed);
        if (!length || *length > size - at) {
            return {};
        }
        if (table.kinds.size() < TileAttributes::NamedRecords) {
            const std::optional<std::uint32_t> attribute = RecordAttribute(input, at, fixed);
            if (!attribute) {
                return {};
            }
            table.kinds.push_back(U32(fixed) == wwd::UniformAttributeTag ? KindOfAttribute(*attribute)
                                                                         : TileKind::Mixed);
            table.attributes.push_back(*attribute);
        }
        at += *length;
    }
    table.readable = true;
    table.count = count;
    return table;
}
