/*
 * Checks how theMap hands the objects of a map document to an ObjectSink, and how it looks up
 * single tiles of the main plane. A document is built with wwdwriter, written to bytes and loaded;
 * PlaneWalk must run before LoadObjects or TileAt, since it finds where the objects and the main
 * tiles lie. LoadObjects announces the count through Begin and passes the records to Take, and the
 * tests then compare what the sinks kept, where the reader stands, or the stop line.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "map/object_sink.h"
#include "map/the_map.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// What the pass over the objects handed over: each record's fields, copied while it lay there.
struct Seen {
    // Recorder fills these fields by position, so two fields of the same type that swap places
    // would still compile and mix up the checks.
    std::int32_t nameLength;
    std::int32_t animationLength;
    std::string logic;
    std::string imageSet;
    std::uint32_t x;
    std::uint32_t y;
    std::int32_t megaphoneItem;
    std::int32_t heldItem;
    std::int32_t coveredTile;
    std::int32_t firstNearby;
    std::int32_t lastNearby;
    std::int32_t targetTileX;
    std::int32_t targetTileY;
};

class Recorder : public ObjectSink {
public:
    // The announced count is kept apart from the records, so that a test can tell a wrong count
    // from a record left out or taken twice.
    void Begin(std::size_t count) override { begun = count; }
    void Take(const ObjectRecord& record) override
    {
        seen.push_back({record.NameLength(), record.AnimationLength(), std::string(record.logic),
                        std::string(record.imageSet), record.X(), record.Y(), record.MegaphoneItem(),
                        record.HeldItem(), record.CoveredTile(), record.NearbyTile(0), record.NearbyTile(11),
                        record.TargetTileX(), record.TargetTileY()});
    }
    std::size_t begun = 0;
    std::vector<Seen> seen;
};

// Loads a document into a fresh theMap and walks its planes.
class ObjectList : public testing_support::FreshMapTest {
protected:
    void Load(const wwdwriter::Document& map, const ReaderSizes& sizes = {})
    {
        LoadDocument(wwdwriter::Write(map), "Level.WWD", sizes);
        theMap.PlaneWalk();
    }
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
    // Only elements 0 and 11 of these twelve are recorded, so the first and the last have values
    // of their own; the negative ones here and in targetTileX show that the sign survives.
    first.nearbyTiles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12};
    first.targetTileX = -3;
    first.targetTileY = 17;
    // With its empty texts, the second record comes out right only if the pass stepped over
    // exactly the first one's fixed part and its four texts of 21, 22, 17 and 12 bytes.
    wwdwriter::Object second = MakeObject("", "", 31, 32);
    // Records read where they lie, whether their memory is given back behind them or not.
    for (const std::size_t chunk : {std::size_t{7}, DefaultChunk}) {
        SCOPED_TRACE(chunk);
        ReaderSizes sizes;
        // At 7 bytes, a chunk and a fetch are both shorter than a record, so each record spans
        // several of them and must still be handed over in one piece.
        sizes.chunk = chunk;
        sizes.fetch = chunk;
        Load(MapWithObjects({first, second}), sizes);
        Recorder recorder;
        ASSERT_FALSE(theMap.LoadObjects(recorder).Stops());
        EXPECT_EQ(recorder.begun, 2u);
        ASSERT_EQ(recorder.seen.size(), 2u);
        const Seen& a = recorder.seen[0];
        EXPECT_EQ(a.nameLength, 21);
        EXPECT_EQ(a.animationLength, 22);
        EXPECT_EQ(a.logic, "TileTriggerSwitch");
        EXPECT_EQ(a.imageSet, "LEVEL_SWITCH");
        EXPECT_EQ(a.x, 0xFFFFFFFFu);
        EXPECT_EQ(a.y, 65u);
        EXPECT_EQ(a.megaphoneItem, 8);
        EXPECT_EQ(a.heldItem, 50);
        EXPECT_EQ(a.coveredTile, 241);
        EXPECT_EQ(a.firstNearby, 1);
        EXPECT_EQ(a.lastNearby, -12);
        EXPECT_EQ(a.targetTileX, -3);
        EXPECT_EQ(a.targetTileY, 17);
        const Seen& b = recorder.seen[1];
        EXPECT_EQ(b.logic, "");
        EXPECT_EQ(b.imageSet, "");
        EXPECT_EQ(b.x, 31u);
        EXPECT_EQ(b.y, 32u);
    }
}

TEST_F(ObjectList, ARecordIsTakenWhereItLiesWithTextsThatMayHoldNul)
{
    // The length is given because a plain literal would end at the NUL and leave "In"; all 7 bytes
    // have to arrive.
    wwdwriter::Object object = MakeObject(std::string("In\0Icon", 7), "SET", 0, 0);
    wwdwriter::Layout layout;
    // Writing the document also fills the layout with the offset of each record, which is what the
    // record's address is compared with below.
    const std::string logical = wwdwriter::WriteLogical(MapWithObjects({object}), &layout);
    const std::uint64_t start = layout.objectRecords[0];
    Load(MapWithObjects({object}));
    // Where each record lay when it was handed over.
    class WhereItLies : public ObjectSink {
    public:
        void Begin(std::size_t) override {}
        void Take(const ObjectRecord& record) override
        {
            fixed = reinterpret_cast<const char*>(record.fixed);
            logic = std::string(record.logic);
            imageSet = std::string(record.imageSet);
        }
        const char* fixed = nullptr;
        std::string logic;
        std::string imageSet;
    } taken;
    ASSERT_FALSE(theMap.LoadObjects(taken).Stops());
    // Equal addresses, not just equal bytes, prove that the sink was given the record inside the
    // input and not a copy of it.
    EXPECT_EQ(taken.fixed, theMap.input.View(start, 1));
    EXPECT_EQ(taken.logic, std::string("In\0Icon", 7));
    EXPECT_EQ(taken.imageSet, "SET");
    // The records are the last thing in this document, so a complete pass leaves the reader at its
    // very end.
    EXPECT_EQ(theMap.input.Tell(), logical.size());
    // Cut anywhere inside a record, in its fixed part or in its texts, the records are refused;
    // a first record with a long name keeps the count within what the bytes can hold.
    wwdwriter::Object longName = MakeObject("InGameIcon", "SET", 0, 0);
    longName.name = std::string(600, 'n');
    const std::string two = wwdwriter::WriteLogical(MapWithObjects({longName, object}), &layout);
    const std::uint64_t second = layout.objectRecords[1];
    // The first cut lies inside the first record, whose name alone has 600 bytes. The next two
    // fall 1 and 283 bytes into the second record, and the last takes away only the final byte of
    // its texts.
    for (const std::uint64_t cut :
         {layout.objectRecords[0] + 584, second + 1, second + 283, two.size() - 1}) {
        LoadDocument(two.substr(0, cut));
        theMap.PlaneWalk();
        Recorder recorder;
        EXPECT_EQ(theMap.LoadObjects(recorder).stopLine,
                  "The map document is damaged: its object records end early.")
            << cut;
    }
}

TEST_F(ObjectList, TileAtReadsTheMainPlaneAndLeavesThePosition)
{
    wwdwriter::Document map = MapWithObjects({MakeObject("InGameIcon", "", 0, 0)}, 3, 2);
    // Tiles lie row by row, so (x, y) is element x + 3 * y: (0, 1) is element 3 with the value 20,
    // and (2, 1) is element 5 with the value 241.
    map.planes[0].tiles = {10, 11, 12, 20, 21, 241};
    Load(map);
    Recorder recorder;
    ASSERT_FALSE(theMap.LoadObjects(recorder).Stops());
    // An arbitrary position, set so that a lookup that moved the reader and did not put it back
    // would show.
    theMap.input.Seek(77);
    EXPECT_EQ(theMap.TileAt(0, 0), 10u);
    EXPECT_EQ(theMap.TileAt(1, 0), 11u);
    EXPECT_EQ(theMap.TileAt(0, 1), 20u);
    EXPECT_EQ(theMap.TileAt(2, 1), 241u);
    EXPECT_EQ(theMap.input.Tell(), 77u);
    // Column and row are each held to their own bounds: (3, 0) would be element 3 and give 20 if
    // only the element number were checked. The largest pair would overflow 32-bit arithmetic on
    // the way to an offset.
    for (const auto& [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {2147483647, 2147483647}}) {
        EXPECT_EQ(theMap.TileAt(x, y), std::nullopt) << x << "," << y;
    }
    EXPECT_EQ(theMap.input.Tell(), 77u);
    // An offset of 0 means that there are no main tiles, even while the width and height of the
    // plane are still set.
    theMap.mainTilesOffset = 0;
    EXPECT_EQ(theMap.TileAt(0, 0), std::nullopt);
}

TEST_F(ObjectList, RefusesWhatItCannotLoad)
{
    // A main plane that counts 0 objects stops the load with this line, and no record reaches the
    // sink.
    Load(MapWithObjects({}));
    Recorder recorder;
    EXPECT_EQ(theMap.LoadObjects(recorder).stopLine,
              "CMap is unable to load the objects. Application is being terminated.");
    EXPECT_TRUE(recorder.seen.empty());
}
