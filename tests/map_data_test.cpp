// The data of one map as a JSON line and as a CSV line, read back with a JSON parser, and the
// data gathered from maps read in process.
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "bomb_map.h"
#include "map/damage.h"
#include "map/map_reading.h"
#include "stats/map_data.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
using Json = nlohmann::ordered_json;

namespace {

// A listed map with two tools and a teleporter, every value known.
MapData ListedMap()
{
    MapData data;
    data.map = "Pack/\xc5\x81\xc4\x85ka.WWD";
    data.name = "\xc5\x81\xc4\x85ka";
    data.compressed = true;
    data.author = "J\xc3\xbcrgen";
    data.planes = 3;
    data.mainPlane = MainPlaneData{"Action", 24, 16, 3};
    Listing listing;
    listing.sections[0] = {{1, "Bomb", Note::Plain, 3, 4},
                           {2, "Shovel", Note::HiddenMegaphone, 4294967295u, 0}};
    listing.sections[4] = {{1, "\"W\" Letter", Note::Megaphone, 16, 5}};
    listing.sections[SecretsSection] = {{1, "Secret Teleporter", Note::Bare, 22, 2},
                                        {2, "Secret Switch", Note::Hidden, 1, 12}};
    data.listing = listing;
    return data;
}

std::string JsonLine(const MapData& data)
{
    std::string out;
    AppendJsonLine(out, data);
    return out;
}

std::string CsvLine(const MapData& data)
{
    std::string out;
    AppendCsvLine(out, data);
    return out;
}

std::vector<std::string> Keys(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

} // namespace

TEST(JsonLine, AListedMapHasEveryKeyInOrderAndEveryEntry)
{
    const std::string line = JsonLine(ListedMap());
    EXPECT_EQ(
        line,
        "{\"schema\":1,\"map\":\"Pack/\xc5\x81\xc4\x85ka.WWD\",\"name\":\"\xc5\x81\xc4\x85ka\","
        "\"compressed\":true,\"author\":\"J\xc3\xbcrgen\",\"planes\":3,"
        "\"mainPlane\":{\"name\":\"Action\",\"width\":24,\"height\":16,\"objects\":3},\"sections\":["
        "{\"section\":\"Tools\",\"total\":2,\"entries\":["
        "{\"number\":1,\"item\":\"Bomb\",\"note\":\"\",\"column\":3,\"row\":4},"
        "{\"number\":2,\"item\":\"Shovel\",\"note\":\"hidden megaphone\",\"column\":4294967295,\"row\":0}]},"
        "{\"section\":\"Toys\",\"total\":0,\"entries\":[]},"
        "{\"section\":\"Powerups\",\"total\":0,\"entries\":[]},"
        "{\"section\":\"Coins\",\"total\":0,\"entries\":[]},"
        "{\"section\":\"WARP Letters\",\"total\":1,\"entries\":["
        "{\"number\":1,\"item\":\"\\\"W\\\" Letter\",\"note\":\"megaphone\",\"column\":16,\"row\":5}]},"
        "{\"section\":\"Secrets\",\"total\":2,\"entries\":["
        "{\"number\":1,\"item\":\"Secret Teleporter\",\"note\":\"\",\"column\":22,\"row\":2},"
        "{\"number\":2,\"item\":\"Secret Switch\",\"note\":\"hidden\",\"column\":1,\"row\":12}]}],"
        "\"error\":null}\n");

    const Json object = Json::parse(line);
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"schema", "map", "name", "compressed", "author",
                                                      "planes", "mainPlane", "sections", "error"}));
    EXPECT_EQ(Keys(object["mainPlane"]), (std::vector<std::string>{"name", "width", "height", "objects"}));
    const Json& sections = object["sections"];
    ASSERT_EQ(sections.size(), SectionCount);
    for (std::size_t section = 0; section < SectionCount; ++section) {
        EXPECT_EQ(Keys(sections[section]), (std::vector<std::string>{"section", "total", "entries"}));
        EXPECT_EQ(sections[section]["section"], std::string(listingSections[section].name));
        EXPECT_EQ(sections[section]["total"], sections[section]["entries"].size());
        for (const Json& entry : sections[section]["entries"]) {
            EXPECT_EQ(Keys(entry), (std::vector<std::string>{"number", "item", "note", "column", "row"}));
        }
    }
    EXPECT_EQ(sections[4]["entries"][0]["item"], "\"W\" Letter");
    EXPECT_EQ(sections[0]["entries"][1]["column"], 4294967295u);
}

