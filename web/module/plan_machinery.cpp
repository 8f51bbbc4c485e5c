// The level's machinery laid out for the plan's links, from the wiring and the objects gathered
// with the level.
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
    // The address is a plain number that holds only while the array is neither freed nor grown. An
    // empty array may give any address, so a reader must go by the count.
    AppendNumber(out, reinterpret_cast<std::uintptr_t>(items.data()));
}

// Room for one more record of `layout` at the end of `into`; answers its first number.
template <std::size_t N> std::int32_t* NewRecord(std::vector<std::int32_t>& into, const RecordLayout<N>&)
{
    // The new numbers start as 0, so a field that the caller forgets reads as 0, not as absent.
    // With 9 numbers held and N = 9, the array grows to 18 and the answer points at number 9. The
    // layout argument serves only to give N. The pointer is good until the array next grows.
    into.resize(into.size() + N);
    return into.data() + (into.size() - N);
}

std::int32_t Signed(std::uint32_t value)
{
    // Values up to 2147483647 stay as they are; larger ones turn negative.
    return static_cast<std::int32_t>(value);
}

// Keeps the wiring's order, so record n is switch n.
void AddSwitches(PlanMachinery& made, const SwitchWiring& wiring)
{
    // Room is counted in numbers, not records: 3 switches need 27.
    made.switches.reserve(wiring.switches.size() * SwitchLayout.Stride);
    for (const WiredSwitch& wired : wiring.switches) {
        // Type and pressed count only for a tile that is SwitchTile::Switch. Any other tile gets
        // -1 in both, which keeps "not pressed" (0) apart from "does not apply".
        const bool typed = wired.tile == SwitchTile::Switch;
        const std::uint32_t group = wiring.switchIds.GroupOf(wired.id);
        std::int32_t* record = NewRecord(made.switches, SwitchLayout);
        record[SwitchLayout["id"]] = wired.id;
        record[SwitchLayout["column"]] = Signed(wired.column);
        record[SwitchLayout["row"]] = Signed(wired.row);
        record[SwitchLayout["targetColumn"]] = wired.targetColumn;
        record[SwitchLayout["targetRow"]] = wired.targetRow;
        record[SwitchLayout["type"]] = typed ? static_cast<std::int32_t>(wired.type) : -1;
        record[SwitchLayout["pressed"]] = typed ? static_cast<std::int32_t>(wired.pressed) : -1;
        record[SwitchLayout["found"]] = static_cast<std::int32_t>(wired.Found());
        // NoGroup is tested before the conversion, so that the page sees -1 whatever number stands
        // for it in the index.
        record[SwitchLayout["group"]] = group == IdIndex::NoGroup ? -1 : Signed(group);
    }
}

// Besides the records, builds a list of ranges: the groups of trigger t are triggerGroups from
// triggerGroupStarts[t] up to, not including, triggerGroupStarts[t + 1]. Three triggers that name
// groups {2}, none and {0, 2} give the starts 0, 1, 1, 3 and the groups 2, 0, 2.
void AddTriggers(PlanMachinery& made, const SwitchWiring& wiring)
{
    made.triggers.reserve(wiring.triggers.size() * TriggerLayout.Stride);
    made.triggerGroupStarts.reserve(wiring.triggers.size() + 1);
    // The leading 0 opens the first range, so there is one start more than there are triggers,
    // even when there are none.
    made.triggerGroupStarts.push_back(0);
    for (const WiredTrigger& trigger : wiring.triggers) {
        std::int32_t* record = NewRecord(made.triggers, TriggerLayout);
        record[TriggerLayout["column"]] = Signed(trigger.column);
        record[TriggerLayout["row"]] = Signed(trigger.row);
        record[TriggerLayout["logic"]] = static_cast<std::int32_t>(trigger.logic);
        for (const std::int32_t name : wiring.Names(trigger)) {
            const std::uint32_t group = wiring.switchIds.GroupOf(name);
            // A name that no group answers to is dropped here, so a trigger's range can be shorter
            // than its list of names, or empty.
            if (group != IdIndex::NoGroup) {
                made.triggerGroups.push_back(group);
            }
        }
        // Pushed for a trigger without groups too; leaving it out would shift the ranges of all
        // the triggers after it.
        made.triggerGroupStarts.push_back(static_cast<std::uint32_t>(made.triggerGroups.size()));
    }
}

