#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// What kind of ground a tile is, as its attribute tells the game; the last five are not
// attributes: an attribute that the game does not name, a tile whose record mixes kinds, the value
// that draws no tile, the value filled with the plane's colour, and a value whose record the map
// does not have.
enum class TileKind : std::uint8_t {
    ClearGround,
    Solid,
    Ground,
    Climb,
    Death,
    Water,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    ArrowCurrent,
    GauntletRock,
    Spikes,
    GiantRock,
    CoveredPowerup,
    RevealedPowerup,
    SinkHazard,
    HiddenPowerup,
    GauntletBrick,
    SwitchA,
    SwitchAPressed,
    SwitchB,
    SwitchBPressed,
    SwitchC,
    SwitchCPressed,
    MultiSwitch,
    MultiSwitchPressed,
    UpDownSwitch,
    UpDownSwitchPressed,
    SecretSwitch,
    SecretSwitchUsed,
    TimeSwitch,
    TimeSwitchPressed,
    CheckpointSwitch,
    CheckpointSwitchPressed,
    CheckpointPyramidDown,
    CheckpointPyramidUp,
    WhitePyramidDown,
    WhitePyramidUp,
    OrangePyramidDown,
    OrangePyramidUp,
    BlackPyramidDown,
    BlackPyramidUp,
    GreenPyramidDown,
    GreenPyramidUp,
    RedPyramidDown,
    RedPyramidUp,
    PurplePyramidDown,
    PurplePyramidUp,
    WaterBridgeDown,
    WaterBridgeUp,
    DeathBridgeDown,
    DeathBridgeUp,
    CrumblingWaterBridge,
    CrumblingDeathBridge,
    ToggleWaterBridgeDown,
    ToggleWaterBridgeUp,
    ToggleDeathBridgeDown,
    ToggleDeathBridgeUp,
    PathBlocker,
    Other,
    Mixed,
    NoTile,
    Filled,
    Unknown,
};

constexpr std::size_t TileKindCount = static_cast<std::size_t>(TileKind::Unknown) + 1;

// The name of each kind, by its number: "clear ground", "solid (wall)", ..., "unknown".
extern const std::array<std::string_view, TileKindCount> tileKindNames;

inline std::string_view TileKindName(TileKind kind)
{
    return tileKindNames[static_cast<std::size_t>(kind)];
}

// The kind of a tile whose one attribute is `attribute`.
TileKind KindOfAttribute(std::uint32_t attribute);

// Whether a Grunt on a tile of this kind is carried along by an arrow.
constexpr bool IsArrow(TileKind kind)
{
    return kind >= TileKind::ArrowUp && kind <= TileKind::ArrowCurrent;
}
