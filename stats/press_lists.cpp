// Where the lists that a press reads name what is no switch of theirs.

#include "stats/press_lists.h"

#include <optional>
#include <vector>

namespace {

// The first ID of the list that is no switch of the type (a switch whose tile is unsettled may be
// of any type); none when each is one.
std::optional<std::int32_t> FirstStranger(const SwitchWiring& wiring, std::span<const std::int32_t> list,
                                          SwitchType type)
{
    // An empty list passes, as the loop never runs; a caller to whom emptiness is a fault must
    // test for it itself, as CheckCheckpointTrigger does.
    for (const std::int32_t id : list) {
        const std::uint32_t group = wiring.switchIds.GroupOf(id);
        // NoGroup is tested first because it is no index into groupMasks. A mask joins all the
        // switches that share the ID, so one switch of the type, or one unsettled, is enough for
        // the ID to pass.
        if (group == IdIndex::NoGroup || (wiring.groupMasks[group] & (TypeBit(type) | AnyTypeBit)) == 0) {
            return id;
        }
    }
    return std::nullopt;
}

std::string_view SwitchWords(SwitchType type)
{
    return type == SwitchType::Checkpoint ? "checkpoint plate" : "multi switch";
}

void CheckCheckpointTrigger(const SwitchWiring& wiring, const WiredTrigger& trigger, FindingPlaces& places)
{
    const std::span<const std::int32_t> list = wiring.List(trigger);
    // Without a readable tile table the switches were never given a type, so no stranger is sought
    // and only an empty list counts as a fault.
    const std::optional<std::int32_t> stranger =
        list.empty() || !wiring.typed ? std::nullopt : FirstStranger(wiring, list, SwitchType::Checkpoint);
    if (!list.empty() && !stranger) {
        return;
    }
    places[FindingKind::CheckpointTriggerList].Add([&] {
        FindingPlace place = PlaceAt(trigger.column, trigger.row);
        const std::string where = Where(trigger.column, trigger.row);
        if (list.empty()) {
            place.text = "The checkpoint trigger at " + where +
                         " lists no checkpoint plate before its first 0, so the game ends with an error.";
        } else {
            // A list that is not empty gets here only with a stranger, since the function has
            // returned otherwise, so the optional holds a value.
            place.id = *stranger;
            place.text = "The checkpoint trigger at " + where + " lists " + std::to_string(*stranger) +
                         ", and no checkpoint plate has that ID, so the game ends with an error.";
        }
        return place;
    });
}

// What the triggers of one switch group list, for one type of switch: how many of them list a
// stranger, and the first such trigger with its stranger.
struct GroupLists {
    std::size_t faulty = 0;
    std::uint32_t firstTrigger = 0;
    std::int32_t firstStranger = 0;
};

GroupLists ListsOf(const SwitchWiring& wiring, std::uint32_t group, SwitchType type)
{
    GroupLists lists;
    // A trigger can name the switch after its first 0 and so have an empty list; it then counts as
    // having no stranger.
    for (const std::uint32_t trigger : wiring.TriggersOf(group)) {
        const std::optional<std::int32_t> stranger =
            FirstStranger(wiring, wiring.List(wiring.triggers[trigger]), type);
        // The increment runs only for a trigger with a stranger, and the old count is 0 only for
        // the first of them, so later ones raise the count but leave the example that the message
        // quotes.
        if (stranger && lists.faulty++ == 0) {
            lists.firstTrigger = trigger;
            lists.firstStranger = *stranger;
        }
    }
    return lists;
}

} // namespace

void FindPressLists(const SwitchWiring& wiring, FindingPlaces& places)
{
    for (const WiredTrigger& trigger : wiring.triggers) {
        if (trigger.logic == TriggerLogic::CheckpointTrigger) {
            CheckCheckpointTrigger(wiring, trigger, places);
        }
    }
    // The checkpoint triggers come before this test because an empty list is a fault even where no
    // types are known; all that follows needs the types.
    if (!wiring.typed) {
        return;
    }
    // Each group's lists are read once for each of the two types, however many switches share it.
    std::vector<std::optional<GroupLists>> multi(wiring.switchIds.GroupCount());
    // One ID can belong to both a multi switch and a checkpoint plate, whose lists are held to
    // different types, so each type keeps its own results by group.
    std::vector<std::optional<GroupLists>> plates(wiring.switchIds.GroupCount());
    for (const WiredSwitch& wired : wiring.switches) {
        if (wired.tile != SwitchTile::Switch || !wired.Found() ||
            (wired.type != SwitchType::Multi && wired.type != SwitchType::Checkpoint)) {
            continue;
        }
        const std::uint32_t group = wiring.switchIds.GroupOf(wired.id);
        // This is a reference into the vector, so the assignment below fills the slot for later
        // switches of the group.
        std::optional<GroupLists>& known = wired.type == SwitchType::Multi ? multi[group] : plates[group];
        if (!known) {
            known = ListsOf(wiring, group, wired.type);
        }
        if (known->faulty == 0) {
            continue;
        }
        const std::size_t triggers = wiring.TriggersOf(group).size();
        // At least one trigger is faulty here, so a group without triggers never gets this far. Of
        // 3 triggers, 3 faulty give MultiSwitchList and 2 give MultiSwitchListMaybe; both kinds
        // serve checkpoint plates too.
        const bool every = known->faulty == triggers;
        places[every ? FindingKind::MultiSwitchList : FindingKind::MultiSwitchListMaybe].Add([&] {
            FindingPlace place = PlaceAt(wired.column, wired.row);
            place.id = known->firstStranger;
            const WiredTrigger& first = wiring.triggers[known->firstTrigger];
            const std::string words(SwitchWords(wired.type));
            const std::string lists = "the trigger at " + Where(first.column, first.row) + " lists " +
                                      std::to_string(known->firstStranger) + " before its first 0, and no " +
                                      words + " has that ID";
            place.text = "Pressing the " + words + " at " + Where(wired.column, wired.row) +
                         (every ? " ends the game: every trigger that names it lists an ID that is no " +
                                      words + " (" + lists + ")."
                                : " ends the game when the game takes first one of the " +
                                      std::to_string(known->faulty) + " of its " + std::to_string(triggers) +
                                      " triggers that list an ID that is no " + words + " (" + lists +
                                      "); which comes first is the game's own order.");
            return place;
        });
    }
}
