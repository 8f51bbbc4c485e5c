#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "map/global.h"

// Names of the object logics that the listings recognise.
namespace logic {
constexpr const char* InGameIcon = "InGameIcon";
constexpr const char* CoveredPowerup = "CoveredPowerup";
constexpr const char* GiantRock = "GiantRock";
constexpr const char* SecretTeleporterTrigger = "SecretTeleporterTrigger";
constexpr const char* TileTriggerSwitch = "TileTriggerSwitch";
} // namespace logic

bool HasLogic(const MapObject& object, const char* name);
bool HasImageSet(const MapObject& object, const char* name);

// The tile an object stands on: its pixel position as unsigned 32 bits, divided by 32.
inline std::uint32_t TileColumn(const MapObject& object)
{
    return object.x >> wwd::TileShift;
}
inline std::uint32_t TileRow(const MapObject& object)
{
    return object.y >> wwd::TileShift;
}

// "#<number>  <label>  |  Tile: (<column>,<row>)\n"; the label carries any annotation.
std::string EntryLine(std::int32_t number, std::string_view label, std::uint32_t column, std::uint32_t row);
