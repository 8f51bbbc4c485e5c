// Maps cut short or damaged: every one ends the run with one line that says what is wrong.
#include <functional>
#include <gtest/gtest.h>

#include "test_support.h"

using namespace testing_support;
using wwdwriter::PutU32;

namespace {

// Both damage tests build the expected end of the console text from this prefix and a case's
// reason, so a reason goes on in the middle of the sentence and brings its own full stop.
const std::string Damaged = "The map document is damaged: ";
// The main plane's record, which follows the background plane's.
constexpr std::size_t second = wwdwriter::HeaderSize + 160;

// A bomb on a 4 x 4 main plane with two image-set names, behind a background plane.
wwdwriter::Document Healthy()
{
    wwdwriter::Document map = MapWithObjects({MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0),
                                              MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_WINGZ", 0, 0)},
                                             4, 4);
    // Index 0 is still the main plane here. The insertion below moves it to index 1, which is why
    // patches to its record start from `second`.
    map.planes[0].imageSets = {"ACTION", "GAME"};
    wwdwriter::Plane back;
    back.name = "Back";
    back.width = 2;
    back.height = 2;
    map.planes.insert(map.planes.begin(), back);
    return map;
}

std::string Logical(const wwdwriter::Document& map, wwdwriter::Layout* layout = nullptr)
{
    return wwdwriter::WriteLogical(map, layout);
}

// One damaged document and the reason the run must give for it.
struct Case {
    const char* what;
    // Called anew for each run, so a patch made for one run cannot reach another.
    std::function<std::string()> make;
    std::string reason;
    std::string author = "Tester";
};

std::vector<Case> Cases()
{

    return {
        {"a 100-byte document", [] { return Logical(Healthy()).substr(0, 100); }, "its header ends early.",
         ""},
        {"a header cut before the plane count", [] { return Logical(Healthy()).substr(0, 700); },
         "its header ends early."},
        {"a plane count of 4294967295",
         [] {
             // The document is written whole and then patched, so the count is the one thing wrong
             // with it. The case above is cut at 700 bytes, short of this field at 732.
             std::string bytes = Logical(Healthy());
             PutU32(bytes, 732, 0xFFFFFFFFu);
             return bytes;
         },
         "its plane records end early."},
        {"a plane offset past the data",
         [] {
             std::string bytes = Logical(Healthy());
             PutU32(bytes, 736, 0xFFFFFF00u);
             return bytes;
         },
         "its plane records end early."},
        {"plane records cut off", [] { return Logical(Healthy()).substr(0, wwdwriter::HeaderSize + 250); },
         "its plane records end early."},
        {"tile arrays cut off",
         [] {
             // The writer fills in `layout` while it writes, so the cut follows the tile arrays
             // wherever they start.
             wwdwriter::Layout layout;
             return Logical(Healthy(), &layout).substr(0, layout.tileArrays + 40);
         },
         "its tile arrays end early."},
        {"tile sizes past 32 bits",
         [] {
             // 65536 x 65536 is 2^32, which is 0 in 32 bits: a product taken in 32 bits would make
             // the plane look empty and let the document through.
             std::string bytes = Logical(Healthy());
             PutU32(bytes, second + 96, 65536);
             PutU32(bytes, second + 100, 65536);
             return bytes;
         },
         "its tile arrays end early."},
        {"four planes of 2^30 x 2^30 tiles, whose sizes wrap 64 bits",
         [] {
             // The planes are written as 1 x 1 and patched afterwards, so the writer never has to
             // make arrays of the claimed size. Healthy() has two planes, which puts the new ones
             // at indexes 2 to 5. Each claims 2^60 tiles, together 2^62, and at four bytes a tile
             // the sum is 2^64, which is 0 in 64 bits.
             wwdwriter::Document map = Healthy();
             for (int i = 0; i < 4; ++i) {
                 wwdwriter::Plane huge;
                 huge.width = 1;
                 huge.height = 1;
                 map.planes.push_back(huge);
             }
             std::string bytes = Logical(map);
             for (std::size_t plane = 2; plane < 6; ++plane) {
                 PutU32(bytes, wwdwriter::HeaderSize + 160 * plane + 96, 1u << 30);
                 PutU32(bytes, wwdwriter::HeaderSize + 160 * plane + 100, 1u << 30);
             }
             return bytes;
         },
         "its tile arrays end early."},
        {"a negative width",
         [] {
             // This patches the first record, the background plane's, and the next case the main
             // plane's, so the sign is checked on both planes and on both fields.
             std::string bytes = Logical(Healthy());
             PutU32(bytes, wwdwriter::HeaderSize + 96, static_cast<std::uint32_t>(-2));
             return bytes;
         },
         "a plane has a negative width or height."},
        {"a negative height of the main plane",
         [] {
             std::string bytes = Logical(Healthy());
             PutU32(bytes, second + 100, static_cast<std::uint32_t>(-1));
             return bytes;
         },
         "a plane has a negative width or height."},
        {"a negative image-set count",
         [] {
             std::string bytes = Logical(Healthy());
             PutU32(bytes, second + 124, static_cast<std::uint32_t>(-3));
             return bytes;
         },
         "a plane has a negative image-set count."},
        {"image-set names cut off",
         [] {
             // The names ACTION and GAME have ten letters between them, so nine bytes cannot hold
             // both.
             wwdwriter::Layout layout;
             return Logical(Healthy(), &layout).substr(0, layout.imageSetNames + 9);
         },
         "its image-set names end early."},
        {"more image-set names counted than stored",
         [] {
             // The counts are set in the document instead of patched into its bytes. The one
             // object counted has no record either, yet the reason expected is that of the names.
             wwdwriter::Document map = Healthy();
             map.objects.clear();
             map.planes[1].objectCount = 1;
             map.planes[1].imageSetCount = 2000000000;
             return Logical(map);
         },
         "its image-set names end early."},
        {"an object count of 2147483647",
         [] {
             std::string bytes = Logical(Healthy());
             PutU32(bytes, second + 128, 2147483647u);
             return bytes;
         },
         "it holds fewer object records than its main plane's object count."},
        {"the last object record cut off",
         [] {
             // The count still fits the number of records and only the last one is three bytes
             // short, so the reason differs from that of the case above.
             std::string bytes = Logical(Healthy());
             return bytes.substr(0, bytes.size() - 3);
         },
         "its object records end early."},
        {"a negative text length",
         [] {
             wwdwriter::Layout layout;
             std::string bytes = Logical(Healthy(), &layout);
             PutU32(bytes, layout.objectRecords[1] + 16, static_cast<std::uint32_t>(-1));
             return bytes;
         },
         "an object record has a negative text length."},
        {"a text length past the end of the data",
         [] {
             // 0x7FFFFFF0 is positive as a signed 32-bit number, so a check of the sign does not
             // catch it; the length has to be held against the data that is left.
             wwdwriter::Layout layout;
             std::string bytes = Logical(Healthy(), &layout);
             PutU32(bytes, layout.objectRecords[0] + 12, 0x7FFFFFF0u);
             return bytes;
         },
         "its object records end early."},
        {"a compressed body whose objects end early",
         [] {
             // The cut comes before the compression, so the compressed stream itself is whole and
             // only what it unpacks to ends early.
             wwdwriter::Document map = Healthy();
             map.flags = 2;
             const std::string logical = Logical(map);
             return wwdwriter::CompressBody(logical.substr(0, logical.size() - 3));
         },
         "its object records end early."},
    };
}

} // namespace

