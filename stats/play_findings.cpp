// Where the level's start points, teleporters, rocks, bricks and tiles stop the game.

#include "stats/play_findings.h"

#include <algorithm>
#include <array>
#include <vector>

#include "map/cmap.h"
#include "stats/standing_ground.h"
#include "stats/tile_set.h"

namespace {

// How many Grunts each player can have placed as the level starts.
constexpr std::size_t StartsPerPlayer = 15;
// Sizes the table of counts in CheckStarts and bounds the player that indexes it. The messages
// there spell out "0 to 3" and "15" as text, so a change to either constant needs a change to them
// too.
constexpr std::size_t Players = 4;

// The centre of a tile, in pixels, as the game's messages name it.
std::uint32_t Centre(std::uint32_t tile)
{
    // Tile 3 spans pixels 96 to 127 and gives 3 * 32 + 16 = 112.
    return tile * 32 + 16;
}

// What a start point that fails does to the level: an enemy's keeps it from loading, the
// player's own ends the game as play starts.
std::string StartFails(std::int32_t player)
{
    // Both texts start with a comma and end with a full stop, because they close a sentence that
    // the caller has begun.
    return player == 0 ? ", so the game cannot add its Grunt and ends as play starts."
                       : ", so the game cannot add its Grunt and does not load the level.";
}

// Holds the rules to one map; each rule adds the places it finds.
class PlayCheck {
public:
    // The arguments are kept as references, so they must outlive the check.
    PlayCheck(const CMap& map, const TileAttributes& terrain, const SwitchWiring& wiring,
              const PlayObjects& play, FindingPlaces& places)
        : map(map), terrain(terrain), wiring(wiring), play(play), places(places), ground(map, terrain, play)
    {
    }

    // The rules run in a fixed order, which is also the order in which places are added to a
    // finding kind. Two kinds are fed by more than one rule: BadColour by teleporters and
    // wormholes, and GiantRockTileWithoutRock by the rocks and then by the tile scan.
    void Run()
    {
        CheckStarts();
        for (const TeleporterObject& teleporter : play.teleporters) {
            CheckTeleporter(teleporter);
        }
        for (const WormholeObject& wormhole : play.wormholes) {
            // Unlike a teleporter, a wormhole may have the colour -1; -2 and 10 are the nearest
            // values that are reported.
            if (wormhole.colour < -1 || wormhole.colour > 9) {
                // Add is given a function, not a finished place, so the text is only put together
                // when Add calls it. The function holds the locals by reference and must not be
                // kept beyond the call; the other rules do the same.
                places[FindingKind::BadColour].Add([&] {
                    FindingPlace place = PlaceAt(wormhole.column, wormhole.row);
                    place.text =
                        "The wormhole at " + Where(wormhole.column, wormhole.row) + " has the colour " +
                        std::to_string(wormhole.colour) +
                        " in its Smarts, none of the game's -1 and 0 to 9, so the game may crash when "
                        "it draws it.";
                    return place;
                });
            }
        }
        for (const SecretTeleporterObject& secret : play.secretTeleporters) {
            CheckSecretTeleporter(secret);
        }
        for (const WiredRock& rock : wiring.rocks) {
            CheckRock(rock);
        }
        // Every rule of the scan compares against the tile-attribute table, so without the table
        // there is nothing to hold the tiles to.
        if (terrain.readable) {
            ScanTiles();
        }
    }

private:
    // Each start point gets at most one finding: the tests go from bad player to too many to
    // blocked ground, and the first that fails ends the work on that start point.
    void CheckStarts()
    {
        // The braces set the counts to zero; they grow in the order of the start points in `play`.
        std::array<std::size_t, Players> placed{};
        for (const StartPoint& start : play.starts) {
            const std::string where = Where(start.column, start.row);
            const std::string player = std::to_string(start.player);
            // This must come before the count below, since the player is used there as an index:
            // -1 or 4 would reach outside `placed`.
            if (start.player < 0 || start.player >= static_cast<std::int32_t>(Players)) {
                places[FindingKind::StartPointBadPlayer].Add([&] {
                    FindingPlace place = PlaceAt(start.column, start.row);
                    place.text = "The start point at " + where + " is for player " + player +
                                 " in its Smarts, none of the game's players 0 to 3, so the game reads and "
                                 "writes outside its tables of four players.";
                    return place;
                });
                continue;
            }
            // The two findings below share this place: the tile, its centre in pixels and the
            // start of the game's message. For player 2 at tile (3, 5) that is pixel (112, 176)
            // and "Could not add Grunt: Player=2, ".
            const auto failed = [&] {
                return PlaceAt(start.column, start.row, Centre(start.column), Centre(start.row),
                               "Could not add Grunt: Player=" + player + ", ");
            };
            // The count is raised before it is compared, so the 15th start point passes with 15 >
            // 15 being false and the 16th is the first to be reported, as number 16. Start points
            // on blocked ground count as well.
            if (++placed[static_cast<std::size_t>(start.player)] > StartsPerPlayer) {
                places[FindingKind::TooManyStartPoints].Add([&] {
                    FindingPlace place = failed();
                    place.text = "The start point at " + where + " is player " + player +
                                 "'s start point number " +
                                 std::to_string(placed[static_cast<std::size_t>(start.player)]) +
                                 ", past the 15 that a player can have" + StartFails(start.player);
                    return place;
                });
                continue;
            }
            // A start point in `play` already stands on the plane, so without tile kinds nothing
            // is left to judge, whereas a teleporter's target may still lie off it.
            if (!terrain.readable) {
                continue;
            }
            // A Grunt of an enemy team with a Toob may start on water; the player's own enters
            // through a wormhole.
            const bool onWater = start.tool == ToobCode && start.player != 0;
            const Standing standing = ground.At(start.column, start.row, onWater);
            if (standing != Standing::Free) {
                places[FindingKind::StartPointBlocked].Add([&] {
                    FindingPlace place = failed();
                    place.text = "The start point of player " + player + " at " + where + " " +
                                 WhyBlocked(ground, standing, start.column, start.row) +
                                 ", where a Grunt cannot stand" + StartFails(start.player);
                    return place;
                });
            }
        }
    }