void AddPlayObjects(PlanMachinery& made, const PlayObjects& play)
{
    made.teleporters.reserve(play.teleporters.size() * TeleporterLayout.Stride);
    for (const TeleporterObject& teleporter : play.teleporters) {
        std::int32_t* record = NewRecord(made.teleporters, TeleporterLayout);
        record[TeleporterLayout["column"]] = Signed(teleporter.column);
        record[TeleporterLayout["row"]] = Signed(teleporter.row);
        record[TeleporterLayout["targetColumn"]] = teleporter.targetColumn;
        record[TeleporterLayout["targetRow"]] = teleporter.targetRow;
        // The kind is worked out from the Smarts value, which is also kept raw in the next field.
        record[TeleporterLayout["kind"]] = static_cast<std::int32_t>(TeleporterKindOf(teleporter.smarts));
        record[TeleporterLayout["smarts"]] = teleporter.smarts;
        record[TeleporterLayout["colour"]] = teleporter.colour;
    }
    made.secretTeleporters.reserve(play.secretTeleporters.size() * SecretTeleporterLayout.Stride);
    for (const SecretTeleporterObject& secret : play.secretTeleporters) {
        std::int32_t* record = NewRecord(made.secretTeleporters, SecretTeleporterLayout);
        record[SecretTeleporterLayout["column"]] = Signed(secret.column);
        record[SecretTeleporterLayout["row"]] = Signed(secret.row);
        record[SecretTeleporterLayout["openColumn"]] = secret.openColumn;
        record[SecretTeleporterLayout["openRow"]] = secret.openRow;
        record[SecretTeleporterLayout["targetColumn"]] = secret.targetColumn;
        record[SecretTeleporterLayout["targetRow"]] = secret.targetRow;
        record[SecretTeleporterLayout["backColumn"]] = secret.backColumn;
        record[SecretTeleporterLayout["backRow"]] = secret.backRow;
    }
    made.starts.reserve(play.starts.size() * StartLayout.Stride);
    for (const StartPoint& start : play.starts) {
        std::int32_t* record = NewRecord(made.starts, StartLayout);
        record[StartLayout["column"]] = Signed(start.column);
        record[StartLayout["row"]] = Signed(start.row);
        record[StartLayout["player"]] = start.player;
    }
}

// The names of `count` things numbered from 0, as a JSON array.
template <typename NameOf>
void AppendNames(std::string& out, std::string_view key, std::size_t count, NameOf nameOf)
{
    // A name's place in the array is the number it stands for, so nameOf must answer for each
    // number from 0 to count - 1.
    AppendKey(out, key);
    out += '[';
    for (std::size_t n = 0; n < count; ++n) {
        out += n > 0 ? "," : "";
        AppendJsonString(out, nameOf(n));
    }
    out += ']';
}

// How many records of `layout` `numbers` holds, and where they lie.
template <std::size_t N>
void AppendRecords(std::string& out, const RecordLayout<N>& layout, const std::vector<std::int32_t>& numbers)
{
    AppendKey(out, layout.array);
    out += '{';
    AppendKey(out, "count");
    // Records, not numbers: 18 numbers of a 9-number layout count as 2.
    AppendNumber(out, numbers.size() / N);
    AppendAt(out, "at", std::span<const std::int32_t>(numbers));
    out += '}';
}

// A layout's stride and the names of its numbers.
template <std::size_t N> void AppendLayout(std::string& out, const RecordLayout<N>& layout)
{
    AppendKey(out, layout.array);
    out += '{';
    AppendKey(out, "stride");
    AppendNumber(out, layout.Stride);
    // The names go out in the order of the layout, so a name's place in "fields" is its offset
    // within a record.
    AppendNames(out, "fields", N, [&layout](std::size_t n) { return layout.fields[n]; });
    out += '}';
}

} // namespace

