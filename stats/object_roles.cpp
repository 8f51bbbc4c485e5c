// The roles that the listings give an object, by its logic.

#include "stats/object_roles.h"

// Turns the logic text of an object into an enum value by switching on its length, so that only
// names of that length are compared. LogicOf knows five names and answers Other for the rest;
// LevelLogicOf does the same for eight further names and answers None. Neither calls the other or
// keeps any state. An empty text has the length of no name and falls to the default.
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

// A name of the listings gets None here, even where its length matches: "TileTriggerSwitch" has 17
// characters, as "TileSecretTrigger" has, but equals neither name of that case.
LevelLogic LevelLogicOf(std::string_view name)
{
    using namespace logic;
    // The length picks the one or two names to compare.
    switch (name.size()) {
    case Brickz.size():
        return name == Brickz ? LevelLogic::Brickz : LevelLogic::None;
    case TileTrigger.size():
        // Two names share this case label, so a change in the length of one alone must not
        // compile; "ExitTrigger" would otherwise never be reached.
        static_assert(TileTrigger.size() == ExitTrigger.size());
        return name == TileTrigger   ? LevelLogic::TileTrigger
               : name == ExitTrigger ? LevelLogic::ExitTrigger
                                     : LevelLogic::None;
    case TileSecretTrigger.size():
        static_assert(TileSecretTrigger.size() == CheckpointTrigger.size());
        return name == TileSecretTrigger   ? LevelLogic::TileSecretTrigger
               : name == CheckpointTrigger ? LevelLogic::CheckpointTrigger
                                           : LevelLogic::None;
    case GruntStartingPoint.size():
        return name == GruntStartingPoint ? LevelLogic::GruntStartingPoint : LevelLogic::None;
    case Teleporter.size():
        return name == Teleporter ? LevelLogic::Teleporter : LevelLogic::None;
    case Wormhole.size():
        return name == Wormhole ? LevelLogic::Wormhole : LevelLogic::None;
    default:
        return LevelLogic::None;
    }
}