    // The colour and the target are judged apart: a bad colour does not end the check, so one
    // teleporter can have both findings.
    void CheckTeleporter(const TeleporterObject& teleporter)
    {
        const std::string where = Where(teleporter.column, teleporter.row);
        // The name goes into both messages. A Smarts value of 7, for instance, reads as
        // "teleporter of an unknown kind".
        const std::string_view kind = TeleporterKindName(TeleporterKindOf(teleporter.smarts));
        if (teleporter.colour < 0 || teleporter.colour > 9) {
            places[FindingKind::BadColour].Add([&] {
                FindingPlace place = PlaceAt(teleporter.column, teleporter.row);
                place.text = "The " + std::string(kind) + " at " + where + " has the colour " +
                             std::to_string(teleporter.colour) +
                             " in its Health, none of the game's 0 to 9, so the game may crash when it draws "
                             "it.";
                return place;
            });
        }
        // The target comes straight from the object's fields as signed numbers, so it may be
        // negative or past the plane; OffPlane is the standing for that.
        const Standing standing = ground.At(teleporter.targetColumn, teleporter.targetRow);
        // Without tile kinds only a target off the plane is known to send a Grunt nowhere.
        if (standing == Standing::Free || (!terrain.readable && standing != Standing::OffPlane)) {
            return;
        }
        places[FindingKind::TeleporterTargetBlocked].Add([&] {
            FindingPlace place = PlaceAt(teleporter.column, teleporter.row);
            // The place itself is the teleporter's tile, where the map would be mended; the tile
            // it sends to goes along separately.
            place.target = {teleporter.targetColumn, teleporter.targetRow};
            // A target off the plane stays off it, so that text leaves out "as the level starts"
            // and the remark about switches. Any other blocked target gets both, because a switch
            // can change its tile during play.
            place.text = "The " + std::string(kind) + " at " + where + " sends a Grunt to " +
                         Where(teleporter.targetColumn, teleporter.targetRow) + ", which " +
                         WhyBlocked(ground, standing, teleporter.targetColumn, teleporter.targetRow) +
                         (standing == Standing::OffPlane ? "" : " as the level starts") +
                         ", so the Grunt stays where it is and the teleporter closes" +
                         (standing == Standing::OffPlane ? "." : " (unless a switch has changed that tile).");
            return place;
        });
    }

    // Judges the three tiles of one trigger and adds at most one finding, which names every tile
    // that fails.
    void CheckSecretTeleporter(const SecretTeleporterObject& secret)
    {
        // The words are the verb phrase that goes before the tile in the sentence, with the blank
        // at their end.
        struct Part {
            const char* words;
            std::int32_t column;
            std::int32_t row;
        };
        // This order is the order in which the failing tiles are named.
        const std::array<Part, 3> parts = {{{"opens at ", secret.openColumn, secret.openRow},
                                            {"leads to ", secret.targetColumn, secret.targetRow},
                                            {"has its way back at ", secret.backColumn, secret.backRow}}};
        std::vector<std::string> blocked;
        for (const Part& part : parts) {
            const Standing standing = ground.At(part.column, part.row);
            // Without tile kinds only a tile off the plane is known to be no place for a Grunt.
            if (standing != Standing::Free && (terrain.readable || standing == Standing::OffPlane)) {
                blocked.push_back(part.words + Where(part.column, part.row) + ", which " +
                                  WhyBlocked(ground, standing, part.column, part.row));
            }
        }
        if (blocked.empty()) {
            return;
        }
        // The place is the trigger's own tile, not one of the blocked ones, which only the text
        // names.
        places[FindingKind::SecretTeleporterBlocked].Add([&] {
            FindingPlace place = PlaceAt(secret.column, secret.row);
            place.text = "The secret teleporter of the trigger at " + Where(secret.column, secret.row) + " " +
                         Listed(blocked) +
                         ", where a Grunt cannot stand as the level starts, so a Grunt who takes it stays "
                         "where it is.";
            return place;
        });
    }

