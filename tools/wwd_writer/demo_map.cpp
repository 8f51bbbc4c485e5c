// The demo level, described for the document writer.

#include "wwd_writer/demo_map.h"

namespace wwdwriter {

namespace {

// Builds one fixed level of 24 by 16 tiles in memory as a Document and leaves the byte layout to
// the writer. The helpers turn tile coordinates into pixel positions and fill in icons, covers and
// switches; DemoMap then adds three planes and lists the objects. Some entries depend on each
// other by position: two switches name a target tile where SecretTile is stored, once in the
// action plane and once in the cover standing there. Moving one of such a pair means changing the
// other too.
constexpr std::int32_t Width = 24;
constexpr std::int32_t Height = 16;
constexpr std::int32_t SecretTile = 241;

// The pixel at the middle of a tile.
std::uint32_t Px(std::uint32_t tile)
{
    // Tile 3 gives 3 * 32 + 16 = 112; shifting that right by 5, as CowId does, gives 3 again.
    return tile * 32 + 16;
}

Object Icon(const char* imageSet, std::uint32_t column, std::uint32_t row)
{
    Object object;
    object.logic = "InGameIcon";
    object.imageSet = imageSet;
    object.animation = "GAME_CYCLE100";
    object.x = Px(column);
    object.y = Px(row);
    return object;
}

Object Megaphone(std::int32_t item, std::uint32_t column, std::uint32_t row)
{
    Object object = Icon("GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ", column, row);
    object.megaphoneItem = item;
    return object;
}

Object Cover(const char* logic, std::int32_t held, std::uint32_t column, std::uint32_t row)
{
    Object object;
    object.logic = logic;
    // Wrapping the literal in std::string compares characters, where two plain pointers would
    // compare addresses. Any logic other than GiantRock gets the covered-powerup image.
    object.imageSet = logic == std::string("GiantRock") ? "LEVEL_GIANTROCK" : "LEVEL_COVEREDPOWERUP";
    object.x = Px(column);
    object.y = Px(row);
    object.heldItem = held;
    return object;
}

Object Switch(std::uint32_t column, std::uint32_t row, std::int32_t targetColumn, std::int32_t targetRow)
{
    Object object;
    object.name = "SecretSwitch";
    object.logic = "TileTriggerSwitch";
    object.imageSet = "LEVEL_SWITCHES_SECRET";
    object.x = Px(column);
    object.y = Px(row);
    object.targetTileX = targetColumn;
    object.targetTileY = targetRow;
    return object;
}

} // namespace

Document DemoMap()
{
    Document map;
    map.author = "Tovrik demo";

    Plane background;
    background.name = "Background";
    background.width = 6;
    background.height = 4;
    background.imageSets = {"LEVEL_BACK"};
    // No tiles are given here, so WriteLogical fills the 6 * 4 = 24 cells with 0.
    map.planes.push_back(background);

    Plane action;
    // Bit 0 makes this the main plane, whose record carries the object count; the other two planes
    // store 0.
    action.flags = 1;
    action.name = "Action";
    action.width = Width;
    action.height = Height;
    action.tiles.assign(std::size_t(Width * Height), 7);
    // Tiles lie row by row, so column 3, row 12 is 3 + 12 * 24 = 291, inside the 384 cells that
    // the assign above must have created first.
    action.tiles[std::size_t(3 + 12 * Width)] = SecretTile; // under the visible secret switch's target
    action.imageSets = {"LEVEL_ACTION", "GAME", "LEVEL_SWITCHES"};
    map.planes.push_back(action);

    Plane front;
    front.name = "Front";
    front.width = 2;
    front.height = 2;
    // Nothing is drawn in front of the action.
    front.tiles.assign(4, -1);
    map.planes.push_back(front);

    Object start;
    start.name = "Grunt";
    start.logic = "GruntStartingPoint";
    start.imageSet = "GAME_GRUNTSTARTINGPOINT";
    start.animation = "GAME_GRUNT_IDLE";
    start.x = Px(1);
    start.y = Px(1);

    Object rockWithClub = Cover("GiantRock", 4, 9, 3);
    // The rock stands at column 9, row 3; the switch listed at column 10, row 3 is its neighbour
    // on the right.
    rockWithClub.nearbyTiles = {7, 7, 7, 0, 7, 7, SecretTile, 0, 7, 7, 7, 0};

    Object coveredSwitchTarget = Cover("CoveredPowerup", 57, 14, 9);
    // The secret value is kept in the cover, while the plane's own cell at column 14, row 9 stays
    // 7. The switch at column 12, row 9 targets this cover.
    coveredSwitchTarget.coveredTile = SecretTile;

    Object rockWithJumprope = Cover("GiantRock", 50, 20, 12);
    rockWithJumprope.megaphoneItem = 28;

    Object teleporter;
    teleporter.logic = "SecretTeleporterTrigger";
    teleporter.imageSet = "LEVEL_TELEPORTER";
    teleporter.x = Px(22);
    teleporter.y = Px(2);

    Object hiddenMegaphone = Cover("CoveredPowerup", 50, 5, 6);
    // Cover leaves megaphoneItem at 0, so it is set here, before the list below copies the object.
    hiddenMegaphone.megaphoneItem = 16;
    Object hiddenMegaphonePowerup = Cover("CoveredPowerup", 50, 6, 6);
    hiddenMegaphonePowerup.megaphoneItem = 58;
    Object hiddenMegaphoneCoin = Cover("GiantRock", 50, 7, 6);
    hiddenMegaphoneCoin.megaphoneItem = 80;
    Object hiddenMegaphoneLetter = Cover("CoveredPowerup", 50, 8, 6);
    hiddenMegaphoneLetter.megaphoneItem = 93;

    map.objects = {
        start,
        Icon("GAME_INGAMEICONZ_TOOLZ_BOMBZ", 3, 4),
        Cover("CoveredPowerup", 13, 4, 4),
        Megaphone(8, 5, 4),
        hiddenMegaphone,
        rockWithClub,
        Icon("GAME_INGAMEICONZ_TOYZ_BEACHBALLZ", 2, 8),
        Cover("CoveredPowerup", 26, 3, 8),
        Megaphone(32, 4, 8),
        rockWithJumprope,
        Icon("GAME_INGAMEICONZ_POWERUPZ_SUPERSPEED", 6, 10),
        Cover("CoveredPowerup", 59, 7, 10),
        Megaphone(54, 8, 10),
        hiddenMegaphonePowerup,
        Icon("GAME_INGAMEICONZ_POWERUPZ_COIN", 11, 2),
        Cover("GiantRock", 80, 12, 2),
        Megaphone(80, 13, 2),
        hiddenMegaphoneCoin,
        Icon("GAME_INGAMEICONZ_SECRETW", 16, 5),
        Cover("CoveredPowerup", 91, 17, 5),
        Megaphone(92, 18, 5),
        hiddenMegaphoneLetter,
        teleporter,
        Switch(1, 12, 3, 12),
        coveredSwitchTarget,
        Switch(12, 9, 14, 9),
        Switch(10, 3, 0, 0),
        Switch(15, 14, 2, 2),
    };
    return map;
}

} // namespace wwdwriter
