#include <gtest/gtest.h>
#include <sstream>

#include "map/global.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Loads a document into a fresh theMap and walks its planes, printing nothing anywhere.
class ObjectList : public testing_support::FreshMapTest {
protected:
    void Load(const wwdwriter::Document& map)
    {
        LoadDocument(wwdwriter::Write(map), &console);
        theMap.PlaneWalk();
    }
    std::ostringstream console;
};

} // namespace

TEST_F(ObjectList, ReadsConsecutiveRecordsWithAllTheirFields)
{
    wwdwriter::Object first = MakeObject("TileTriggerSwitch", "LEVEL_SWITCH", 0xFFFFFFFFu, 65);
    first.name = "A name of some length";
    first.animation = "LEVEL_SWITCH_ANIMATION";
    first.megaphoneItem = 8;
    first.heldItem = 50;
    first.coveredTile = 241;
    first.nearbyTiles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12};
    first.targetTileX = -3;
    first.targetTileY = 17;
    wwdwriter::Object second = MakeObject("", "", 31, 32);
    Load(MapWithObjects({first, second}));
    ASSERT_FALSE(theMap.LoadObjects().Stops());

    const MapObject& a = theMap.objects[0];
    EXPECT_EQ(a.nameLength, 21);
    EXPECT_EQ(a.animationLength, 22);
    EXPECT_STREQ(a.logic.get(), "TileTriggerSwitch");
    EXPECT_STREQ(a.imageSet.get(), "LEVEL_SWITCH");
    EXPECT_EQ(a.x, 0xFFFFFFFFu);
    EXPECT_EQ(a.y, 65u);
    EXPECT_EQ(a.megaphoneItem, 8);
    EXPECT_EQ(a.heldItem, 50);
    EXPECT_EQ(a.coveredTile, 241);
    EXPECT_EQ(a.nearbyTiles[0], 1);
    EXPECT_EQ(a.nearbyTiles[11], -12);
    EXPECT_EQ(a.targetTileX, -3);
    EXPECT_EQ(a.targetTileY, 17);

    const MapObject& b = theMap.objects[1];
    EXPECT_STREQ(b.logic.get(), "");
    EXPECT_STREQ(b.imageSet.get(), "");
    EXPECT_EQ(b.x, 31u);
    EXPECT_EQ(b.y, 32u);
}

TEST_F(ObjectList, TileAtReadsTheMainPlaneAndPutsThePositionBack)
{
    wwdwriter::Document map = MapWithObjects({MakeObject("InGameIcon", "", 0, 0)}, 3, 2);
    map.planes[0].tiles = {10, 11, 12, 20, 21, 241};
    Load(map);
    ASSERT_FALSE(theMap.LoadObjects().Stops());
    theMap.input.Seek(77);
    EXPECT_EQ(theMap.TileAt(0, 0), 10);
    EXPECT_EQ(theMap.TileAt(1, 0), 11);
    EXPECT_EQ(theMap.TileAt(0, 1), 20);
    EXPECT_EQ(theMap.TileAt(2, 1), 241);
    EXPECT_EQ(theMap.input.Tell(), 77u);
    for (const auto& [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {2147483647, 2147483647}}) {
        EXPECT_EQ(theMap.TileAt(x, y), -1) << x << "," << y;
    }
    EXPECT_EQ(theMap.input.Tell(), 77u);
    theMap.mainTilesOffset = 0;
    EXPECT_EQ(theMap.TileAt(0, 0), -1);
}

TEST_F(ObjectList, RefusesWhatItCannotLoad)
{
    Load(MapWithObjects({}));
    EXPECT_EQ(theMap.LoadObjects().stopLine,
              "CMap is unable to load the objects. Application is being terminated.");
    EXPECT_EQ(theMap.objects, nullptr);
}
