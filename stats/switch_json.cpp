// The switches of the JSON line, each with the triggers that name it.

#include "stats/switch_json.h"

#include <algorithm>

#include "stats/first_named.h"
#include "stats/json_writer.h"

using namespace json;

namespace {

// The literal parts of a switch and of a trigger, as they are written.
constexpr char SwitchId[] = "{\"id\":";
constexpr char SwitchColumn[] = ",\"column\":";
constexpr char SwitchRow[] = ",\"row\":";
constexpr char SwitchType[] = ",\"type\":\"";
constexpr YesOrNo SwitchPressed = {"\",\"pressed\":true", "\",\"pressed\":false"};
constexpr char SwitchNoType[] = ",\"type\":null,\"pressed\":null";
constexpr char SwitchTargetColumn[] = ",\"targetColumn\":";
constexpr char SwitchTargetRow[] = ",\"targetRow\":";
constexpr YesOrNo SwitchFound = {",\"found\":true", ",\"found\":false"};
constexpr char SwitchTriggerCount[] = ",\"triggerCount\":";
constexpr char SwitchTriggers[] = ",\"triggers\":[";
constexpr char SwitchEnd[] = "]}";
constexpr char TriggerLogicKey[] = ",{\"logic\":\"";
constexpr char TriggerColumn[] = "\",\"column\":";
constexpr char TriggerRow[] = ",\"row\":";
constexpr char TriggerEnd[] = "}";

constexpr std::size_t WidestType = [] {
    std::size_t widest = 0;
    for (std::size_t type = 0; type < SwitchTypeCount; ++type) {
        widest = std::max(widest, SwitchTypeName(static_cast<::SwitchType>(type)).size());
    }
    return widest;
}();
constexpr std::size_t WidestLogic = std::max({TriggerLogicName(TriggerLogic::TileTrigger).size(),
                                              TriggerLogicName(TriggerLogic::TileSecretTrigger).size(),
                                              TriggerLogicName(TriggerLogic::CheckpointTrigger).size()});

// The room of a switch before its triggers, with the comma before it, and after them; and of a
// trigger, with the comma before it: their literal parts and each field's widest value.
constexpr std::size_t SwitchHeadRoom =
    1 + Width(SwitchId) + NumberWidth<decltype(WiredSwitch::id)> + Width(SwitchColumn) +
    NumberWidth<decltype(WiredSwitch::column)> + Width(SwitchRow) + NumberWidth<decltype(WiredSwitch::row)> +
    std::max(Width(SwitchType) + WidestType + SwitchPressed.Width(), Width(SwitchNoType)) +
    Width(SwitchTargetColumn) + NumberWidth<decltype(WiredSwitch::targetColumn)> + Width(SwitchTargetRow) +
    NumberWidth<decltype(WiredSwitch::targetRow)> + SwitchFound.Width() + Width(SwitchTriggerCount) +
    NumberWidth<std::uint32_t> + Width(SwitchTriggers);
constexpr std::size_t SwitchTailRoom = Width(SwitchEnd);
constexpr std::size_t TriggerRoom = Width(TriggerLogicKey) + WidestLogic + Width(TriggerColumn) +
                                    NumberWidth<decltype(WiredTrigger::column)> + Width(TriggerRow) +
                                    NumberWidth<decltype(WiredTrigger::row)> + Width(TriggerEnd);
// How many switches and triggers are written between two checks of the room left and of the
// block size.
constexpr std::size_t ItemBatch = 1024;

char* PutText(char* at, std::string_view text)
{
    std::copy(text.begin(), text.end(), at);
    return at + text.size();
}

char* PutSwitchHead(char* at, const WiredSwitch& wired, std::size_t triggerCount)
{
    at = PutNumber(Put(at, SwitchId), wired.id);
    at = PutNumber(Put(at, SwitchColumn), wired.column);
    at = PutNumber(Put(at, SwitchRow), wired.row);
    if (wired.tile == SwitchTile::Switch) {
        at = PutText(Put(at, SwitchType), SwitchTypeName(wired.type));
        at = Put(at, SwitchPressed, wired.pressed);
    } else {
        at = Put(at, SwitchNoType);
    }
    at = PutNumber(Put(at, SwitchTargetColumn), wired.targetColumn);
    at = PutNumber(Put(at, SwitchTargetRow), wired.targetRow);
    at = Put(at, SwitchFound, wired.Found());
    at = PutNumber(Put(at, SwitchTriggerCount), static_cast<std::uint32_t>(triggerCount));
    return Put(at, SwitchTriggers);
}

// A trigger of a switch; the first goes without its comma.
char* PutTrigger(char* at, const WiredTrigger& trigger, bool first)
{
    at = first ? PutText(at, std::string_view(TriggerLogicKey).substr(1)) : Put(at, TriggerLogicKey);
    at = PutText(at, TriggerLogicName(trigger.logic));
    at = PutNumber(Put(at, TriggerColumn), trigger.column);
    at = PutNumber(Put(at, TriggerRow), trigger.row);
    return Put(at, TriggerEnd);
}

// Writes the switches a batch at a time: the bound of a batch is made before it is written.
class SwitchWriter {
public:
    SwitchWriter(std::string& out, const SwitchWiring& wiring, const JsonBlocks* blocks)
        : out(out), wiring(wiring), blocks(blocks), listedGroup(wiring.switchIds.GroupCount(), false)
    {
    }

