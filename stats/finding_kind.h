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
    StartPointBlocked,
    TooManyStartPoints,
    StartPointBadPlayer,
    TilePastTable,
    TilePastImageSets,
    BadColour,
    NoSwitchLogic,
    NoTriggerLogic,
    UpDownPartnerMissing,
    SecretTriggerWithoutTile,
    CheckpointTriggerList,
    MultiSwitchList,
    GiantRockTileWithoutRock,
    GiantRockOnEdge,
    BrickTileWithoutBrickz,
    SwitchTile,
    OffPlane,
    UnknownLogic,
    OnArrow,
    WarpLetters,
    TriggerNamesNoSwitch,
    TriggerNeverFires,
    TriggerTileUnchangeable,
    SwitchIdNotOwnTile,
    // A multi switch or plate some of whose triggers list what is none: the game's own order of
    // them decides whether the press ends the game.
    MultiSwitchListMaybe,
    TeleporterTargetBlocked,
    SecretTeleporterBlocked,
    NoPlayerStart,
    NoExit,
    TitleAreaMismatch,
    NoItems,
};
constexpr std::size_t FindingKindCount = static_cast<std::size_t>(FindingKind::NoItems) + 1;

// How much a finding matters: the level does not load or the game ends (Error), a part of the
// level does not do what it was placed to do (Warning), or something to look at (Note).
enum class Severity : std::uint8_t { Error, Warning, Note };

// What a finding's data holds, and so the field that names it in the data forms: nothing but its
// sentence, the WARP letters repeated, the listing's entries, objects by their logic, switches
// with the tiles they name, places of the level, or the two areas that disagree.
enum class FindingData : std::uint8_t { None, Letters, Entries, Objects, Switches, Places, Areas };

// One kind of finding: its stable code, its severity, what its data holds, and the sentence of a
// finding of one place and of several ("{n}" is their count; an empty sentence is made by the
// finding's rule).
struct FindingRow {
    std::string_view code;
    Severity severity;
    FindingData data;
    std::string_view one;
    std::string_view many;
};

const FindingRow& RowOf(FindingKind kind);

// The finding's stable code: "switch-on-unknown-tile", ..., "no-items".
inline std::string_view FindingCode(FindingKind kind)
{
    return RowOf(kind).code;
}
inline Severity SeverityOf(FindingKind kind)
{
    return RowOf(kind).severity;
}
// The field that holds a finding's places: "entries", "objects", "switches" or "places"; empty
// for a finding about the whole map.
std::string_view FindingPlacesName(FindingKind kind);
// Whether a finding of this kind is about the whole map, and names no places.
inline bool AboutWholeMap(FindingKind kind)
{
    return FindingPlacesName(kind).empty();
}
// "error", "warning" or "note".
std::string_view SeverityName(Severity severity);
