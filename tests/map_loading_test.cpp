/*
 * Checks the first stage of reading a map: splitting its path, deciding whether the body is
 * compressed, inflating it, and refusing input that cannot be opened or is over the size limit.
 * The tests share the global theMap, so each one starts from a fresh value, through LoadBytes or
 * by assigning CMap(), before it looks at the fields. Expected bytes come from wwdwriter: Write
 * gives the stored form that is loaded, WriteLogical the uncompressed form that theMap.input must
 * then hold.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

#include "map/damage.h"
#include "map/the_map.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Loads bytes into a fresh theMap as if they were the file at `path`.
void LoadBytes(const std::string& bytes, const char* path = "Level.WWD")
{
    LoadDocument(bytes, path);
}

// Copies the whole document from offset 0 as the reader sees it, after any inflating, so it
// compares directly with WriteLogical.
std::string Logical(DocumentStream& input)
{
    std::string bytes(static_cast<std::size_t>(input.Size()), '\0');
    input.ReadAt(0, bytes.data(), bytes.size());
    return bytes;
}

using MapLoading = FreshMapTest;

} // namespace

TEST_F(MapLoading, SplitsThePathAtItsLastSlash)
{
    // A map path and the parts and stats file name made from it; outside Windows a backslash is
    // a letter of a name.
    struct Case {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* baseName;
        const char* logPath;
    };
    // The base name ends at the last dot of the file name, and dots in the directory do not count:
    // "my.levels/Pit" keeps "Pit". In "a.b/c.d\\Pit" the file name is "c.d\\Pit", so its only dot
    // leaves "c".
    const Case cases[] = {
        {"C:\\Levels\\Pit.WWD", "", "C:\\Levels\\Pit.WWD", "C:\\Levels\\Pit", "C:\\Levels\\Pit_statz.txt"},
        {"/home/me/Levels/Pit.WWD", "/home/me/Levels/", "Pit.WWD", "Pit", "/home/me/Levels/Pit_statz.txt"},
        {"Pit.old.WWD", "", "Pit.old.WWD", "Pit.old", "Pit.old_statz.txt"},
        {"my.levels/Pit", "my.levels/", "Pit", "Pit", "my.levels/Pit_statz.txt"},
        {"my.levels/Pit.WWD", "my.levels/", "Pit.WWD", "Pit", "my.levels/Pit_statz.txt"},
        {"a.b/c.d\\Pit", "a.b/", "c.d\\Pit", "c", "a.b/c_statz.txt"},
        {"Levels/", "Levels/", "", "", "Levels/_statz.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An empty document is enough, since the names come from the path and not from the bytes.
        LoadBytes("", c.path);
        EXPECT_STREQ(theMap.directory.get(), c.directory);
        EXPECT_STREQ(theMap.fileName.get(), c.fileName);
        EXPECT_STREQ(theMap.baseName.get(), c.baseName);
        EXPECT_EQ(theMap.logPath, c.logPath);
    }
}

TEST_F(MapLoading, FlagsByteChoosesCompression)
{
    // Only the exact values 2 and 3 mean compressed. 6 and 255 also have bit 2 set but count as
    // plain, so a mask test in the reader would fail here.
    for (const int flags : {0, 1, 2, 3, 4, 6, 255}) {
        SCOPED_TRACE(flags);
        wwdwriter::Document map = MapWithObjects({});
        map.flags = static_cast<unsigned char>(flags);
        const std::string logical = wwdwriter::WriteLogical(map);
        LoadBytes(wwdwriter::Write(map));
        EXPECT_EQ(theMap.compressed, flags == 2 || flags == 3);
        EXPECT_TRUE(Logical(theMap.input) == logical);
    }
}

TEST_F(MapLoading, AuthorIsTheTextBeforeTheFirstNul)
{
    wwdwriter::Document map = MapWithObjects({});
    // Fills all 64 bytes and leaves no NUL, so the field must be compared by length and not as a C
    // string.
    map.author = std::string(64, 'A');
    LoadBytes(wwdwriter::Write(map));
    EXPECT_EQ(std::string(theMap.author, 64), std::string(64, 'A'));
    LoadBytes(std::string("\xF4\x05", 2) + std::string(90, '\0'));
    EXPECT_EQ(std::string(theMap.author, 64), std::string(64, '\0'));
}

TEST_F(MapLoading, CompressedDocumentOfHeaderAloneHoldsTheHeader)
{
    wwdwriter::Document map = MapWithObjects({});
    map.flags = 2;
    const std::string header = wwdwriter::WriteLogical(map).substr(0, wwdwriter::HeaderSize);
    LoadBytes(header);
    EXPECT_TRUE(theMap.compressed);
    EXPECT_TRUE(Logical(theMap.input) == header);
}

TEST_F(MapLoading, CutOrDamagedZlibStreamKeepsWhatWasInflated)
{
    wwdwriter::Document map = MapWithObjects({});
    map.planes[0].width = 200;
    map.planes[0].height = 200;
    for (int i = 0; i < 40000; ++i) {
        // Varied tile values keep the zlib stream long enough for half of it to inflate well past
        // the header. The largest, 39999 * 7919 = 316752081, still fits in an int.
        map.planes[0].tiles.push_back(i * 7919);
    }
    map.flags = 3;
    const std::string logical = wwdwriter::WriteLogical(map);
    const std::string stored = wwdwriter::Write(map);

    LoadBytes(stored.substr(0, stored.size() / 2));
    const std::string cut = Logical(theMap.input);
    EXPECT_GT(cut.size(), wwdwriter::HeaderSize + 1000);
    EXPECT_LT(cut.size(), logical.size());
    EXPECT_TRUE(cut == logical.substr(0, cut.size()));

    std::string damaged = stored;
    // XOR with a nonzero value is certain to change the byte.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    LoadBytes(damaged);
    // Damage inside a block may go unseen for a while, so only the header is certain.
    EXPECT_TRUE(Logical(theMap.input).starts_with(logical.substr(0, wwdwriter::HeaderSize)));
    unsigned char signature[2];
    // The array is uninitialised, so a failed read has to end the test before the bytes are
    // compared.
    ASSERT_TRUE(theMap.input.ReadAt(0, signature, 2));
    EXPECT_EQ(signature[0], 0xF4);
    EXPECT_EQ(signature[1], 0x05);
}

TEST_F(MapLoading, MissingFileIsRefusedWithTheSystemsReason)
{
    TempDir dir;
    theMap = CMap();
    const std::string path = (dir.Path() / "absent.WWD").string();
    EXPECT_EQ(theMap.Load(path.c_str()).stopLine, "The file cannot be opened: No such file or directory");
    EXPECT_EQ(theMap.input.Size(), 0u);
    EXPECT_FALSE(theMap.compressed);
    // The log path is set even when opening fails.
    EXPECT_EQ(theMap.logPath, (dir.Path() / "absent_statz.txt").string());
}

TEST_F(MapLoading, ADocumentHandedOverIsReadWhereItLies)
{
    wwdwriter::Document map =
        MapWithObjects({MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 0, 0)});
    for (const unsigned char flags : {0, 2}) {
        SCOPED_TRACE(static_cast<int>(flags));
        map.flags = flags;
        const std::string stored = wwdwriter::Write(map);
        auto buffer = MakeLargeArrayForOverwrite<char>(stored.size());
        std::memcpy(buffer.get(), stored.data(), stored.size());
        // The address is taken before the move, which empties buffer but leaves the array where it
        // is.
        const char* const where = buffer.get();
        theMap = CMap();
        ASSERT_FALSE(theMap.LoadFrom("Level.WWD", std::move(buffer), stored.size()).Stops());
        ASSERT_FALSE(theMap.ReadBody().Stops());
        EXPECT_TRUE(Logical(theMap.input) == wwdwriter::WriteLogical(map));
        // A plain document is its own buffer; a compressed one is inflated into one of its own.
        EXPECT_EQ(theMap.input.View(0, 1) == where, flags == 0);
    }
}

TEST_F(MapLoading, AFileOverTheLimitIsRefusedBeforeAnyOfItIsRead)
{
    theMap = CMap();
    // The refusal needs no real file, yet it still sets the log path.
    const Outcome refused = theMap.RefuseTooLarge("C:\\Maps\\Huge.WWD");
    EXPECT_EQ(refused.reason, StopReason::TooLarge);
    EXPECT_EQ(refused.stopLine, "The map is too large to read: it holds more than 1024 MiB.");
    EXPECT_EQ(theMap.logPath, "C:\\Maps\\Huge_statz.txt");
    EXPECT_FALSE(theMap.recognised);

    ReaderSizes sizes;
    sizes.documentLimit = 1900;
    const std::string stored = wwdwriter::Write(MapWithObjects({}));
    // Without this the limit might not be crossed and the checks below would mean nothing.
    ASSERT_GT(stored.size(), sizes.documentLimit);
    theMap = CMap();
    // Must follow the reset, which would otherwise put the default sizes back; LoadBytes is not
    // used here for the same reason.
    theMap.sizes = sizes;
    EXPECT_EQ(theMap.LoadFrom("Level.WWD", stored).stopLine, TooLarge(1900, "").stopLine);
    EXPECT_FALSE(theMap.recognised);
    EXPECT_EQ(theMap.author[0], '\0');
}
