#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "map/global.h"

// Names of the object logics that the listings recognise.
namespace logic {
constexpr std::string_view InGameIcon = "InGameIcon";
constexpr std::string_view CoveredPowerup = "CoveredPowerup";
constexpr std::string_view GiantRock = "GiantRock";
constexpr std::string_view SecretTeleporterTrigger = "SecretTeleporterTrigger";
constexpr std::string_view TileTriggerSwitch = "TileTriggerSwitch";
} // namespace logic

// Whether the object's logic or image-set text is exactly `name`, letter case included.
bool HasLogic(const MapObject& object, std::string_view name);
bool HasImageSet(const MapObject& object, std::string_view name);

// The tile an object stands on: its pixel position as unsigned 32 bits, divided by 32.
inline std::uint32_t TileColumn(const MapObject& object)
{
    return object.x >> wwd::TileShift;
}
inline std::uint32_t TileRow(const MapObject& object)
{
    return object.y >> wwd::TileShift;
}

// Builds "#<number>  <name><annotation>  |  Tile: (<column>,<row>)\n" in `line`, whose memory is
// reused from one entry to the next, and answers it.
const std::string& EntryLine(std::string& line, std::int32_t number, std::string_view name,
                             std::string_view annotation, std::uint32_t column, std::uint32_t row);
