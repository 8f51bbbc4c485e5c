#include "stats/switch_json.h"

#include <algorithm>
#include <limits>

#include "stats/first_named.h"
#include "stats/json_writer.h"

using namespace json;

namespace {

// The most characters of a number of this type, its sign included.
template <typename Integer> constexpr std::size_t Widest()
{
    return std::numeric_limits<Integer>::digits10 + 1 + (std::numeric_limits<Integer>::is_signed ? 1 : 0);
}

template <std::size_t Size> constexpr std::size_t Length(const char (&)[Size])
{
    return Size - 1;
}

// The most bytes of a switch before its triggers, and after them.
constexpr std::size_t SwitchHeadBound =
    Length("{\"id\":") + Widest<std::int32_t>() + Length(",\"column\":") + Widest<std::uint32_t>() +
    Length(",\"row\":") + Widest<std::uint32_t>() + Length(",\"type\":\"once-only\"") +
    Length(",\"pressed\":false") + Length(",\"targetColumn\":") + Widest<std::int32_t>() +
    Length(",\"targetRow\":") + Widest<std::int32_t>() + Length(",\"found\":false") +
    Length(",\"triggerCount\":") + Widest<std::uint32_t>() + Length(",\"triggers\":[");
constexpr std::size_t SwitchTailBound = Length("]}");
// The most bytes of a trigger of a switch, with the comma before it.
constexpr std::size_t TriggerBound = Length(",{\"logic\":\"TileSecretTrigger\"") + Length(",\"column\":") +
                                     Widest<std::uint32_t>() + Length(",\"row\":") + Widest<std::uint32_t>() +
                                     Length("}");
// How many switches and triggers are written between two checks of the room left and of the
// block size.
constexpr std::size_t ItemBatch = 1024;

char* PutSwitchHead(char* at, const WiredSwitch& wired, std::size_t triggerCount)
{
    at = Put(at, "{\"id\":");
    at = PutNumber(at, wired.id);
    at = Put(at, ",\"column\":");
    at = PutNumber(at, wired.column);
    at = Put(at, ",\"row\":");
    at = PutNumber(at, wired.row);
    if (wired.tile == SwitchTile::Switch) {
        at = Put(at, ",\"type\":\"");
        const std::string_view type = SwitchTypeName(wired.type);
        std::copy(type.begin(), type.end(), at);
        at += type.size();
        at = wired.pressed ? Put(at, "\",\"pressed\":true") : Put(at, "\",\"pressed\":false");
    } else {
        at = Put(at, ",\"type\":null,\"pressed\":null");
    }
    at = Put(at, ",\"targetColumn\":");
    at = PutNumber(at, wired.targetColumn);
    at = Put(at, ",\"targetRow\":");
    at = PutNumber(at, wired.targetRow);
    at = wired.Found() ? Put(at, ",\"found\":true") : Put(at, ",\"found\":false");
    at = Put(at, ",\"triggerCount\":");
    at = PutNumber(at, static_cast<std::uint32_t>(triggerCount));
    return Put(at, ",\"triggers\":[");
}

char* PutTrigger(char* at, const WiredTrigger& trigger, bool first)
{
    if (!first) {
        *at++ = ',';
    }
    at = Put(at, "{\"logic\":\"");
    const std::string_view logic = TriggerLogicName(trigger.logic);
    std::copy(logic.begin(), logic.end(), at);
    at += logic.size();
    at = Put(at, "\",\"column\":");
    at = PutNumber(at, trigger.column);
    at = Put(at, ",\"row\":");
    at = PutNumber(at, trigger.row);
    return Put(at, "}");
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
            const WiredSwitch& wired = wiring.switches[s];
            const std::uint32_t group = wiring.switchIds.GroupOf(wired.id);
            const std::span<const std::uint32_t> triggers = wiring.TriggersOf(group);
            const std::size_t listed =
                listedGroup[group] ? std::min(triggers.size(), FindingNamed) : triggers.size();
            listedGroup[group] = true;
            Room(1 + SwitchHeadBound);
            if (s != 0) {
                *at++ = ',';
            }
            at = PutSwitchHead(at, wired, triggers.size());
            for (std::size_t t = 0; t < listed; ++t) {
                Room(TriggerBound);
                at = PutTrigger(at, wiring.triggers[triggers[t]], t == 0);
            }
            Room(SwitchTailBound);
            at = Put(at, "]}");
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
        const std::size_t batch = std::max(bound, ItemBatch * TriggerBound);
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
    std::size_t start = 0;
    char* at = nullptr;
    char* end = nullptr;
};

} // namespace

void AppendJsonSwitches(std::string& out, const SwitchWiring& wiring, const JsonBlocks* blocks)
{
    SwitchWriter(out, wiring, blocks).Write();
}
