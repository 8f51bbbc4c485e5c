// The palette of tile kinds: one colour for each kind, by the kind's number.
#include "web/module/tile_palette.h"

namespace {

// An opaque colour from its red, green and blue, as 0xAABBGGRR.
constexpr std::uint32_t Rgb(std::uint32_t rgb)
{
    return 0xFF000000u | ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The kinds from `first` to `last` take `colour`.
constexpr void Paint(std::array<std::uint32_t, TileKindCount>& colours, TileKind first, TileKind last,
                     std::uint32_t colour)
{
    for (auto k = static_cast<std::size_t>(first); k <= static_cast<std::size_t>(last); ++k) {
        colours[k] = colour;
    }
}

constexpr void Paint(std::array<std::uint32_t, TileKindCount>& colours, TileKind kind, std::uint32_t colour)
{
    Paint(colours, kind, kind, colour);
}

} // namespace

// Kinds told apart by lightness as well as hue, so that they stay apart for the common kinds of
// colour vision: the ground light or the paper, walls and pits dark, water a deep blue and the
// arrows a light one.
const std::array<std::uint32_t, TileKindCount> tileKindColours = [] {
    std::array<std::uint32_t, TileKindCount> colours{};
    using K = TileKind;
    Paint(colours, K::ClearGround, 0);
    Paint(colours, K::Solid, Rgb(0x5B4630));
    Paint(colours, K::Ground, Rgb(0xD9C7A0));
    Paint(colours, K::Climb, Rgb(0xA08660));
    Paint(colours, K::Death, Rgb(0x121212));
    Paint(colours, K::Water, Rgb(0x1F5FBF));
    Paint(colours, K::ArrowUp, K::ArrowCurrent, Rgb(0x9AD7F2));
    Paint(colours, K::GauntletRock, Rgb(0x8C8C8C));
    Paint(colours, K::Spikes, Rgb(0xD62A1E));
    Paint(colours, K::GiantRock, Rgb(0x6A6A6A));
    Paint(colours, K::CoveredPowerup, K::RevealedPowerup, Rgb(0xE3B505));
    Paint(colours, K::SinkHazard, Rgb(0x8E5A9E));
    Paint(colours, K::HiddenPowerup, Rgb(0xE3B505));
    Paint(colours, K::GauntletBrick, Rgb(0xB4B0AA));
    Paint(colours, K::SwitchA, K::UpDownSwitchPressed, Rgb(0xF28C28));
    Paint(colours, K::SecretSwitch, Rgb(0x3B0A45));
    Paint(colours, K::SecretSwitchUsed, Rgb(0xA77DB5));
    Paint(colours, K::TimeSwitch, K::TimeSwitchPressed, Rgb(0xF28C28));
    Paint(colours, K::CheckpointSwitch, K::CheckpointPyramidUp, Rgb(0x138A7E));
    Paint(colours, K::WhitePyramidDown, K::WhitePyramidUp, Rgb(0xE6E6EE));
    Paint(colours, K::OrangePyramidDown, K::OrangePyramidUp, Rgb(0xB85C00));
    Paint(colours, K::BlackPyramidDown, K::BlackPyramidUp, Rgb(0x3C3C46));
    Paint(colours, K::GreenPyramidDown, K::GreenPyramidUp, Rgb(0x2E9E48));
    Paint(colours, K::RedPyramidDown, K::RedPyramidUp, Rgb(0x9E1238));
    Paint(colours, K::PurplePyramidDown, K::PurplePyramidUp, Rgb(0x6E3FC0));
    Paint(colours, K::WaterBridgeDown, K::WaterBridgeUp, Rgb(0x7FB8B0));
    Paint(colours, K::DeathBridgeDown, K::DeathBridgeUp, Rgb(0x946A48));
    Paint(colours, K::CrumblingWaterBridge, Rgb(0x7FB8B0));
    Paint(colours, K::CrumblingDeathBridge, Rgb(0x946A48));
    Paint(colours, K::ToggleWaterBridgeDown, K::ToggleWaterBridgeUp, Rgb(0x7FB8B0));
    Paint(colours, K::ToggleDeathBridgeDown, K::ToggleDeathBridgeUp, Rgb(0x946A48));
    Paint(colours, K::PathBlocker, Rgb(0xE86FC0));
    Paint(colours, K::Other, K::Mixed, Rgb(0xC2BCCB));
    Paint(colours, K::NoTile, 0);
    Paint(colours, K::Filled, Rgb(0xE4DFD2));
    Paint(colours, K::Unknown, Rgb(0xC2BCCB));
    return colours;
}();
