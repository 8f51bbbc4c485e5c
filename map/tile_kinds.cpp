// The kind of ground of each tile attribute.

#include "map/tile_kinds.h"

namespace {

// The attributes that the game names, each with its kind.
struct NamedAttribute {
    // Eight bits wide, so each value is a valid index into the 256 entries of SmallAttributeKinds;
    // a wider type would need a bounds check where that array is filled.
    std::uint8_t attribute;
    // Several attributes may share one kind: 0x0B and 0x0F both give ArrowUp, so an attribute
    // cannot be found again from its kind.
    TileKind kind;
};
// Rows are placed by their attribute value, so their order has no effect on the result. Values
// missing here, such as 0x05, become Other.
constexpr NamedAttribute NamedAttributes[] = {
    {0x00, TileKind::ClearGround},
    {0x01, TileKind::Solid},
    {0x02, TileKind::Ground},
    {0x03, TileKind::Climb},
    {0x04, TileKind::Death},
    {0x0A, TileKind::Water},
    {0x0B, TileKind::ArrowUp},
    {0x0C, TileKind::ArrowDown},
    {0x0D, TileKind::ArrowLeft},
    {0x0E, TileKind::ArrowRight},
    {0x0F, TileKind::ArrowUp},
    {0x10, TileKind::ArrowDown},
    {0x11, TileKind::ArrowLeft},
    {0x12, TileKind::ArrowRight},
    {0x13, TileKind::ArrowCurrent},
    {0x1E, TileKind::GauntletRock},
    {0x1F, TileKind::GauntletRock},
    {0x20, TileKind::Spikes},
    {0x21, TileKind::GiantRock},
    {0x22, TileKind::CoveredPowerup},
    {0x23, TileKind::RevealedPowerup},
    {0x24, TileKind::SinkHazard},
    {0x33, TileKind::SwitchA},
    {0x34, TileKind::SwitchAPressed},
    {0x35, TileKind::SwitchB},
    {0x36, TileKind::SwitchBPressed},
    {0x37, TileKind::MultiSwitch},
    {0x38, TileKind::MultiSwitchPressed},
    {0x39, TileKind::SwitchC},
    {0x3A, TileKind::SwitchCPressed},
    {0x3B, TileKind::UpDownSwitch},
    {0x3C, TileKind::UpDownSwitchPressed},
    {0x3D, TileKind::SecretSwitch},
    {0x3E, TileKind::SecretSwitchUsed},
    {0x3F, TileKind::TimeSwitch},
    {0x40, TileKind::TimeSwitchPressed},
    {0x41, TileKind::CheckpointSwitch},
    {0x42, TileKind::CheckpointSwitchPressed},
    {0x5D, TileKind::CheckpointPyramidDown},
    {0x5E, TileKind::CheckpointPyramidUp},
    {0x5F, TileKind::WhitePyramidDown},
    {0x60, TileKind::WhitePyramidUp},
    {0x61, TileKind::OrangePyramidDown},
    {0x62, TileKind::OrangePyramidUp},
    {0x63, TileKind::BlackPyramidDown},
    {0x64, TileKind::BlackPyramidUp},
    {0x65, TileKind::GreenPyramidDown},
    {0x66, TileKind::GreenPyramidUp},
    {0x67, TileKind::RedPyramidDown},
    {0x68, TileKind::RedPyramidUp},
    {0x69, TileKind::PurplePyramidDown},
    {0x6A, TileKind::PurplePyramidUp},
    {0x6B, TileKind::WaterBridgeDown},
    {0x6C, TileKind::WaterBridgeUp},
    {0x6D, TileKind::DeathBridgeDown},
    {0x6E, TileKind::DeathBridgeUp},
    {0x6F, TileKind::CrumblingWaterBridge},
    {0x70, TileKind::CrumblingDeathBridge},
    {0x71, TileKind::ToggleWaterBridgeDown},
    {0x72, TileKind::ToggleWaterBridgeUp},
    {0x73, TileKind::ToggleDeathBridgeDown},
    {0x74, TileKind::ToggleDeathBridgeUp},
    {0x96, TileKind::HiddenPowerup},
    {0x97, TileKind::GauntletBrick},
    {0x98, TileKind::GauntletBrick},
    {0x99, TileKind::GauntletBrick},
    {0x9A, TileKind::PathBlocker},
};

// The kind of every attribute below 256; every larger one is Other.
constexpr std::array<TileKind, 256> SmallAttributeKinds = [] {
    // Built while compiling, so a lookup costs one array read and needs no set-up at run time.
    std::array<TileKind, 256> kinds{};
    // Must come before the named rows are stored. The empty braces above leave each entry at zero,
    // which is ClearGround, so without this step an unnamed attribute such as 0x05 would pass for
    // clear ground.
    kinds.fill(TileKind::Other);
    for (const NamedAttribute& named : NamedAttributes) {
        // The row {0x0A, Water} sets entry 10. Were an attribute listed twice, the later row would
        // win.
        kinds[named.attribute] = named.kind;
    }
    return kinds;
}();

} // namespace

// TileKindName indexes this by the enum's number, so the order must follow TileKind exactly, not
// the attribute order used above. A surplus name fails to compile, but a missing one only leaves
// empty text at the end, and a swapped pair goes unnoticed.
const std::array<std::string_view, TileKindCount> tileKindNames = {
    "clear ground",
    "solid (wall)",
    "ground (one-way platform)",
    "climb",
    "death",
    "water",
    "arrow up",
    "arrow down",
    "arrow left",
    "arrow right",
    "arrow current",
    "gauntlet rock (breakable)",
    "spikes",
    "giant rock",
    "covered powerup",
    "revealed powerup",
    "sink hazard",
    "hidden powerup",
    "gauntlet brick",
    "switch A",
    "switch A, pressed",
    "switch B",
    "switch B, pressed",
    "switch C",
    "switch C, pressed",
    "multi switch",
    "multi switch, pressed",
    "up-down switch",
    "up-down switch, pressed",
    "secret switch",
    "secret switch, used",
    "time switch",
    "time switch, pressed",
    "checkpoint switch",
    "checkpoint switch, pressed",
    "checkpoint pyramid down",
    "checkpoint pyramid up",
    "white pyramid down",
    "white pyramid up",
    "orange pyramid down",
    "orange pyramid up",
    "black pyramid down",
    "black pyramid up",
    "green pyramid down",
    "green pyramid up",
    "red pyramid down",
    "red pyramid up",
    "purple pyramid down",
    "purple pyramid up",
    "water bridge down",
    "water bridge up",
    "death bridge down",
    "death bridge up",
    "crumbling water bridge",
    "crumbling death bridge",
    "toggle water bridge down",
    "toggle water bridge up",
    "toggle death bridge down",
    "toggle death bridge up",
    "path blocker",
    "other",
    "mixed",
    "no tile",
    "filled",
    "unknown",
};

// Answers for a single attribute only, so it never gives Mixed, NoTile, Filled or Unknown:
// ReadTileAttributes picks Mixed from the record's tag, and TileAttributes::KindOf picks the other
// three from the tile value.
TileKind KindOfAttribute(std::uint32_t attribute)
{
    // The size test comes first because the attribute is a full 32-bit value from the document:
    // 0x0A reads Water from the array, while 0x100 is past its end and gives Other.
    return attribute < SmallAttributeKinds.size() ? SmallAttributeKinds[attribute] : TileKind::Other;
}
