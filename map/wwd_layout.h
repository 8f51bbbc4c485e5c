#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Where the reader finds each field of a WapWorldDocument; offsets in the header and records.
namespace wwd {

constexpr std::uint32_t HeaderSize = 1524;
constexpr unsigned char SignatureByte0 = 0xF4;
constexpr unsigned char SignatureByte1 = 0x05;
constexpr std::uint32_t FlagsOffset = 8;
constexpr std::uint32_t TitleOffset = 16;
constexpr std::uint32_t AuthorOffset = 80;
constexpr std::uint32_t DateOffset = 144;
constexpr std::uint32_t TileSetOffset = 464;
constexpr std::size_t TextFieldSize = 64;
constexpr std::size_t TileSetFieldSize = 128;
constexpr std::uint32_t PlaneCountOffset = 732;
constexpr std::uint32_t PlanesOffsetOffset = 736;
constexpr std::uint32_t TileAttributesOffset = 740;

constexpr std::uint32_t PlaneRecordSize = 160;
constexpr std::uint32_t PlaneFlags = 8;
constexpr std::uint32_t PlaneName = 16;
constexpr std::uint32_t PlaneWidth = 96;
constexpr std::uint32_t PlaneHeight = 100;
constexpr std::uint32_t PlaneImageSetCount = 124;
constexpr std::uint32_t PlaneObjectCount = 128;
constexpr std::uint32_t MainPlaneFlag = 1;

constexpr std::uint32_t ObjectFixedSize = 284;
constexpr std::uint32_t ObjectId = 0;
constexpr std::uint32_t ObjectNameLength = 4;
constexpr std::uint32_t ObjectX = 20;
constexpr std::uint32_t ObjectScore = 52;
constexpr std::uint32_t ObjectMegaphoneItem = 56;
constexpr std::uint32_t ObjectDamage = 64;
constexpr std::uint32_t ObjectCoveredTile = 68;
constexpr std::uint32_t ObjectHealth = 72;
constexpr std::uint32_t ObjectNearbyTiles = 76;
constexpr std::uint32_t ObjectTargetTile = 220;
constexpr std::size_t NearbyTileCount = 12;
// The four rectangles from offset 76 as 24 values, in which triggers name their switches.
constexpr std::size_t RectangleValueCount = 24;

constexpr std::uint32_t TileSize = 4;
constexpr std::uint32_t NoTileValue = 0xFFFFFFFF;
constexpr std::uint32_t FilledTileValue = 0xEEEEEEEE;

// The tile-attribute table: its header, with the record count, then its records one after the
// other, each a tag, the tile's size in pixels, and what the tag says.
constexpr std::uint32_t AttributeTableHeaderSize = 32;
constexpr std::uint32_t AttributeTableCount = 8;
constexpr std::uint32_t AttributeRecordWidth = 8;
constexpr std::uint32_t AttributeRecordHeight = 12;
constexpr std::uint32_t AttributeRecordValue = 16;
constexpr std::uint32_t UniformAttributeTag = 1;
constexpr std::uint32_t UniformAttributeSize = 20;
constexpr std::uint32_t RectangleAttributeTag = 2;
constexpr std::uint32_t RectangleAttributeSize = 40;
constexpr std::uint32_t PixelAttributeTag = 3;
// A pixel map's record: this much before one attribute byte a pixel.
constexpr std::uint32_t PixelAttributeStart = 16;
constexpr unsigned TileShift = 5;

// Every integer of the format is 32 bits, least significant byte first.
inline std::uint32_t LittleEndian32(const unsigned char* bytes)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    } else {
        return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
               std::uint32_t{bytes[3]} << 24;
    }
}

// A fixed text field holds its text up to its first NUL, or fills the whole field.
template <std::size_t Size> std::string_view FieldText(const char (&field)[Size])
{
    const void* nul = std::memchr(field, 0, Size);
    return {field, nul == nullptr ? Size : static_cast<std::size_t>(static_cast<const char*>(nul) - field)};
}

inline bool IsCompressedFlag(unsigned char flags)
{
    return flags == 2 || flags == 3;
}

} // namespace wwd
