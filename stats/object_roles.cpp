// The roles that the listings give an object, by its logic.

#include "stats/object_roles.h"

Logic LogicOf(const ObjectRecord& object)
{
    const std::string_view text = object.logic;
    // The lengths of the five names differ, so the length alone picks the one name to compare.
    switch (text.size()) {
    case logic::InGameIcon.size():
        return text == logic::InGameIcon ? Logic::InGameIcon : Logic::Other;
    case logic::CoveredPowerup.size():
        return text == logic::CoveredPowerup ? Logic::CoveredPowerup : Logic::Other;
    case logic::GiantRock.size():
        return text == logic::GiantRock ? Logic::GiantRock : Logic::Other;
    case logic::SecretTeleporterTrigger.size():
        return text == logic::SecretTeleporterTrigger ? Logic::SecretTeleporterTrigger : Logic::Other;
    case logic::TileTriggerSwitch.size():
        return text == logic::TileTriggerSwitch ? Logic::TileTriggerSwitch : Logic::Other;
    default:
        return Logic::Other;
    }
}

LevelLogic LevelLogicOf(std::string_view logic)
{
    constexpr std::string_view Brickz = "Brickz";
    constexpr std::string_view TileTrigger = "TileTrigger";
    constexpr std::string_view TileSecretTrigger = "TileSecretTrigger";
    constexpr std::string_view CheckpointTrigger = "CheckpointTrigger";
    constexpr std::string_view GruntStartingPoint = "GruntStartingPoint";
    constexpr std::string_view ExitTrigger = "ExitTrigger";
    constexpr std::string_view Teleporter = "Teleporter";
    constexpr std::string_view Wormhole = "Wormhole";
    // The length picks the one or two names to compare.
    switch (logic.size()) {
    case Brickz.size():
        return logic == Brickz ? LevelLogic::Brickz : LevelLogic::None;
    case TileTrigger.size():
        static_assert(TileTrigger.size() == ExitTrigger.size());
        return logic == TileTrigger   ? LevelLogic::TileTrigger
               : logic == ExitTrigger ? LevelLogic::ExitTrigger
                                      : LevelLogic::None;
    case TileSecretTrigger.size():
        static_assert(TileSecretTrigger.size() == CheckpointTrigger.size());
        return logic == TileSecretTrigger   ? LevelLogic::TileSecretTrigger
               : logic == CheckpointTrigger ? LevelLogic::CheckpointTrigger
                                            : LevelLogic::None;
    case GruntStartingPoint.size():
        return logic == GruntStartingPoint ? LevelLogic::GruntStartingPoint : LevelLogic::None;
    case Teleporter.size():
        return logic == Teleporter ? LevelLogic::Teleporter : LevelLogic::None;
    case Wormhole.size():
        return logic == Wormhole ? LevelLogic::Wormhole : LevelLogic::None;
    default:
        return LevelLogic::None;
    }
}
