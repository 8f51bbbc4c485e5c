#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What a finding tells of a level, in the order in which findings come: the errors (the level
// does not load, then the game ends), the warnings, the note.
enum class FindingKind : std::uint8_t {
    SwitchOnUnknownTile,
    BadSwitch,
    BadUpDownSwitch,
    BadTrigger,
    BadBrickz,
    NoSwitchLogic,
    NoTriggerLogic,
    UpDownPartnerMissing,
    SecretTriggerWithoutTile,
    SwitchTile,
    OffPlane,
    UnknownLogic,
    OnArrow,
    WarpLetters,
    TriggerNamesNoSwitch,
    TriggerNeverFires,
    TriggerTileUnchangeable,
    SwitchIdNotOwnTile,
    NoItems,
};
constexpr std::size_t FindingKindCount = static_cast<std::size_t>(FindingKind::NoItems) + 1;

// How much a finding matters: the level does not load or the game ends (Error), a part of the
// level does not do what it was placed to do (Warning), or something to look at (Note).
enum class Severity : std::uint8_t { Error, Warning, Note };

// The finding's stable code: "switch-on-unknown-tile", ..., "no-items".
std::string_view FindingCode(FindingKind kind);
Severity SeverityOf(FindingKind kind);
// "error", "warning" or "note".
std::string_view SeverityName(Severity severity);
