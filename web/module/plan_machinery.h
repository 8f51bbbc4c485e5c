#pragma once
// The level's machinery as the plan draws its links: the switches, the triggers, and which
// triggers each ID's switches run, laid out in memory for the page to read where they lie.

#include <cstdint>
#include <string>
#include <vector>

#include "stats/switch_wiring.h"

// The switches and triggers of a wiring, flat: each switch as SwitchFields numbers (its ID, tile,
// Speed X/Y tile, type, whether it starts pressed, whether it is found from its tile and its ID's
// group), each trigger as TriggerFields (its tile and logic); the groups that each trigger names,
// and the switches of each group. The triggers of each group are the wiring's own.
struct PlanMachinery {
    static constexpr std::size_t SwitchFields = 9;
    static constexpr std::size_t TriggerFields = 3;
    std::vector<std::int32_t> switches;
    std::vector<std::int32_t> triggers;
    std::vector<std::uint32_t> triggerGroupStarts;
    std::vector<std::uint32_t> triggerGroups;
    std::vector<std::uint32_t> groupSwitchStarts;
    std::vector<std::uint32_t> groupSwitches;
};

// The machinery of `wiring`, worked out from its groups in one pass over its switches and one
// over its triggers' names.
PlanMachinery MakePlanMachinery(const SwitchWiring& wiring);

// The machinery as the plan's JSON object: the counts, where each array lies, and the names of
// the switch types and trigger logics by their numbers.
void AppendMachineryJson(std::string& out, const PlanMachinery& machinery, const SwitchWiring& wiring);