TEST(JsonLine, AMapThatStoppedKeepsWhatWasReadAndTheRestIsNull)
{
    // How far the reading came, and the line that it gives.
    struct Case {
        const char* what;
        std::function<void(MapData&)> stop;
        std::string line;
    };
    const std::string start = "{\"schema\":1,\"map\":\"Pit.WWD\",\"name\":\"Pit\",";
    const Case cases[] = {
        {"not opened",
         [](MapData& data) {
             data.compressed.reset();
             data.author.reset();
             data.planes.reset();
             data.mainPlane.reset();
         },
         start + "\"compressed\":null,\"author\":null,\"planes\":null,\"mainPlane\":null,\"sections\":[],"},
        {"no planes counted",
         [](MapData& data) {
             data.planes.reset();
             data.mainPlane.reset();
         },
         start + "\"compressed\":false,\"author\":\"\",\"planes\":null,\"mainPlane\":null,\"sections\":[],"},
        {"no main plane", [](MapData& data) { data.mainPlane.reset(); },
         start + "\"compressed\":false,\"author\":\"\",\"planes\":2,\"mainPlane\":null,\"sections\":[],"},
        {"objects not loaded", [](MapData&) {},
         start + "\"compressed\":false,\"author\":\"\",\"planes\":2,"
                 "\"mainPlane\":{\"name\":\"\",\"width\":-1,\"height\":0,\"objects\":-5},\"sections\":[],"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapData data;
        data.map = "Pit.WWD";
        data.name = "Pit";
        data.compressed = false;
        data.author = "";
        data.planes = 2;
        data.mainPlane = MainPlaneData{"", -1, 0, -5};
        data.error = "The map document is damaged: its plane records end early.";
        c.stop(data);
        const std::string line = JsonLine(data);
        EXPECT_EQ(line,
                  c.line + "\"error\":\"The map document is damaged: its plane records end early.\"}\n");
        EXPECT_EQ(Json::parse(line)["error"], *data.error);
    }
}

TEST(JsonLine, TextsParseBackAsTheyAreAndNoControlCharacterIsLeftRaw)
{
    const std::string texts[] = {
        "",
        "\"W\" Letter",
        "back\\slash/",
        "\x1b]0;owned\x07",
        "\x1b[2J",
        "A\xc2\x9b"
        "2J\xc2\x9d"
        "0;t\xc2\x80\xc2\x9f",
        "\x7f",
        std::string("a\0b", 3),
        "tab\t\r\n\b\f\x01\x1f",
        "\xc2\xa0\xc2\xbf J\xc3\xbcrgen \xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b \xf0\x9f\x98\x80 "
        "\xe2\x80\xa8",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        MapData data = ListedMap();
        data.map = text;
        data.name = text;
        data.author = text;
        data.mainPlane->name = text;
        data.error = text;
        const std::string line = JsonLine(data);
        const Json object = Json::parse(line);
        EXPECT_EQ(object["map"], text);
        EXPECT_EQ(object["name"], text);
        EXPECT_EQ(object["author"], text);
        EXPECT_EQ(object["mainPlane"]["name"], text);
        EXPECT_EQ(object["error"], text);
        for (std::size_t at = 0; at + 1 < line.size(); ++at) {
            const auto byte = static_cast<unsigned char>(line[at]);
            EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << at;
            EXPECT_FALSE(byte == 0xC2 && static_cast<unsigned char>(line[at + 1]) < 0xA0) << at;
        }
        EXPECT_EQ(line.back(), '\n');
    }
}

TEST(CsvLine, HeaderAndLinesAsRfc4180Has)
{
    std::string header;
    AppendCsvHeader(header);
    EXPECT_EQ(header, "map,author,Tools,Toys,Powerups,Coins,WARP Letters,Secrets,error\r\n");

    // A map's data and its line.
    struct Case {
        const char* what;
        std::function<void(MapData&)> change;
        std::string line;
    };
    const Case cases[] = {
        {"listed", [](MapData&) {}, "Pack/\xc5\x81\xc4\x85ka.WWD,J\xc3\xbcrgen,2,0,0,0,1,2,\r\n"},
        {"commas and quotes",
         [](MapData& data) {
             data.map = "a,b.WWD";
             data.author = "The \"Best\", really";
         },
         "\"a,b.WWD\",\"The \"\"Best\"\", really\",2,0,0,0,1,2,\r\n"},
        {"line breaks", [](MapData& data) { data.author = "two\r\nlines\n"; },
         "Pack/\xc5\x81\xc4\x85ka.WWD,\"two\r\nlines\n\",2,0,0,0,1,2,\r\n"},
        {"control characters",
         [](MapData& data) {
             data.map = "\x1b]0;t\x07.WWD";
             data.author = "A\xc2\x9b"
                           "2J\x7f\ttab\xc2\xa0\xc2\x9f";
         },
         "?]0;t?.WWD,A?2J??tab\xc2\xa0?,2,0,0,0,1,2,\r\n"},
        {"not listed",
         [](MapData& data) {
             data.listing.reset();
             data.error = "The file is not a WapWorldDocument!";
         },
         "Pack/\xc5\x81\xc4\x85ka.WWD,J\xc3\xbcrgen,,,,,,,The file is not a WapWorldDocument!\r\n"},
        {"not opened",
         [](MapData& data) {
             data = MapData();
             data.map = "Pit.WWD";
             data.error = "The file cannot be opened: No such file or directory";
         },
         "Pit.WWD,,,,,,,,The file cannot be opened: No such file or directory\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapData data = ListedMap();
        c.change(data);
        EXPECT_EQ(CsvLine(data), c.line);
    }
}

TEST(ErrorText, LosesTheBlanksAndLineBreaksAroundTheStopLine)
{
    EXPECT_EQ(ErrorText(" The file is not a WapWorldDocument!"), "The file is not a WapWorldDocument!");
    EXPECT_EQ(ErrorText("\n\n No Main plane  \r\n"), "No Main plane");
    EXPECT_EQ(ErrorText(OutOfMemoryLine), "The map is too large to read: there is not enough memory for it.");
    EXPECT_EQ(ErrorText(" \n"), "");
}

namespace {

// What is gathered from one document read in process as the file Level.WWD.
struct GatherCase {
    const char* what;
    std::string document;
    std::optional<bool> compressed;
    std::optional<std::string> author;
    std::optional<std::uint32_t> planes;
    std::optional<std::string> mainName;
    std::array<std::int32_t, 3> mainValues{}; // width, height, objects
    std::optional<std::array<std::size_t, SectionCount>> totals;
    std::optional<std::string> error;
    ReaderSizes sizes{};
};

wwdwriter::Document Changed(wwdwriter::Document map, const std::function<void(wwdwriter::Document&)>& change)
{
    change(map);
    return map;
}

std::vector<GatherCase> GatherCases()
{
    const std::array<std::size_t, SectionCount> demoTotals = {5, 4, 5, 4, 4, 4};
    std::string cutPlanes = wwdwriter::WriteLogical(BombMap());
    wwdwriter::PutU32(cutPlanes, 732, 0xFFFFFFFFu);
    const wwdwriter::Document noMain =
        Changed(BombMap(), [](wwdwriter::Document& map) { map.planes[0].flags = 0; });
    const wwdwriter::Document windows = Changed(BombMap(), [](wwdwriter::Document& map) {
        map.author = "J\xfcrgen";
        map.planes[0].name = "Gr\xfc\xdf\x65";
    });
    const wwdwriter::Document wide = Changed(BombMap(2), [](wwdwriter::Document& map) {
        map.planes[0].width = 1024;
        map.planes[0].height = 1024;
    });
    ReaderSizes oneMebibyte;
    oneMebibyte.documentLimit = std::uint64_t{1} << 20;
    return {
        {"the demo map",
         wwdwriter::Write(wwdwriter::DemoMap()),
         false,
         "Tovrik demo",
         3,
         "Action",
         {24, 16, 28},
         demoTotals,
         std::nullopt},
        {"the demo map compressed",
         wwdwriter::Write(Changed(wwdwriter::DemoMap(), [](auto& map) { map.flags = 2; })),
         true,
         "Tovrik demo",
         3,
         "Action",
         {24, 16, 28},
         demoTotals,
         std::nullopt},
        {"texts in Windows-1252",
         wwdwriter::Write(windows),
         false,
         "J\xc3\xbcrgen",
         1,
         "Gr\xc3\xbc\xc3\x9f\x65",
         {8, 8, 1},
         std::array<std::size_t, SectionCount>{1, 0, 0, 0, 0, 0},
         std::nullopt},
        {"not a map",
         "Hello" + std::string(2000, '\0'),
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt,
         "The file is not a WapWorldDocument!"},
        {"a header cut short",
         wwdwriter::WriteLogical(BombMap()).substr(0, 100),
         false,
         "",
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt,
         "The map document is damaged: its header ends early."},
        {"plane records cut short",
         cutPlanes,
         false,
         "Tester",
         0xFFFFFFFFu,
         std::nullopt,
         {},
         std::nullopt,
         "The map document is damaged: its plane records end early."},
        {"no main plane",
         wwdwriter::Write(noMain),
         false,
         "Tester",
         1,
         std::nullopt,
         {},
         std::nullopt,
         "No Main plane have been found, thus no objects can be retrieved."},
        {"no objects",
         wwdwriter::Write(MapWithObjects({})),
         false,
         "Tester",
         1,
         "Action",
         {8, 8, 0},
         std::nullopt,
         "CMap is unable to load the objects. Application is being terminated."},
        {"more than the limit once inflated",
         wwdwriter::Write(wide),
         true,
         "Tester",
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt,
         "The map is too large to read: it holds more than 1 MiB once inflated.",
         oneMebibyte},
    };
}

} // namespace

using GatheredData = FreshMapTest;

TEST_F(GatheredData, EveryMapKeepsWhatWasReadBeforeItStoppedAndNothingReachesTheConsole)
{
    for (const GatherCase& c : GatherCases()) {
        SCOPED_TRACE(c.what);
        theMap = CMap();
        theMap.sizes = c.sizes;
        std::ostringstream console;
        SetReportConsole(console);
        const MapData data = GatherMapData(theMap, "Level.WWD",
                                           [&c](CMap& map) { return map.LoadFrom("Level.WWD", c.document); });
        EXPECT_EQ(console.str(), "");
        EXPECT_EQ(&ReportConsole(), &console);
        EXPECT_EQ(data.map, "Level.WWD");
        EXPECT_EQ(data.name, "Level");
        EXPECT_EQ(data.compressed, c.compressed);
        EXPECT_EQ(data.author, c.author);
        EXPECT_EQ(data.planes, c.planes);
        ASSERT_EQ(data.mainPlane.has_value(), c.mainName.has_value());
        if (data.mainPlane) {
            EXPECT_EQ(data.mainPlane->name, *c.mainName);
            EXPECT_EQ((std::array<std::int32_t, 3>{data.mainPlane->width, data.mainPlane->height,
                                                   data.mainPlane->objects}),
                      c.mainValues);
        }
        ASSERT_EQ(data.listing.has_value(), c.totals.has_value());
        if (data.listing) {
            std::array<std::size_t, SectionCount> totals{};
            for (std::size_t section = 0; section < SectionCount; ++section) {
                totals[section] = data.listing->sections[section].size();
            }
            EXPECT_EQ(totals, *c.totals);
        }
        EXPECT_EQ(data.error, c.error);
    }
}

TEST_F(GatheredData, TheArgumentIsGivenAsUtf8)
{
    const std::string document = wwdwriter::Write(BombMap());
    const MapData data = GatherMapData(theMap, "Pack/J\xfcrgen.WWD", [&document](CMap& map) {
        return map.LoadFrom("Pack/J\xfcrgen.WWD", document);
    });
    EXPECT_EQ(data.map, "Pack/J\xef\xbf\xbdrgen.WWD");
    EXPECT_EQ(data.name, "Pack/J\xef\xbf\xbdrgen");
    EXPECT_FALSE(data.error);
}

TEST(JsonLine, ALineHandedOutInBlocksIsTheSameLine)
{
    MapData data = ListedMap();
    for (std::size_t section = 0; section < SectionCount; ++section) {
        for (std::int32_t number = 1; number <= 3000; ++number) {
            data.listing->sections[section].push_back(
                {number, "\"W\" Letter", Note::Hidden, static_cast<std::uint32_t>(number), 7});
        }
    }
    const std::string whole = JsonLine(data);
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{100}, std::size_t{1} << 16, whole.size() + 1}) {
        SCOPED_TRACE(size);
        std::string pieces = "before ";
        std::string out = "before ";
        std::size_t handed = 0;
        const JsonBlocks blocks{size, [&](std::string& text) {
                                    EXPECT_GE(text.size(), size);
                                    pieces += text;
                                    text.clear();
                                    ++handed;
                                }};
        AppendJsonLine(out, data, &blocks);
        EXPECT_EQ(pieces + out, "before before " + whole);
        EXPECT_EQ(handed > 0, size < whole.size());
    }
    EXPECT_EQ(Json::parse(whole)["sections"][2]["total"], 3000);
}
