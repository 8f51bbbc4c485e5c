// The level's machinery laid out for the plan's links, from the wiring gathered with the level.
#include "web/module/plan_machinery.h"

#include <span>

#include "map/map_text.h"
#include "stats/json_writer.h"

namespace {

using json::AppendKey;
using json::AppendNumber;

// Where the numbers of `items` lie in the module's memory.
template <typename Item> void AppendAt(std::string& out, std::string_view key, std::span<const Item> items)
{
    AppendKey(out, key);
    AppendNumber(out, reinterpret_cast<std::uintptr_t>(items.data()));
}

} // namespace

PlanMachinery MakePlanMachinery(const SwitchWiring& wiring)
{
    PlanMachinery made;
    const std::uint32_t groups = wiring.switchIds.GroupCount();
    made.switches.reserve(wiring.switches.size() * PlanMachinery::SwitchFields);
    made.groupSwitchStarts.reserve(std::size_t{groups} + 1);
    made.groupSwitchStarts.push_back(0);
    for (std::uint32_t group = 0; group < groups; ++group) {
        for (const std::uint32_t member : wiring.switchIds.Members(group)) {
            made.groupSwitches.push_back(member);
        }
        made.groupSwitchStarts.push_back(static_cast<std::uint32_t>(made.groupSwitches.size()));
    }
    for (const WiredSwitch& wired : wiring.switches) {
        const bool typed = wired.tile == SwitchTile::Switch;
        const std::uint32_t group = wiring.switchIds.GroupOf(wired.id);
        made.switches.insert(
            made.switches.end(),
            {wired.id, static_cast<std::int32_t>(wired.column), static_cast<std::int32_t>(wired.row),
             wired.targetColumn, wired.targetRow, typed ? static_cast<std::int32_t>(wired.type) : -1,
             typed ? static_cast<std::int32_t>(wired.pressed) : -1, static_cast<std::int32_t>(wired.Found()),
             group == IdIndex::NoGroup ? -1 : static_cast<std::int32_t>(group)});
    }
    made.triggers.reserve(wiring.triggers.size() * PlanMachinery::TriggerFields);
    made.triggerGroupStarts.reserve(wiring.triggers.size() + 1);
    made.triggerGroupStarts.push_back(0);
    for (const WiredTrigger& trigger : wiring.triggers) {
        made.triggers.insert(made.triggers.end(), {static_cast<std::int32_t>(trigger.column),
                                                   static_cast<std::int32_t>(trigger.row),
                                                   static_cast<std::int32_t>(trigger.logic)});
        for (const std::int32_t name : wiring.Names(trigger)) {
            const std::uint32_t group = wiring.switchIds.GroupOf(name);
            if (group != IdIndex::NoGroup) {
                made.triggerGroups.push_back(group);
            }
        }
        made.triggerGroupStarts.push_back(static_cast<std::uint32_t>(made.triggerGroups.size()));
    }
    return made;
}

void AppendMachineryJson(std::string& out, const PlanMachinery& machinery, const SwitchWiring& wiring)
{
    out += '{';
    AppendKey(out, "switchCount");
    AppendNumber(out, wiring.switches.size());
    AppendKey(out, "triggerCount");
    AppendNumber(out, wiring.triggers.size());
    AppendKey(out, "groupCount");
    AppendNumber(out, wiring.switchIds.GroupCount());
    AppendKey(out, "triggerGroupCount");
    AppendNumber(out, machinery.triggerGroups.size());
    AppendKey(out, "groupTriggerCount");
    AppendNumber(out, wiring.groupTriggers.size());
    AppendAt(out, "switchesAt", std::span<const std::int32_t>(machinery.switches));
    AppendAt(out, "triggersAt", std::span<const std::int32_t>(machinery.triggers));
    AppendAt(out, "triggerGroupStartsAt", std::span<const std::uint32_t>(machinery.triggerGroupStarts));
    AppendAt(out, "triggerGroupsAt", std::span<const std::uint32_t>(machinery.triggerGroups));
    AppendAt(out, "groupSwitchStartsAt", std::span<const std::uint32_t>(machinery.groupSwitchStarts));
    AppendAt(out, "groupSwitchesAt", std::span<const std::uint32_t>(machinery.groupSwitches));
    AppendAt(out, "groupTriggerStartsAt", std::span<const std::uint32_t>(wiring.groupTriggerStarts));
    AppendAt(out, "groupTriggersAt",
             std::span<const std::uint32_t>(wiring.groupTriggers.data(), wiring.groupTriggers.size()));
    AppendKey(out, "types");
    out += '[';
    for (std::size_t type = 0; type < SwitchTypeCount; ++type) {
        out += type > 0 ? "," : "";
        AppendJsonString(out, SwitchTypeName(static_cast<SwitchType>(type)));
    }
    out += ']';
    AppendKey(out, "logics");
    out += '[';
    for (const TriggerLogic logic :
         {TriggerLogic::TileTrigger, TriggerLogic::TileSecretTrigger, TriggerLogic::CheckpointTrigger}) {
        out += out.back() == '[' ? "" : ",";
        AppendJsonString(out, TriggerLogicName(logic));
    }
    out += ']';
    out += '}';
}