    void Write()
    {
        out.push_back('[');
        for (std::size_t s = 0; s < wiring.switches.size(); ++s) {
            left = wiring.switches.size() - s;
            const WiredSwitch& wired = wiring.switches[s];
            const std::uint32_t group = wiring.switchIds.GroupOf(wired.id);
            const std::span<const std::uint32_t> triggers = wiring.TriggersOf(group);
            const std::size_t listed =
                listedGroup[group] ? std::min(triggers.size(), FindingNamed) : triggers.size();
            listedGroup[group] = true;
            Room(SwitchHeadRoom);
            if (s != 0) {
                *at++ = ',';
            }
            at = PutSwitchHead(at, wired, triggers.size());
            for (std::size_t t = 0; t < listed; ++t) {
                Room(TriggerRoom);
                at = PutTrigger(at, wiring.triggers[triggers[t]], t == 0);
            }
            Room(SwitchTailRoom);
            at = Put(at, SwitchEnd);
        }
        Close();
        out.push_back(']');
    }

private:
    // Makes sure that `bound` more bytes fit in the batch, starting another when they do not.
    void Room(std::size_t bound)
    {
        if (at != nullptr && static_cast<std::size_t>(end - at) >= bound) {
            return;
        }
        Close();
        // A batch for the switches left, each with a trigger, and more only if they need it, so
        // that the text is not made to grow for room that the last batch never writes.
        const std::size_t batch =
            std::max(bound, std::min(ItemBatch, left) * (SwitchHeadRoom + TriggerRoom + SwitchTailRoom));
        start = out.size();
        out.resize(start + batch);
        at = out.data() + start;
        end = at + batch;
    }
    // Keeps what the batch wrote and hands a full block on.
    void Close()
    {
        if (at == nullptr) {
            return;
        }
        const auto written = static_cast<std::size_t>(at - out.data());
        if (at > end) {
            std::abort();
        }
        out.resize(written);
        at = nullptr;
        if (blocks != nullptr && out.size() >= blocks->size) {
            blocks->hand(out);
        }
    }

    std::string& out;
    const SwitchWiring& wiring;
    const JsonBlocks* blocks;
    std::vector<bool> listedGroup;
    // The switches not yet written, the one being written among them.
    std::size_t left = 0;
    std::size_t start = 0;
    char* at = nullptr;
    char* end = nullptr;
};

} // namespace

void AppendJsonSwitches(std::string& out, const SwitchWiring& wiring, const JsonBlocks* blocks)
{
    SwitchWriter(out, wiring, blocks).Write();
}