    // Whether a giant rock other than the one at `own` stands within one tile of the tile.
    bool RockNear(std::int64_t column, std::int64_t row, std::int64_t ownColumn, std::int64_t ownRow) const
    {
        // Looks at the 3 by 3 tiles around the given one. The numbers are signed and 64 bits wide,
        // so column 0 gives -1 here instead of wrapping round to a huge column.
        for (std::int64_t c = column - 1; c <= column + 1; ++c) {
            for (std::int64_t r = row - 1; r <= row + 1; ++r) {
                // Tiles left of or above the plane are passed over before an ID is made of them:
                // column 1, row -1 would give 255, the ID of column 0, row 255.
                if (c >= 0 && r >= 0 && (c != ownColumn || r != ownRow) && RockAt(c, r)) {
                    return true;
                }
            }
        }
        return false;
    }
    bool RockAt(std::int64_t column, std::int64_t row) const
    {
        // The index is keyed by 256 * column + row, so different tiles can meet in one group:
        // column 2, row 300 and column 3, row 44 both give 812.
        const std::uint32_t group = wiring.rockTiles.GroupOf(256 * column + row);
        if (group == IdIndex::NoGroup) {
            return false;
        }
        // Tiles of rows past 255 share IDs with others.
        const auto members = wiring.rockTiles.Members(group);
        // The members are indexes into `wiring.rocks`, and comparing both coordinates there
        // settles which tile a rock really stands on.
        return std::any_of(members.begin(), members.end(), [&](std::uint32_t rock) {
            return wiring.rocks[rock].column == column && wiring.rocks[rock].row == row;
        });
    }

    // A rock on the edge is reported and then still goes through the second rule, which asks what
    // breaking the rock leaves behind.
    void CheckRock(const WiredRock& rock)
    {
        const auto width = static_cast<std::uint32_t>(map.mainWidth);
        const auto height = static_cast<std::uint32_t>(map.mainHeight);
        // On a plane 100 tiles wide, columns 1 to 98 pass, and 0 and 99 are reported. The 1 is
        // added to the column rather than taken from the width, which would wrap round if the
        // width were 0.
        if (rock.column == 0 || rock.row == 0 || rock.column + 1 >= width || rock.row + 1 >= height) {
            places[FindingKind::GiantRockOnEdge].Add([&] {
                FindingPlace place = PlaceAt(rock.column, rock.row);
                place.text =
                    "The giant rock at " + Where(rock.column, rock.row) +
                    " stands on the edge of the plane, so breaking it writes its 3 by 3 tiles partly "
                    "outside the plane.";
                return place;
            });
        }
        if (!terrain.readable) {
            return;
        }
        // `kept` holds, cell by cell, the tile value that is there once the rock is broken, in the
        // same order as the offsets in RockCells.
        for (std::size_t cell = 0; cell < RockCellCount; ++cell) {
            const std::int64_t column = std::int64_t{rock.column} + RockCells[cell].columnOffset;
            const std::int64_t row = std::int64_t{rock.row} + RockCells[cell].rowOffset;
            // A cell is passed over when the map has no tile there, when what is left is not a
            // giant-rock tile, or when another rock is near enough. The rock's own tile is given
            // to RockNear to be left out, since that rock is gone once it is broken.
            if (!map.TileAt(column, row) ||
                terrain.KindOf(static_cast<std::uint32_t>(rock.kept[cell])) != TileKind::GiantRock ||
                RockNear(column, row, rock.column, rock.row)) {
                continue;
            }
            // TileAt has found a tile here, so neither number is negative and the casts keep their
            // values.
            const auto c = static_cast<std::uint32_t>(column);
            const auto r = static_cast<std::uint32_t>(row);
            places[FindingKind::GiantRockTileWithoutRock].Add([&] {
                // The place is the cell that is left, not the rock, because the game's message
                // names the pixel of the tile that is hit.
                FindingPlace place = PlaceAt(c, r, Centre(c), Centre(r), "No giant rock logic found at: ");
                place.text =
                    "Breaking the giant rock at " + Where(rock.column, rock.row) +
                    " leaves a giant-rock tile at " + Where(c, r) +
                    " with no other giant rock within one tile, so the game ends when gauntlets or a "
                    "blast hit it.";
                return place;
            });
        }
    }

