#pragma once

#include <cstdint>
#include <cstring>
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

// Whether a text of the document is exactly `name`. The text is all the bytes its length field
// gives, so a NUL inside it is part of it.
inline bool TextIs(const ObjectText& text, std::int32_t length, std::string_view name)
{
    return text && static_cast<std::size_t>(length) == name.size() &&
           (name.empty() || (text[0] == name[0] && std::memcmp(text.get(), name.data(), name.size()) == 0));
}

// Whether the object's logic or image-set text is exactly `name`, letter case included.
inline bool HasLogic(const MapObject& object, std::string_view name)
{
    return TextIs(object.logic, object.logicLength, name);
}
inline bool HasImageSet(const MapObject& object, std::string_view name)
{
    return TextIs(object.imageSet, object.imageSetLength, name);
}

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
