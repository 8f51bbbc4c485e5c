/*
 * Checks the pass over a map's planes: which plane it takes as the main one, what it writes about
 * it, and where it places the main tiles and the objects. Each test builds a document, runs the
 * whole program in-process, and compares the start of the console text after the banner or the
 * offsets and sizes left in theMap. The expected offsets add up the plane records of 160 bytes
 * each, then all tiles at 4 bytes each, then the image set names with their closing NULs.
 */
#include <gtest/gtest.h>

#include "map/the_map.h"
#include "test_support.h"

using namespace testing_support;
using wwdwriter::Plane;

namespace {

// The console text that follows the map banner.
std::string AfterBanner(const std::string& console)
{
    const std::string end = "\n==============\n\n";
    const std::size_t at = console.find(end);
    // Without the banner's end the whole console is returned, so that a failed comparison shows
    // what was really written.
    return at == std::string::npos ? console : console.substr(at + end.size());
}

Plane MakePlane(std::uint32_t flags, std::string name, std::int32_t width, std::int32_t height,
                std::vector<std::string> imageSets = {})
{
    Plane plane;
    plane.flags = flags;
    plane.name = std::move(name);
    plane.width = width;
    plane.height = height;
    plane.imageSets = std::move(imageSets);
    return plane;
}

using PlaneWalk = FreshMapTest;

} // namespace

TEST_F(PlaneWalk, AddsUpSizesToFindTheMainTilesAndTheObjects)
{
    wwdwriter::Document map;
    map.planes = {MakePlane(0, "Back", 4, 3, {"A", "BB", "CCC"}), MakePlane(1, "Action", 10, 5, {"DD", "E"})};
    map.objects.resize(40);
    map.objects[0].logic = "InGameIcon";
    const std::uint32_t p = wwdwriter::HeaderSize;
    const std::string console = RunInProcess(wwdwriter::Write(map)).console;
    const std::string expected = "There is/are 2 plane(s) available.\n"
                                 "Found the main plane. Plane is named: \"Action\". Objects count: 40\n"
                                 "\n\nCounting Tools: \n";
    EXPECT_EQ(AfterBanner(console).substr(0, expected.size()), expected);
    EXPECT_EQ(theMap.planesOffset, p);
    // Two plane records take 320 bytes and the 4 x 3 tiles of "Back" take 48, which makes 368.
    EXPECT_EQ(theMap.mainTilesOffset, p + 368);
    // The 10 x 5 main tiles add 200 bytes to the 368. Then come the names of both planes, each one
    // byte longer than its text: "A", "BB", "CCC", "DD" and "E" take 2, 3, 4, 3 and 2 bytes.
    EXPECT_EQ(theMap.objectsOffset, p + 568 + 2 + 3 + 4 + 3 + 2);
    EXPECT_EQ(theMap.mainWidth, 10);
    EXPECT_EQ(theMap.mainHeight, 5);
    EXPECT_EQ(theMap.objectCount, 40);
}

TEST_F(PlaneWalk, ReportsThePlanesAsTheyAre)
{
    // Planes and the lines the walk writes for them.
    struct Case {
        const char* what;
        std::vector<Plane> planes;
        std::string lines;
    };
    const std::string count1 = "There is/are 1 plane(s) available.\n";
    const std::string noMain = "No Main plane have been found, thus no objects can be retrieved.\n\n";
    const std::string unable = "CMap is unable to load the objects. Application is being terminated.\n\n";
    // A plane whose objectCount is left alone is written with the number of objects in the
    // document; these two override it with 0 and -1.
    Plane zeroObjects = MakePlane(1, "Action", 2, 2);
    zeroObjects.objectCount = 0;
    Plane minusOne = MakePlane(1, "Action", 2, 2);
    minusOne.objectCount = -1;
    // Flags 2 make no main plane while 1 and 3 do, so the lowest bit decides. A count of 0 ends in
    // the line about loading, but -1 ends in the one for a missing main plane, although the plane
    // was found and named.
    const std::vector<Case> cases = {
        {"zero planes", {}, "There is/are 0 plane(s) available.\n" + noMain},
        {"flags 2", {MakePlane(2, "Action", 2, 2)}, count1 + noMain},
        {"empty name",
         {MakePlane(3, "", 2, 2)},
         count1 + "Found the main plane. Plane is named: \"\". Objects count: 1\n"},
        {"64-byte name",
         {MakePlane(1, std::string(64, 'N'), 2, 2)},
         count1 + "Found the main plane. Plane is named: \"" + std::string(64, 'N') +
             "\". Objects count: 1\n"},
        {"object count 0",
         {zeroObjects},
         count1 + "Found the main plane. Plane is named: \"Action\". Objects count: 0\n" + unable},
        {"object count -1",
         {minusOne},
         count1 + "Found the main plane. Plane is named: \"Action\". Objects count: -1\n" + noMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wwdwriter::Document map;
        map.planes = c.planes;
        // Every case has this one object, also those without a main plane, so the counts of 1 come
        // from here.
        map.objects = {MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0)};
        const std::string walk = AfterBanner(RunInProcess(wwdwriter::Write(map)).console);
        // Only the beginning is compared, since some cases go on to the tool counts; the whole
        // text is printed on failure.
        EXPECT_EQ(walk.substr(0, c.lines.size()), c.lines) << walk;
    }
}

TEST_F(PlaneWalk, LaterMainPlaneWins)
{
    wwdwriter::Document map;
    Plane first = MakePlane(1, "First", 3, 3, {"X"});
    // The count of 5 is more than the document holds and belongs to the plane that is replaced;
    // the listing below works because the second plane's count of 1 is used.
    first.objectCount = 5;
    map.planes = {first, MakePlane(1, "Second", 4, 2, {"Y"})};
    map.objects = {MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0)};
    const std::string walk = AfterBanner(RunInProcess(wwdwriter::Write(map)).console);
    const std::string expected = "There is/are 2 plane(s) available.\n"
                                 "Found the main plane. Plane is named: \"First\". Objects count: 5\n"
                                 "Found the main plane. Plane is named: \"Second\". Objects count: 1\n"
                                 "\n\nCounting Tools: \n#1  Bomb   |  Tile: (0,0)\n";
    EXPECT_EQ(walk.substr(0, expected.size()), expected);
    EXPECT_EQ(theMap.mainWidth, 4);
    EXPECT_EQ(theMap.mainHeight, 2);
    // The main tiles follow two plane records, 320 bytes, and the 3 x 3 tiles of the first plane,
    // 36 bytes.
    EXPECT_EQ(theMap.mainTilesOffset, wwdwriter::HeaderSize + 320 + 36);
}

TEST_F(PlaneWalk, EmptyPlanesAndNoImageSetsMoveNothing)
{
    wwdwriter::Document map;
    map.planes = {MakePlane(0, "Empty", 0, 7), MakePlane(1, "Action", 3, 2), MakePlane(0, "Flat", 9, 0)};
    map.objects = {MakeObject("InGameIcon", "", 0, 0)};
    RunInProcess(wwdwriter::Write(map));
    // Three plane records make 480 bytes. The 0 x 7 and 9 x 0 planes add no tiles, so the 3 x 2
    // main tiles come at once, and the objects 24 bytes later.
    EXPECT_EQ(theMap.mainTilesOffset, wwdwriter::HeaderSize + 480);
    EXPECT_EQ(theMap.objectsOffset, wwdwriter::HeaderSize + 480 + 24);
}