    void CheckTile(std::uint32_t column, std::uint32_t row, std::uint32_t value)
    {
        // These two values name no record, so they must be dropped before their low 16 bits are
        // taken for one.
        if (value == wwd::NoTileValue || value == wwd::FilledTileValue) {
            return;
        }
        // Only the low 16 bits name the record: 65541 names record 5, which a table of 5 records,
        // 0 to 4, does not have. The return below keeps such a value from being looked up by
        // KindOf.
        if ((value & 0xFFFF) >= terrain.count) {
            places[FindingKind::TilePastTable].Add([&] {
                FindingPlace place = PlaceAt(column, row);
                place.text = "The tile value " + std::to_string(value) + " at " + Where(column, row) +
                             " names record " + std::to_string(value & 0xFFFF) +
                             " of the tile-attribute table, which has " + std::to_string(terrain.count) +
                             ", so the game crashes as the level loads.";
                return place;
            });
            return;
        }
        const TileKind kind = terrain.KindOf(value);
        // No rock is to be left out here, and (-2, -2) stands for that: the search starts at
        // column - 1, which is never below -1, so it cannot meet that tile.
        if (kind == TileKind::GiantRock && !RockNear(column, row, -2, -2)) {
            places[FindingKind::GiantRockTileWithoutRock].Add([&] {
                FindingPlace place =
                    PlaceAt(column, row, Centre(column), Centre(row), "No giant rock logic found at: ");
                place.text = "The giant-rock tile at " + Where(column, row) +
                             " has no giant rock within one tile, so the game ends when gauntlets or a blast "
                             "hit it.";
                return place;
            });
        } else if (kind == TileKind::GauntletBrick && !bricks.Holds(column, row)) {
            // Only a Brickz object on this very tile counts; one beside it does not help, unlike
            // the rule for rocks.
            places[FindingKind::BrickTileWithoutBrickz].Add([&] {
                FindingPlace place = PlaceAt(column, row);
                place.text = "The gauntlet-brick tile at " + Where(column, row) +
                             " has no Brickz object on it, so the game crashes when gauntlets or a blast hit "
                             "it.";
                return place;
            });
        }
    }

    // The main plane a row at a time, where its bytes lie; a plane with no tile across has none.
    void ScanTiles()
    {
        // The set is filled here because CheckTile, its only user, runs only from this scan.
        for (const WiredBricks& brick : wiring.bricks) {
            bricks.Add(brick.column, brick.row);
        }
        // All bricks are added before this call, and the first Holds comes after it; keep that
        // order.
        bricks.Seal();
        // The records whose tiles a rule looks at: rock and brick tiles. A tile of any other record
        // is passed with one look-up.
        std::vector<std::uint8_t> looked(terrain.kinds.size());
        // Holds one flag for each record, worked out once, so the scan need not compare kinds for
        // every tile.
        for (std::size_t record = 0; record < looked.size(); ++record) {
            looked[record] = terrain.kinds[record] == TileKind::GiantRock ||
                             terrain.kinds[record] == TileKind::GauntletBrick;
        }
        // `looked` is captured by reference and lives until the scan is over.
        map.ForEachMainTile([this, &looked](std::uint32_t column, std::uint32_t row, std::uint32_t value) {
            const std::uint32_t record = value & 0xFFFF;
            // The size is tested first, which keeps the index inside `looked` and also sends
            // values past the table to CheckTile. The values without a record may get through as
            // well, and CheckTile drops them.
            if (record >= looked.size() || looked[record] != 0) {
                CheckTile(column, row, value);
            }
        });
    }

    const CMap& map;
    const TileAttributes& terrain;
    const SwitchWiring& wiring;
    const PlayObjects& play;
    // The only thing outside the check that it changes.
    FindingPlaces& places;
    // Built once from the same map, table and objects, and asked by the start, teleporter and
    // secret teleporter rules alike.
    const StandingGround ground;
    // The Brickz objects' tiles.
    TileSet bricks;
};

} // namespace

void FindPlay(const CMap& map, const TileAttributes& terrain, const SwitchWiring& wiring,
              const PlayObjects& play, FindingPlaces& places)
{
    // The check lives for this one statement, so each call starts with an empty set of bricks.
    PlayCheck(map, terrain, wiring, play, places).Run();
}
