#include "stats/known_logics.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace {

// The logics that the game knows, by length and then as text.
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

// Where the logics of each length start in KnownLogics, and where those of the next length do.
constexpr std::array<std::size_t, LongestLogic + 2> FirstOfLength = [] {
    std::array<std::size_t, LongestLogic + 2> first{};
    for (std::size_t length = 0; length < first.size(); ++length) {
        first[length] = static_cast<std::size_t>(
            std::find_if(KnownLogics.begin(), KnownLogics.end(),
                         [length](std::string_view name) { return name.size() >= length; }) -
            KnownLogics.begin());
    }
    return first;
}();

} // namespace

bool IsKnownLogic(std::string_view logic)
{
    // Few logics share a length: the length picks them, and only they are compared.
    if (logic.size() > LongestLogic) {
        return false;
    }
    for (std::size_t at = FirstOfLength[logic.size()]; at < FirstOfLength[logic.size() + 1]; ++at) {
        if (std::memcmp(KnownLogics[at].data(), logic.data(), logic.size()) == 0) {
            return true;
        }
    }
    return false;
}
