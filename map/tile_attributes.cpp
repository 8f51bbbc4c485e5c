#include "map/tile_attributes.h"

#include <algorithm>

namespace {

std::uint32_t U32(const char* bytes)
{
    return wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(bytes));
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
        std::uint64_t length = 0;
        switch (U32(fixed)) {
        case wwd::UniformAttributeTag:
            length = wwd::UniformAttributeSize;
            break;
        case wwd::RectangleAttributeTag:
            length = wwd::RectangleAttributeSize;
            break;
        case wwd::PixelAttributeTag:
            // At most (2^32 - 1)^2 + 16, which 64 bits hold.
            length = wwd::PixelAttributeStart + std::uint64_t{U32(fixed + wwd::AttributeRecordWidth)} *
                                                    U32(fixed + wwd::AttributeRecordHeight);
            break;
        default:
            return {};
        }
        if (length > size - at) {
            return {};
        }
        if (table.kinds.size() < TileAttributes::NamedRecords) {
            if (U32(fixed) == wwd::UniformAttributeTag) {
                const char* value = input.View(at + wwd::AttributeRecordValue, 4);
                if (value == nullptr) {
                    return {};
                }
                table.kinds.push_back(KindOfAttribute(U32(value)));
                table.attributes.push_back(U32(value));
            } else {
                table.kinds.push_back(TileKind::Mixed);
                table.attributes.push_back(TileAttributes::MixedAttribute);
            }
        }
        at += length;
    }
    table.readable = true;
    table.count = count;
    return table;
}
