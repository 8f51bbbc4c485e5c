// Gathers the start points, exits, teleporters and wormholes, and looks for the Warpstone.

#include "stats/play_objects.h"

#include "stats/item_catalogue.h"

namespace {

// Compared as a prefix, so longer image set names that begin with it count too, while the
// megaphone's image set must match whole.
constexpr std::string_view WarpstoneImageSet = "GAME_INGAMEICONZ_TOOLZ_WARPSTONEZ";

// Whether the object lies as the Warpstone, holds it, or calls for it as a megaphone.
bool GivesWarpstone(const ObjectRecord& object, Logic logic)
{
    // MegaphoneItem is only asked once the object is known to be or hold a megaphone, since the
    // same field means something else on other objects: TakePlayObject reads a secret teleporter's
    // row from it.
    switch (logic) {
    case Logic::InGameIcon:
        return object.imageSet.starts_with(WarpstoneImageSet) ||
               (object.imageSet == MegaphoneImageSet && object.MegaphoneItem() == WarpstoneCode);
    case Logic::CoveredPowerup:
    case Logic::GiantRock:
        return object.HeldItem() == WarpstoneCode ||
               (object.HeldItem() == MegaphoneCode && object.MegaphoneItem() == WarpstoneCode);
    default:
        return false;
    }
}

} // namespace

// Any value but 0, 1 and 2, negative ones included, is Other.
TeleporterKind TeleporterKindOf(std::int32_t smarts)
{
    switch (smarts) {
    case 0:
        return TeleporterKind::Normal;
    case 1:
        return TeleporterKind::UsedOnce;
    case 2:
        return TeleporterKind::Secret;
    default:
        return TeleporterKind::Other;
    }
}

std::string_view TeleporterKindName(TeleporterKind kind)
{
    switch (kind) {
    case TeleporterKind::Normal:
        return "teleporter";
    case TeleporterKind::UsedOnce:
        return "used-once teleporter";
    case TeleporterKind::Secret:
        return "secret teleporter";
    case TeleporterKind::Other:
        break;
    }
    // Reached for Other. The views point to string literals, so they stay valid after the call.
    return "teleporter of an unknown kind";
}

// The listings' logic is looked at first, and `levelLogic` only counts when `logic` is Other.
void TakePlayObject(PlayObjects& play, const ObjectRecord& object, Logic logic, LevelLogic levelLogic)
{
    const std::uint32_t column = TileColumn(object);
    const std::uint32_t row = TileRow(object);
    if (logic == Logic::SecretTeleporterTrigger) {
        // The accessors are named for their use on other objects; here they give, in the order of
        // the struct's fields, the opening tile, the target and the way back.
        play.secretTeleporters.push_back({column, row, object.Score(), object.MegaphoneItem(),
                                          object.TargetTileX(), object.TargetTileY(), object.HeldItem(),
                                          object.Damage()});
        return;
    }
    if (logic != Logic::Other) {
        // Once a Warpstone is found the flag stays true and later objects are not examined for it.
        play.warpstone = play.warpstone || GivesWarpstone(object, logic);
        return;
    }
    switch (levelLogic) {
    case LevelLogic::GruntStartingPoint:
        // CoveredTile reads the Smarts, here the player, and HeldItem the Powerup, here the tool.
        play.starts.push_back({column, row, object.X(), object.Y(), object.CoveredTile(), object.HeldItem()});
        return;
    case LevelLogic::ExitTrigger:
        play.exits.push_back({column, row});
        return;
    case LevelLogic::Teleporter:
        // The Smarts are stored as they are; TeleporterKindOf turns them into a kind when asked.
        play.teleporters.push_back(
            {column, row, object.TargetTileX(), object.TargetTileY(), object.CoveredTile(), object.Health()});
        return;
    case LevelLogic::Wormhole:
        // The same Smarts field is the colour of a wormhole, where a teleporter has its colour in
        // Health.
        play.wormholes.push_back({column, row, object.CoveredTile()});
        return;
    default:
        return;
    }
}
