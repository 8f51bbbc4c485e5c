// The kinds of finding: their codes, severities, data and sentences, one row a kind.

#include "stats/finding_kind.h"

#include <array>

namespace {

using enum Severity;
using enum FindingData;

// The rows stand in the enum's order, because RowOf uses the kind's number as the index: a new
// kind needs its row at the same position, or later kinds take a neighbour's code, severity and
// sentence. Too many rows fail to compile, but too few leave empty rows at the end without an
// error. The singular sentence has its 1 written out, while the plural holds {n}; off-plane also
// needs {w} and {h} in both. The rows warp-letters, no-exit and title-area-mismatch have no
// sentence at all; no-player-start and no-items have only the first.
constexpr std::array<FindingRow, FindingKindCount> Rows = {{
    {"switch-on-unknown-tile", Error, Places,
     "1 switch stands on a tile that is no switch, so the game does not load the level.",
     "{n} switches stand on a tile that is no switch, so the game does not load the level."},
    {"bad-switch", Error, Places,
     "1 switch lies under a covered powerup or giant rock that is missing or keeps no tile for it, so the "
     "game does not load the level.",
     "{n} switches lie under a covered powerup or giant rock that is missing or keeps no tile for it, so "
     "the game does not load the level."},
    {"bad-up-down-switch", Error, Places,
     "1 up-down switch lists no partner in the first rectangle value, so the game does not load the level.",
     "{n} up-down switches list no partner in the first rectangle value, so the game does not load the "
     "level."},
    {"bad-trigger", Error, Places,
     "1 trigger lies on a covered tile whose covered powerup or giant rock is missing or keeps no tile, so "
     "the game does not load the level.",
     "{n} triggers lie on a covered tile whose covered powerup or giant rock is missing or keeps no tile, "
     "so the game does not load the level."},
    {"bad-brickz", Error, Places,
     "1 Brickz object stands on a tile that is no brick tile (303 to 329), so the game does not load the "
     "level.",
     "{n} Brickz objects stand on a tile that is no brick tile (303 to 329), so the game does not load the "
     "level."},
    {"start-point-blocked", Error, Places,
     "1 start point stands on a tile where a Grunt cannot stand, so the game cannot add its Grunt: an "
     "enemy's keeps the level from loading, the player's own ends the game as play starts.",
     "{n} start points stand on tiles where a Grunt cannot stand, so the game cannot add their Grunts: an "
     "enemy's keeps the level from loading, the player's own ends the game as play starts."},
    {"too-many-start-points", Error, Places,
     "1 start point comes after the 15 that one player can have, so the game cannot add its Grunt: an "
     "enemy's keeps the level from loading, the player's own ends the game as play starts.",
     "{n} start points come after the 15 that one player can have, so the game cannot add their Grunts: "
     "an enemy's keeps the level from loading, the player's own ends the game as play starts."},
    {"start-point-bad-player", Error, Places,
     "1 start point is for a player other than 0 to 3 in its Smarts, so the game reads and writes outside "
     "its tables of four players.",
     "{n} start points are for players other than 0 to 3 in their Smarts, so the game reads and writes "
     "outside its tables of four players."},
    {"tile-past-table", Error, Places,
     "1 tile of the main plane names a record past the end of the tile-attribute table, so the game "
     "crashes as the level loads.",
     "{n} tiles of the main plane name records past the end of the tile-attribute table, so the game "
     "crashes as the level loads."},
    {"tile-past-image-sets", Error, Places,
     "1 tile names an image set past its plane's image-set count, so the game crashes when it draws it.",
     "{n} tiles name image sets past their planes' image-set counts, so the game crashes when it draws "
     "them."},
    {"bad-colour", Error, Places,
     "1 teleporter or wormhole has a colour outside the game's table of colours, so the game may crash "
     "when it draws it.",
     "{n} teleporters or wormholes have colours outside the game's table of colours, so the game may crash "
     "when it draws them."},
    {"no-switch-logic", Error, Places,
     "1 switch tile has no switch of its kind with its ID: a Grunt who steps on it ends the game.",
     "{n} switch tiles have no switch of their kind with their IDs: a Grunt who steps on one ends the "
     "game."},
    {"no-trigger-logic", Error, Places, "1 switch is named by no trigger: pressing it ends the game.",
     "{n} switches are named by no trigger: pressing one ends the game."},
    {"up-down-partner-missing", Error, Places,
     "1 partner that an up-down switch lists is no up-down switch: pressing such a switch after a partner "
     "has raised it ends the game.",
     "{n} partners that up-down switches list are no up-down switch: pressing such a switch after a "
     "partner has raised it ends the game."},
    {"secret-trigger-without-tile", Error, Places,
     "1 secret trigger keeps no tile in Smarts: the game ends when a switch runs it.",
     "{n} secret triggers keep no tile in Smarts: the game ends when a switch runs one."},
    {"checkpoint-trigger-list", Error, Places,
     "1 checkpoint trigger lists no checkpoint plate, or an ID that is no checkpoint plate, before its "
     "first 0, so the game ends with an error.",
     "{n} checkpoint triggers list no checkpoint plate, or an ID that is no checkpoint plate, before their "
     "first 0, so the game ends with an error."},
    {"multi-switch-list", Error, Places,
     "1 multi switch or checkpoint plate is named only by triggers that list, before their first 0, an ID "
     "that is no switch of its type: pressing it ends the game.",
     "{n} multi switches or checkpoint plates are named only by triggers that list, before their first 0, "
     "an ID that is no switch of their type: pressing one ends the game."},
    {"giant-rock-tile-without-rock", Error, Places,
     "1 giant-rock tile has, or is left by a broken rock with, no giant rock within one tile: the game "
     "ends when gauntlets or a blast hit it.",
     "{n} giant-rock tiles have, or are left by broken rocks with, no giant rock within one tile: the game "
     "ends when gauntlets or a blast hit one."},
    {"giant-rock-on-edge", Error, Places,
     "1 giant rock stands on the edge of the plane, so breaking it writes tiles outside the plane.",
     "{n} giant rocks stand on the edge of the plane, so breaking one writes tiles outside the plane."},
    {"brick-tile-without-brickz", Error, Places,
     "1 gauntlet-brick tile has no Brickz object on it, so the game crashes when gauntlets or a blast hit "
     "it.",
     "{n} gauntlet-brick tiles have no Brickz object on them, so the game crashes when gauntlets or a "
     "blast hit one."},
    {"switch-tile", Warning, Switches,
     "1 switch names a tile other than its own in Speed X and Speed Y, so pressing it changes that tile; "
     "CalcCowID sets them to the switch's own tile.",
     "{n} switches name tiles other than their own in Speed X and Speed Y, so pressing them changes those "
     "tiles; CalcCowID sets them to each switch's own tile."},
    {"off-plane", Warning, Entries, "1 entry lies outside the main plane of {w} by {h} tiles.",
     "{n} entries lie outside the main plane of {w} by {h} tiles."},
    {"unknown-logic", Warning, Objects,
     "1 object has a logic that the game does not know, so the game leaves it out of the level.",
     "{n} objects have logics that the game does not know, so the game leaves them out of the level."},
    {"on-arrow", Warning, Entries,
     "1 entry lies on an arrow tile, where a Grunt is carried along and can never pick it up.",
     "{n} entries lie on arrow tiles, where a Grunt is carried along and can never pick them up."},
    {"warp-letters", Warning, Letters, "", ""},
    {"trigger-names-no-switch", Warning, Places, "1 trigger names no switch, so it never changes its tile.",
     "{n} triggers name no switch, so they never change their tiles."},
    {"trigger-never-fires", Warning, Places,
     "1 trigger of Damage 0 is run by a time or secret switch, so it never changes its tile.",
     "{n} triggers of Damage 0 are run by a time or secret switch, so they never change their tiles."},
    {"trigger-tile-unchangeable", Warning, Places,
     "1 trigger stands on a tile that triggers cannot change: when a switch runs it, nothing changes and "
     "the switch runs no more of its triggers in that press.",
     "{n} triggers stand on tiles that triggers cannot change: when a switch runs one, nothing changes and "
     "the switch runs no more of its triggers in that press."},
    {"switch-id-not-own-tile", Warning, Places,
     "1 switch has an ID other than its own tile's, so a Grunt on its tile never presses it.",
     "{n} switches have IDs other than their own tiles', so a Grunt on their tiles never presses them."},
    {"multi-switch-list", Warning, Places,
     "1 multi switch or checkpoint plate is named by a trigger that lists, before its first 0, an ID that "
     "is no switch of its type: pressing it ends the game when that trigger is the one the game takes "
     "first, which the game's own order of them decides.",
     "{n} multi switches or checkpoint plates are named by triggers that list, before their first 0, an ID "
     "that is no switch of their type: pressing one ends the game when such a trigger is the one the game "
     "takes first, which the game's own order of them decides."},
    {"teleporter-target-blocked", Warning, Places,
     "1 teleporter sends a Grunt off the plane or to a tile where a Grunt cannot stand as the level "
     "starts, so the Grunt stays where it is and the teleporter closes.",
     "{n} teleporters send a Grunt off the plane or to a tile where a Grunt cannot stand as the level "
     "starts, so the Grunt stays where it is and the teleporter closes."},
    {"secret-teleporter-blocked", Warning, Places,
     "1 secret teleporter opens, leads or leads back to a tile off the plane or where a Grunt cannot stand "
     "as the level starts, so a Grunt who takes it stays where it is.",
     "{n} secret teleporters open, lead or lead back to tiles off the plane or where a Grunt cannot stand "
     "as the level starts, so a Grunt who takes one stays where it is."},
    {"no-player-start", Warning, None,
     "No start point is for the player's own team (Smarts 0), so in single player the level is lost as "
     "soon as it starts.",
     ""},
    {"no-exit", Warning, None, "", ""},
    {"title-area-mismatch", Warning, Areas, "", ""},
    {"no-items", Note, None, "No Gruntz item, coin, letter or secret on this map: is it a Gruntz level?", ""},
}};

} // namespace

