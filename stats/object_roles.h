#pragma once

#include <cstdint>
#include <string_view>

#include "map/object_record.h"
#include "map/wwd_layout.h"

// The tile value that marks a secret switch.
constexpr std::int32_t SecretSwitchTile = 241;

// The image set of a megaphone that lies in plain sight.
constexpr std::string_view MegaphoneImageSet = "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ";

// The object logics that the listings recognise; every other logic is Other.
enum class Logic : std::uint8_t {
    Other,
    InGameIcon,
    CoveredPowerup,
    GiantRock,
    SecretTeleporterTrigger,
    TileTriggerSwitch
};

// Names of the object logics that the listings recognise, and of those that the level's rules
// gather.
namespace logic {
constexpr std::string_view InGameIcon = "InGameIcon";
constexpr std::string_view CoveredPowerup = "CoveredPowerup";
constexpr std::string_view GiantRock = "GiantRock";
constexpr std::string_view SecretTeleporterTrigger = "SecretTeleporterTrigger";
constexpr std::string_view TileTriggerSwitch = "TileTriggerSwitch";
// Those that the level's rules gather besides.
constexpr std::string_view Brickz = "Brickz";
constexpr std::string_view TileTrigger = "TileTrigger";
constexpr std::string_view TileSecretTrigger = "TileSecretTrigger";
constexpr std::string_view CheckpointTrigger = "CheckpointTrigger";
constexpr std::string_view GruntStartingPoint = "GruntStartingPoint";
constexpr std::string_view ExitTrigger = "ExitTrigger";
constexpr std::string_view Teleporter = "Teleporter";
constexpr std::string_view Wormhole = "Wormhole";
} // namespace logic

// Which of the recognised logics the object has, compared whole and letter case included.
Logic LogicOf(const ObjectRecord& object);

// The logics that the level's rules gather beside those that the listings recognise.
enum class LevelLogic : std::uint8_t {
    None,
    Brickz,
    TileTrigger,
    TileSecretTrigger,
    CheckpointTrigger,
    GruntStartingPoint,
    ExitTrigger,
    Teleporter,
    Wormhole,
};

// Which of them a logic the listings do not recognise is, compared whole and letter case included.
LevelLogic LevelLogicOf(std::string_view logic);

// The tile an object stands on: its pixel position as unsigned 32 bits, divided by 32.
inline std::uint32_t TileColumn(const ObjectRecord& object)
{
    return object.X() >> wwd::TileShift;
}
inline std::uint32_t TileRow(const ObjectRecord& object)
{
    return object.Y() >> wwd::TileShift;
}

// Whether the object stands on a plane `width` by `height` tiles; the game leaves out those that
// do not.
inline bool OnPlane(const ObjectRecord& object, std::int32_t width, std::int32_t height)
{
    return width > 0 && height > 0 && TileColumn(object) < static_cast<std::uint32_t>(width) &&
           TileRow(object) < static_cast<std::uint32_t>(height);
}