TEST(DamagedMap, EveryDamageEndsTheRunWithItsReason)
{
    for (const Case& c : Cases()) {
        // Each damage is read with the default sizes and with two sets of very small ones: the
        // reason must not depend on where the reader's pieces happen to break a field.
        for (const ReaderSizes sizes : {ReaderSizes{}, ReaderSizes{7, 7, std::uint64_t{1} << 30, 1},
                                        ReaderSizes{16, 11, std::uint64_t{1} << 30, 9}}) {
            SCOPED_TRACE(testing::Message() << c.what << ", chunk " << sizes.chunk);
            const InProcessResult run = RunInProcess(c.make(), "Level.WWD", sizes);
            const std::string ending = Damaged + c.reason + "\n\n";
            // The subtraction below is unsigned: with a console text shorter than the ending it
            // would wrap, and substr would throw.
            ASSERT_GE(run.console.size(), ending.size());
            EXPECT_EQ(run.console.substr(run.console.size() - ending.size()), ending) << run.console;
            EXPECT_EQ(run.console.find("Counting Tools"), std::string::npos);
            EXPECT_EQ(run.stats, "");
        }
    }
}

TEST(DamagedMap, TheRealBinaryEndsNormallyOnEveryDamage)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that the list of files at the end shows what this one
        // run left behind.
        TempDir dir;
        dir.Write("Level.WWD", c.make());
        const RunResult run = RunBinary(dir.Path(), {"Level.WWD"});
        EXPECT_EQ(run.exitCode, 0);
        const std::string ending = Damaged + c.reason + "\n\n" + PausePrompt;
        ASSERT_GE(run.console.size(), ending.size());
        EXPECT_EQ(run.console.substr(run.console.size() - ending.size()), ending);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"Level.WWD"});
    }
}

// The control for the cases above: the undamaged document is listed in full, so their reasons come
// from the damage and not from the document they start from.
TEST(DamagedMap, HealthyVariantListsBothTools)
{
    const InProcessResult run = RunInProcess(Logical(Healthy()));
    EXPECT_EQ(ConsoleSection(run.console, "Tools"),
              "#1  Bomb   |  Tile: (0,0)\n#2  Wings   |  Tile: (0,0)\n");
}