// Gives the one row that FindingCode, SeverityOf, FindingPlacesName and, through it, AboutWholeMap
// read, so a kind's facts are changed in the table alone. The reference is to static storage and
// the views in it are of string literals, so a caller may keep either for the whole run without
// copying. The code is no key back to the kind: multi-switch-list stands in two rows, as an error
// for MultiSwitchList (index 16) and as a warning for MultiSwitchListMaybe (index 29), and only
// code and severity together tell them apart.
const FindingRow& RowOf(FindingKind kind)
{
    // The enum's numbers start at 0 and have no gaps, so the cast gives the row's index:
    // SwitchOnUnknownTile is 0, OffPlane is 21 and NoItems is 35, the last of 36. The subscript
    // promises no bounds check, so the kind must be one of the named enumerators; a number cast to
    // FindingKind has to be in that range beforehand. A row left out at the end would be all
    // zeros, which reads as an Error with an empty code and no data.
    return Rows[static_cast<std::size_t>(kind)];
}

// Derives the field's name from the row's data and not from the kind, so kinds that hold the same
// data share a field: OffPlane and OnArrow both give "entries", while UnknownLogic gives
// "objects", SwitchTile "switches" and BadTrigger "places". The empty answer has a meaning too,
// since AboutWholeMap is nothing but a test for it: a change to what is returned here also changes
// which findings count as being about the whole map.
std::string_view FindingPlacesName(FindingKind kind)
{
    switch (RowOf(kind).data) {
    case Entries:
        return "entries";
    case Objects:
        return "objects";
    case Switches:
        return "switches";
    case Places:
        return "places";
    // Takes None, Letters and Areas, which hold no list of places, so WarpLetters, NoPlayerStart,
    // NoExit, TitleAreaMismatch and NoItems come out as being about the whole map. A new
    // FindingData value without a case of its own lands here as well, and its findings would pass
    // for whole-map ones; the default also keeps a compiler's usual warning about a missing case
    // quiet.
    default:
        return {};
    }
}

// Works on the severity alone, so a caller that has a kind goes through SeverityOf first: NoExit
// gives Warning, and that gives "warning". The answer is a view of a literal and is never empty.
std::string_view SeverityName(Severity severity)
{
    switch (severity) {
    case Error:
        return "error";
    case Warning:
        return "warning";
    // Note leaves the switch instead of returning, so that the function ends in a return on every
    // path. The last line therefore also answers for a value outside the enum, which comes out as
    // "note". As there is no default, a compiler that checks switches over enums can point out a
    // severity added without a case.
    case Note:
        break;
    }
    return "note";
}
