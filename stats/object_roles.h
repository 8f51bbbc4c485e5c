#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "map/global.h"

// The tile value that marks a secret switch.
constexpr std::int32_t SecretSwitchTile = 241;

// The object logics that the listings recognise; every other logic is Other.
enum class Logic : std::uint8_t {
    Other,
    InGameIcon,
    CoveredPowerup,
    GiantRock,
    SecretTeleporterTrigger,
    TileTriggerSwitch
};

// Names of the object logics that the listings recognise.
namespace logic {
constexpr std::string_view InGameIcon = "InGameIcon";
constexpr std::string_view CoveredPowerup = "CoveredPowerup";
constexpr std::string_view GiantRock = "GiantRock";
constexpr std::string_view SecretTeleporterTrigger = "SecretTeleporterTrigger";
constexpr std::string_view TileTriggerSwitch = "TileTriggerSwitch";
} // namespace logic

// The text of the document as a view: all the bytes its length field gives, so that a NUL inside
// it is part of it; empty when the object has no such text.
inline std::string_view TextOf(const ObjectText& text, std::int32_t length)
{
    return text ? std::string_view(text.get(), static_cast<std::size_t>(length)) : std::string_view();
}

// Which of the recognised logics the object has, compared whole and letter case included.
Logic LogicOf(const MapObject& object);

// The tile an object stands on: its pixel position as unsigned 32 bits, divided by 32.
inline std::uint32_t TileColumn(const MapObject& object)
{
    return object.x >> wwd::TileShift;
}
inline std::uint32_t TileRow(const MapObject& object)
{
    return object.y >> wwd::TileShift;
}
