// Whether the game knows an object's logic.

#include "stats/known_logics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The logics that the game knows, shortest first.
constexpr std::array<std::string_view, 73> KnownLogics = [] {
    std::array<std::string_view, 73> names = {
        "ActionArea",
        "AmbientPosSound",
        "AmbientSound",
        "AniCycle",
        "BehindCandy",
        "BehindCandyAni",
        "Boomerang",
        "Brickz",
        "CheckpointTrigger",
        "CoveredPowerup",
        "CursorSnapSprite",
        "DemoMover",
        "DemoSign",
        "DoNothing",
        "DoNothingNormal",
        "DroppedObject",
        "DroppedObjectShadow",
        "ExitTrigger",
        "Explosion",
        "EyeCandy",
        "EyeCandyAni",
        "FortressFlag",
        "FrontCandy",
        "FrontCandyAni",
        "GiantRock",
        "GlobalAmbientSound",
        "Grunt",
        "GruntCreationPoint",
        "GruntHealthSprite",
        "GruntPowerupSprite",
        "GruntPuddle",
        "GruntSelectedSprite",
        "GruntStaminaSprite",
        "GruntStartingPoint",
        "GruntToySprite",
        "GruntToyTimeSprite",
        "GruntVoice",
        "GruntWingzTimeSprite",
        "GuardPoint",
        "InGameIcon",
        "InGameText",
        "KitchenSlime",
        "LevelTime",
        "LightFx",
        "MenuSparkle",
        "ObjectDropper",
        "Particlez",
        "PathHazard",
        "Projectile",
        "RainCloud",
        "RollingBall",
        "SecretLevelTrigger",
        "SecretTeleporterTrigger",
        "SimpleAnimation",
        "SingleAnimation",
        "SpotAmbientSound",
        "SpotLight",
        "StaticHazard",
        "StatusBarSprite",
        "Teleporter",
        "TileSecretTrigger",
        "TileTrigger",
        "TileTriggerSwitch",
        "TileTriggerTransition",
        "TimeBomb",
        "ToobSpikez",
        "ToyPeek",
        "UFO",
        "VoiceTrigger",
        "Warlord",
        "WarpStonePad",
        "WayPoint",
        "Wormhole",
    };
    std::sort(names.begin(), names.end(), [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}();

static_assert(!KnownLogics.front().empty());

constexpr std::size_t LongestLogic = KnownLogics.back().size();

// A text of at most 24 bytes as numbers that are equal only for equal texts: its length, its
// first eight bytes, the eight after them when it is longer than 16, and its last eight when it
// is longer than 8 (fewer bytes than eight are taken as they are, the rest zero).
struct LogicKey {
    std::uint64_t head = 0;
    std::uint64_t middle = 0;
    std::uint64_t tail = 0;
    std::size_t size = 0;
    constexpr bool operator==(const LogicKey&) const = default;
};
static_assert(LongestLogic <= 24);

// Up to eight bytes of a text from `at`, the first the lowest.
constexpr std::uint64_t Word(std::string_view text, std::size_t at)
{
    std::uint64_t word = 0;
    for (std::size_t next = 0; next < 8 && at + next < text.size(); ++next) {
        word |= std::uint64_t{static_cast<unsigned char>(text[at + next])} << (8 * next);
    }
    return word;
}

constexpr LogicKey KeyOf(std::string_view text)
{
    return {Word(text, 0), text.size() > 16 ? Word(text, 8) : 0,
            text.size() > 8 ? Word(text, text.size() - 8) : 0, text.size()};
}

// Eight bytes that lie in a text, read as Word reads them.
std::uint64_t WordAt(const char* bytes)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    } else {
        return Word(std::string_view(bytes, 8), 0);
    }
}

// KeyOf, with the words of a text of eight bytes or more read where they lie.
LogicKey RuntimeKeyOf(std::string_view text)
{
    if (text.size() < 8) {
        return KeyOf(text);
    }
    return {WordAt(text.data()), text.size() > 16 ? WordAt(text.data() + 8) : 0,
            text.size() > 8 ? WordAt(text.data() + text.size() - 8) : 0, text.size()};
}

constexpr std::size_t Slots = 128;
static_assert(KnownLogics.size() * 3 / 2 < Slots);

constexpr std::size_t SlotOf(const LogicKey& key)
{
    return static_cast<std::size_t>(
               ((key.head ^ key.tail * 0x9E3779B97F4A7C15u ^ key.size) * 0xBF58476D1CE4E5B9u) >> 57) %
           Slots;
}

// The keys of the known logics, in the order of KnownLogics.
constexpr std::array<LogicKey, KnownLogics.size()> Keys = [] {
    std::array<LogicKey, KnownLogics.size()> keys{};
    for (std::size_t at = 0; at < KnownLogics.size(); ++at) {
        keys[at] = KeyOf(KnownLogics[at]);
    }
    return keys;
}();

// A table of the keys by their slot, each the key's index and 1, 0 for an empty slot; a key
// whose slot is taken goes to the next free one.
constexpr std::array<std::uint8_t, Slots> Table = [] {
    std::array<std::uint8_t, Slots> table{};
    for (std::size_t at = 0; at < Keys.size(); ++at) {
        std::size_t slot = SlotOf(Keys[at]);
        while (table[slot] != 0) {
            slot = (slot + 1) % Slots;
        }
        table[slot] = static_cast<std::uint8_t>(at + 1);
    }
    return table;
}();

} // namespace

bool IsKnownLogic(std::string_view logic)
{
    // The text's key finds its slot; the known logics whose keys share it follow it.
    if (logic.size() > LongestLogic) {
        return false;
    }
    const LogicKey key = RuntimeKeyOf(logic);
    for (std::size_t slot = SlotOf(key); Table[slot] != 0; slot = (slot + 1) % Slots) {
        if (Keys[Table[slot] - 1u] == key) {
            return true;
        }
    }
    return false;
}
