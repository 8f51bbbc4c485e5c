#pragma once
// The level's machinery as the plan draws its links: the switches, the triggers, and which
// triggers each ID's switches run, with the teleporters, secret teleporters and start points,
// laid out in memory for the page to read where they lie.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/play_objects.h"
#include "stats/switch_wiring.h"

// The numbers of one record of a flat array, named in the order in which they lie: a record is
// Stride numbers. The page reads the records by these names, which the module tells it.
template <std::size_t N> struct RecordLayout {
    std::string_view array;
    std::array<std::string_view, N> fields;
    static constexpr std::size_t Stride = N;

    // Where the number named `name` lies in a record; a name that is not in the list does not
    // compile.
    consteval std::size_t operator[](std::string_view name) const
    {
        for (std::size_t n = 0; n < N; ++n) {
            if (fields[n] == name) {
                return n;
            }
        }
        throw "no such field";
    }
};

// A switch: its ID, tile, Speed X/Y tile, type (-1 where its tile is no switch), whether it starts
// pressed (-1 then), whether it is found from its tile and its ID's group (-1 for none).
inline constexpr RecordLayout<9> SwitchLayout{
    "switches", {"id", "column", "row", "targetColumn", "targetRow", "type", "pressed", "found", "group"}};
// A trigger: its tile and its logic.
inline constexpr RecordLayout<3> TriggerLayout{"triggers", {"column", "row", "logic"}};
// A teleporter: its tile, the tile it sends a Grunt to, its kind (a TeleporterKind), its Smarts and
// its colour.
inline constexpr RecordLayout<7> TeleporterLayout{
    "teleporters", {"column", "row", "targetColumn", "targetRow", "kind", "smarts", "colour"}};
// A secret teleporter's trigger: its tile, where the teleporter opens, where it leads and where the
// way back appears.
inline constexpr RecordLayout<8> SecretTeleporterLayout{
    "secretTeleporters",
    {"column", "row", "openColumn", "openRow", "targetColumn", "targetRow", "backColumn", "backRow"}};
// A start point: its tile and the player it places a Grunt for.
inline constexpr RecordLayout<3> StartLayout{"starts", {"column", "row", "player"}};

// The switches and triggers of a wiring, flat, as SwitchLayout and TriggerLayout lay them out; the
// groups that each trigger names, and the switches of each group (the triggers of each group are
// the wiring's own); and the level's teleporters, secret teleporters and start points, flat.
struct PlanMachinery {
    std::vector<std::int32_t> switches;
    std::vector<std::int32_t> triggers;
    std::vector<std::uint32_t> triggerGroupStarts;
    std::vector<std::uint32_t> triggerGroups;
    std::vector<std::uint32_t> groupSwitchStarts;
    std::vector<std::uint32_t> groupSwitches;
    std::vector<std::int32_t> teleporters;
    std::vector<std::int32_t> secretTeleporters;
    std::vector<std::int32_t> starts;
};

// The machinery of `wiring`, worked out from its groups in one pass over its switches and one
// over its triggers' names, and the objects of `play` that send and start Grunts.
PlanMachinery MakePlanMachinery(const SwitchWiring& wiring, const PlayObjects& play);

// The machinery as the plan's JSON object: the counts, where each array lies, and the names of
// the switch types, trigger logics and teleporter kinds by their numbers.
void AppendMachineryJson(std::string& out, const PlanMachinery& machinery, const SwitchWiring& wiring);

// The layouts of the flat arrays as the page reads them: by each array's name, its stride and
// the names of its numbers in order.
void AppendMachineryLayoutJson(std::string& out);