// Groups are flattened as ranges first, in the same manner as the triggers' groups: groups of 2
// and 1 members give the starts 0, 2, 3. The steps after it fill separate arrays and do not depend
// on each other.
PlanMachinery MakePlanMachinery(const SwitchWiring& wiring, const PlayObjects& play)
{
    PlanMachinery made;
    const std::uint32_t groups = wiring.switchIds.GroupCount();
    made.groupSwitchStarts.reserve(std::size_t{groups} + 1);
    made.groupSwitchStarts.push_back(0);
    for (std::uint32_t group = 0; group < groups; ++group) {
        for (const std::uint32_t member : wiring.switchIds.Members(group)) {
            made.groupSwitches.push_back(member);
        }
        // Closes the group's range; the last start is also the length of groupSwitches, which the
        // JSON does not state by a count of its own.
        made.groupSwitchStarts.push_back(static_cast<std::uint32_t>(made.groupSwitches.size()));
    }
    AddSwitches(made, wiring);
    AddTriggers(made, wiring);
    AddPlayObjects(made, play);
    return made;
}

// Writes addresses, not contents, so both `machinery` and `wiring` must stay in place and
// unchanged for as long as the page reads them. `wiring` must be the one that `machinery` was made
// from: the counts come from it, while most of the arrays are in `machinery`.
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
    AppendKey(out, "records");
    out += '{';
    AppendRecords(out, SwitchLayout, machinery.switches);
    AppendRecords(out, TriggerLayout, machinery.triggers);
    AppendRecords(out, TeleporterLayout, machinery.teleporters);
    AppendRecords(out, SecretTeleporterLayout, machinery.secretTeleporters);
    AppendRecords(out, StartLayout, machinery.starts);
    out += '}';
    // The starts have no counts of their own: this array holds triggerCount + 1 numbers, and
    // groupSwitchStarts holds groupCount + 1.
    AppendAt(out, "triggerGroupStartsAt", std::span<const std::uint32_t>(machinery.triggerGroupStarts));
    AppendAt(out, "triggerGroupsAt", std::span<const std::uint32_t>(machinery.triggerGroups));
    AppendAt(out, "groupSwitchStartsAt", std::span<const std::uint32_t>(machinery.groupSwitchStarts));
    AppendAt(out, "groupSwitchesAt", std::span<const std::uint32_t>(machinery.groupSwitches));
    // These two arrays lie in the wiring itself, not in a copy.
    AppendAt(out, "groupTriggerStartsAt", std::span<const std::uint32_t>(wiring.groupTriggerStarts));
    AppendAt(out, "groupTriggersAt",
             std::span<const std::uint32_t>(wiring.groupTriggers.data(), wiring.groupTriggers.size()));
    AppendNames(out, "types", SwitchTypeCount,
                [](std::size_t type) { return SwitchTypeName(static_cast<SwitchType>(type)); });
    // The order must follow the enumerators' values: a trigger's record holds its logic as a cast
    // number, and the page finds the name at that place in the list.
    static constexpr TriggerLogic Logics[] = {TriggerLogic::TileTrigger, TriggerLogic::TileSecretTrigger,
                                              TriggerLogic::CheckpointTrigger};
    AppendNames(out, "logics", std::size(Logics), [](std::size_t n) { return TriggerLogicName(Logics[n]); });
    // Takes Other as the last kind: an enumerator placed after it would go without a name.
    AppendNames(out, "teleporterKinds", static_cast<std::size_t>(TeleporterKind::Other) + 1,
                [](std::size_t kind) { return TeleporterKindName(static_cast<TeleporterKind>(kind)); });
    out += '}';
}

// Uses only the constant layouts, no addresses, so it needs no run. Each layout goes under the
// same array name as in the "records" object, which is how the two are matched; a new layout has
// to be added in both functions.
void AppendMachineryLayoutJson(std::string& out)
{
    out += '{';
    AppendLayout(out, SwitchLayout);
    AppendLayout(out, TriggerLayout);
    AppendLayout(out, TeleporterLayout);
    AppendLayout(out, SecretTeleporterLayout);
    AppendLayout(out, StartLayout);
    out += '}';
}
