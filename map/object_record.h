#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/wwd_layout.h"

// One object record of the main plane where it lies in the document: its fixed part, whose
// fields are read from the bytes when asked for, and its logic and image-set texts.
struct ObjectRecord {
    const unsigned char* fixed = nullptr;
    // All the bytes that the record's length fields give, so that a NUL inside is part of them.
    std::string_view logic;
    std::string_view imageSet;

    // The object's ID: for a switch, the tile it answers to as 256 × column + row.
    std::int32_t Id() const { return I32(wwd::ObjectId); }
    std::int32_t NameLength() const { return I32(wwd::ObjectNameLength); }
    std::int32_t LogicLength() const { return I32(wwd::ObjectNameLength + 4); }
    std::int32_t ImageSetLength() const { return I32(wwd::ObjectNameLength + 8); }
    std::int32_t AnimationLength() const { return I32(wwd::ObjectNameLength + 12); }
    std::uint32_t X() const { return wwd::LittleEndian32(fixed + wwd::ObjectX); }
    std::uint32_t Y() const { return wwd::LittleEndian32(fixed + wwd::ObjectX + 4); }
    // A megaphone's place in the Grunt Machine's queue.
    std::int32_t Score() const { return I32(wwd::ObjectScore); }
    std::int32_t MegaphoneItem() const { return I32(wwd::ObjectMegaphoneItem); }
    std::int32_t HeldItem() const { return I32(wwd::ObjectMegaphoneItem + 4); }
    std::int32_t Damage() const { return I32(wwd::ObjectDamage); }
    // The Smarts field: the tile value that a covering object keeps.
    std::int32_t CoveredTile() const { return I32(wwd::ObjectCoveredTile); }
    std::int32_t Health() const { return I32(wwd::ObjectHealth); }
    // One of the twelve tiles around the object, 0 to 11.
    std::int32_t NearbyTile(std::size_t i) const
    {
        return I32(wwd::ObjectNearbyTiles + 4 * static_cast<std::uint32_t>(i));
    }
    // One of the 24 rectangle values, 0 to 23, the first twelve of which are the nearby tiles.
    std::int32_t RectangleValue(std::size_t i) const
    {
        return I32(wwd::ObjectNearbyTiles + 4 * static_cast<std::uint32_t>(i));
    }
    std::int32_t TargetTileX() const { return I32(wwd::ObjectTargetTile); }
    std::int32_t TargetTileY() const { return I32(wwd::ObjectTargetTile + 4); }

private:
    std::int32_t I32(std::uint32_t offset) const
    {
        return static_cast<std::int32_t>(wwd::LittleEndian32(fixed + offset));
    }
};
