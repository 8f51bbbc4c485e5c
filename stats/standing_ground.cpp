// Where a Grunt can stand as the level starts.

#include "stats/standing_ground.h"

#include "map/cmap.h"

namespace {

// The kinds whose tiles the game flags as no place for a Grunt.
bool BlocksGrunt(TileKind kind)
{
    switch (kind) {
    case TileKind::Solid:
    case TileKind::Death:
    case TileKind::Water:
    case TileKind::GauntletRock:
    case TileKind::GiantRock:
    case TileKind::Spikes:
    case TileKind::RevealedPowerup:
    case TileKind::SinkHazard:
    case TileKind::CheckpointPyramidDown:
    case TileKind::WhitePyramidDown:
    case TileKind::OrangePyramidDown:
    case TileKind::BlackPyramidDown:
    case TileKind::GreenPyramidDown:
    case TileKind::RedPyramidDown:
    case TileKind::PurplePyramidDown:
    case TileKind::WaterBridgeUp:
    case TileKind::DeathBridgeUp:
    case TileKind::ToggleWaterBridgeUp:
    case TileKind::ToggleDeathBridgeUp:
    case TileKind::GauntletBrick:
    case TileKind::PathBlocker:
    case TileKind::NoTile:
        return true;
    // Arrows are left to IsArrow rather than named above; a kind that is neither listed nor an
    // arrow does not block.
    default:
        return IsArrow(kind);
    }
}

// The kinds of water, on which a Grunt with a Toob may start.
bool IsWater(TileKind kind)
{
    return kind == TileKind::Water || kind == TileKind::WaterBridgeUp ||
           kind == TileKind::ToggleWaterBridgeUp;
}

} // namespace

// The map and the terrain are kept by reference and must outlive this object; `play` is read only
// here, so exits added to it later go unseen.
StandingGround::StandingGround(const CMap& map, const TileAttributes& terrain, const PlayObjects& play)
    : map(map), terrain(terrain)
{
    // The exits are few, so their tiles are searched for rather than given a bit each.
    for (const ExitTile& exit : play.exits) {
        exits.Add(exit.column, exit.row);
    }
    exits.Seal();
}

TileKind StandingGround::KindAt(std::int64_t column, std::int64_t row) const
{
    // Off the plane this answers NoTile, so a caller who must tell the two apart needs At.
    const std::optional<std::uint32_t> value = map.TileAt(column, row);
    return value ? terrain.KindOf(*value) : TileKind::NoTile;
}

Standing StandingGround::At(std::int64_t column, std::int64_t row, bool onWater) const
{
    const std::optional<std::uint32_t> value = map.TileAt(column, row);
    if (!value) {
        return Standing::OffPlane;
    }
    const TileKind kind = terrain.KindOf(*value);
    if (kind == TileKind::NoTile) {
        return Standing::NoTile;
    }
    // Being on water lifts only the block of the water kinds; the exits are still tested below, so
    // water beside an exit is refused too.
    if (BlocksGrunt(kind) && !(onWater && IsWater(kind))) {
        return Standing::Ground;
    }
    // The square includes the tile itself. An exit at column 10, row 10 thus bars columns 9 to 11
    // in rows 9 to 11.
    for (std::int64_t c = column - 1; c <= column + 1; ++c) {
        for (std::int64_t r = row - 1; r <= row + 1; ++r) {
            // At the plane's edge c or r is -1, which the casts would turn into 4294967295, so
            // negatives are dropped first.
            if (c >= 0 && r >= 0 &&
                exits.Holds(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r))) {
                return Standing::NearExit;
            }
        }
    }
    return Standing::Free;
}

std::string WhyBlocked(const StandingGround& ground, Standing standing, std::int64_t column, std::int64_t row)
{
    switch (standing) {
    case Standing::OffPlane:
        return "lies off the plane";
    case Standing::NoTile:
        return "is a tile that draws nothing";
    case Standing::NearExit:
        return "lies within one tile of an exit";
    case Standing::Ground:
        // The kind is read again from the map, so `column` and `row` must be the ones for which At
        // gave this standing.
        return "is a tile of the kind \"" + std::string(TileKindName(ground.KindAt(column, row))) + "\"";
    // A free tile has no reason to tell and yields an empty string.
    case Standing::Free:
        break;
    }
    return {};
}
