// The data of one map as a JSON line and as a CSV line, read back with a JSON parser, and the
// data gathered from maps read in process.
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "bomb_map.h"
#include "csv_reader.h"
#include "map/damage.h"
#include "map/map_reading.h"
#include "map/map_text.h"
#include "stats/json_writer.h"
#include "stats/map_data.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
using Json = nlohmann::ordered_json;

namespace {

// A listed map with two tools and a teleporter, every value known.
MapData ListedMap()
{
    // Tests in both suites count on these exact values. The sections hold 2, 0, 0, 0, 1 and 2
    // entries, which are the counts in the CSV lines, and one entry lies outside the main plane,
    // which is the single finding those lines report. A change here means changing the expected
    // lines too.
    MapData data;
    // The bytes are UTF-8, the form in which the expected lines carry them. The escape \x85 ends
    // before the k because k is no hexadecimal digit; a letter from a to f there would need its
    // own escape.
    data.map = "Pack/\xc5\x81\xc4\x85ka.WWD";
    data.name = "\xc5\x81\xc4\x85ka";
    data.title = "Gruntz - Level 2";
    data.date = "February 18, 2007";
    data.tileSet = "\\AREA1\\TILEZ";
    // 5000000000 is more than 4294967295, so the size survives only if it is kept and written as a
    // 64-bit number.
    data.size = 5000000000u;
    data.compressed = true;
    data.author = "J\xc3\xbcrgen";
    data.planes = 3;
    data.mainPlane = MainPlaneData{"Action", 24, 16, 3};
    Listing listing;
    // An entry is its number, item, note, column and row. The second one has the largest 32-bit
    // unsigned column, which checks that columns are written unsigned and, with a plane 24 tiles
    // wide, makes FindFindings report it as off-plane.
    listing.sections[0] = {{1, "Bomb", Note::Plain, 3, 4},
                           {2, "Shovel", Note::HiddenMegaphone, 4294967295u, 0}};
    listing.sections[4] = {{1, "\"W\" Letter", Note::Megaphone, 16, 5}};
    // The secrets go in by the named index and come out as the last section. The bare note and the
    // plain one both become an empty text in JSON, so the two kinds of entry look alike there.
    listing.sections[SecretsSection] = {{1, "Secret Teleporter", Note::Bare, 22, 2},
                                        {2, "Secret Switch", Note::Hidden, 1, 12}};
    data.listing = listing;
    return data;
}

std::string JsonLine(const MapData& data)
{
    // The line is appended to what the string already holds, so it starts empty here to give the
    // line alone. Without a third argument nothing is handed out in blocks, and the whole line
    // ends up in out.
    std::string out;
    AppendJsonLine(out, data);
    return out;
}

std::string CsvLine(const MapData& data)
{
    // This gives one record without the header; tests that read the text back as CSV put
    // AppendCsvHeader's output before it.
    std::string out;
    AppendCsvLine(out, data);
    return out;
}

std::vector<std::string> Keys(const Json& object)
{
    // Json is the ordered variant of the library's type, which keeps the keys in the order of the
    // text. With the default type the keys would come back sorted, and the checks of their order
    // would say nothing about the writer.
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

} // namespace

TEST(JsonLine, AListedMapHasEveryKeyInOrderAndEveryEntry)
{
    // The findings come from two sources: places added to the level below, and the entry of
    // ListedMap that lies off the plane. They are added as on-arrow, unknown-logic and
    // switch-tile, but expected as switch-tile, off-plane, unknown-logic and on-arrow, so the
    // output order does not depend on the order of adding.
    MapData data = ListedMap();
    LevelFacts& level = data.listing->level;
    // Add takes a function that makes the place, not the place itself. Section and number name the
    // entry meant, here the Bomb at 3, 4, and the finding then lists that pair in place of a
    // column and row.
    level.places[FindingKind::OnArrow].Add([] {
        FindingPlace place = PlaceAt(3, 4);
        place.section = "Tools";
        place.number = 1;
        return place;
    });
    level.places[FindingKind::UnknownLogic].Add([] {
        FindingPlace place = PlaceAt(7, 8);
        // The byte 0x80 is the euro sign in Windows-1252, so the logic must appear in the line as
        // the three UTF-8 bytes e2 82 ac.
        place.logic = TextAsUtf8("Brick\x80Wall");
        return place;
    });
    level.places[FindingKind::SwitchTile].Add([] {
        FindingPlace place = PlaceAt(1, 12);
        // The target row is negative, so the line must show -1. Written as an unsigned number it
        // would turn into 4294967295.
        place.target = {3, -1};
        return place;
    });
    // A megaphone is its order, item code, item, column, row and hidden flag. The second has no
    // item, which must give null rather than an empty text, while its code 77 is still written.
    // The first shows that a negative order keeps its sign.
    data.megaphones = {{-2, 8, "Gravity Boots", 5, 4, false}, {3, 77, {}, 0, 9, true}};
    // This has to come after the places are added, because the findings are worked out from the
    // listing as it stands at the call. The 24 and 16 repeat the size of the main plane and appear
    // again in the text of the off-plane finding.
    data.findings = FindFindings(*data.listing, 24, 16, 3);
    const std::string line = JsonLine(data);
    // The comparison of the whole text fixes what a parser would hide: the order of the keys, the
    // absence of blanks, how characters are escaped, and the single newline at the end. Sections
    // without entries still appear, with a total of 0 and an empty array.
    EXPECT_EQ(
        line,
        "{\"schema\":4,\"map\":\"Pack/\xc5\x81\xc4\x85ka.WWD\",\"name\":\"\xc5\x81\xc4\x85ka\","
        "\"title\":\"Gruntz - Level 2\",\"date\":\"February 18, 2007\",\"tileSet\":\"\\\\AREA1\\\\TILEZ\","
        "\"size\":5000000000,\"compressed\":true,\"author\":\"J\xc3\xbcrgen\",\"planes\":3,"
        "\"mainPlane\":{\"name\":\"Action\",\"width\":24,\"height\":16,\"objects\":3},\"sections\":["
        "{\"section\":\"Tools\",\"total\":2,\"entries\":["
        "{\"number\":1,\"item\":\"Bomb\",\"note\":\"\",\"hidden\":false,\"megaphone\":false,\"column\":3,"
        "\"row\":4},"
        "{\"number\":2,\"item\":\"Shovel\",\"note\":\"hidden megaphone\",\"hidden\":true,\"megaphone\":true,"
        "\"column\":4294967295,\"row\":0}]},"
        "{\"section\":\"Toys\",\"total\":0,\"entries\":[]},"
        "{\"section\":\"Powerups\",\"total\":0,\"entries\":[]},"
        "{\"section\":\"Coins\",\"total\":0,\"entries\":[]},"
        "{\"section\":\"WARP Letters\",\"total\":1,\"entries\":["
        "{\"number\":1,\"item\":\"\\\"W\\\" "
        "Letter\",\"note\":\"megaphone\",\"hidden\":false,\"megaphone\":true,"
        "\"column\":16,\"row\":5}]},"
        "{\"section\":\"Secrets\",\"total\":2,\"entries\":["
        "{\"number\":1,\"item\":\"Secret Teleporter\",\"note\":\"\",\"hidden\":false,\"megaphone\":false,"
        "\"column\":22,\"row\":2},"
        "{\"number\":2,\"item\":\"Secret Switch\",\"note\":\"hidden\",\"hidden\":true,\"megaphone\":false,"
        "\"column\":1,\"row\":12}]}],"
        "\"megaphones\":["
        "{\"order\":-2,\"itemCode\":8,\"item\":\"Gravity Boots\",\"column\":5,\"row\":4,\"hidden\":false},"
        "{\"order\":3,\"itemCode\":77,\"item\":null,\"column\":0,\"row\":9,\"hidden\":true}],"
        "\"switches\":[],"
        "\"findings\":["
        "{\"finding\":\"switch-tile\",\"severity\":\"warning\",\"count\":1,\"switches\":[{\"column\":1,"
        "\"row\":12,\"targetColumn\":3,\"targetRow\":-1}],"
        "\"text\":\"1 switch names a tile other than its own in Speed X and Speed Y, so pressing it changes "
        "that tile; CalcCowID sets them to the switch's own tile.\"},"
        "{\"finding\":\"off-plane\",\"severity\":\"warning\",\"count\":1,\"entries\":[{\"section\":"
        "\"Tools\",\"number\":2}],"
        "\"text\":\"1 entry lies outside the main plane of 24 by 16 tiles.\"},"
        "{\"finding\":\"unknown-logic\",\"severity\":\"warning\",\"count\":1,\"objects\":[{\"logic\":"
        "\"Brick\xe2\x82\xacWall\",\"column\":7,\"row\":8}],"
        "\"text\":\"1 object has a logic that the game does not know, so the game leaves it out of the "
        "level.\"},"
        "{\"finding\":\"on-arrow\",\"severity\":\"warning\",\"count\":1,\"entries\":[{\"section\":"
        "\"Tools\",\"number\":1}],"
        "\"text\":\"1 entry lies on an arrow tile, where a Grunt is carried along and can never pick it "
        "up.\"}],"
        "\"errorCode\":null,\"error\":null}\n");

    // The same line is now read as a JSON reader would see it, which checks the type of each value
    // and the keys of the nested objects.
    const Json object = Json::parse(line);
    EXPECT_EQ(Keys(object),
              (std::vector<std::string>{"schema", "map", "name", "title", "date", "tileSet", "size",
                                        "compressed", "author", "planes", "mainPlane", "sections",
                                        "megaphones", "switches", "findings", "errorCode", "error"}));
    EXPECT_EQ(Keys(object["mainPlane"]), (std::vector<std::string>{"name", "width", "height", "objects"}));
    for (const char* key : {"map", "name", "title", "date", "tileSet", "author"}) {
        EXPECT_TRUE(object[key].is_string()) << key;
    }
    // The parser gives an integer without a minus sign the unsigned type, so these two checks fail
    // for a negative number, a fraction or a number written as a text.
    EXPECT_TRUE(object["schema"].is_number_unsigned());
    EXPECT_TRUE(object["size"].is_number_unsigned());
    EXPECT_EQ(object["size"], 5000000000u);
    EXPECT_TRUE(object["compressed"].is_boolean());
    EXPECT_TRUE(object["findings"].is_array());
    EXPECT_EQ(object["tileSet"], "\\AREA1\\TILEZ");
    const Json& sections = object["sections"];
    // The loop below indexes the array by section, so a wrong length has to end the test here.
    ASSERT_EQ(sections.size(), SectionCount);
    for (std::size_t section = 0; section < SectionCount; ++section) {
        EXPECT_EQ(Keys(sections[section]), (std::vector<std::string>{"section", "total", "entries"}));
        EXPECT_EQ(sections[section]["section"], std::string(listingSections[section].name));
        // The total repeats the length of the array, so a reader may use either. For Tools both
        // are 2.
        EXPECT_EQ(sections[section]["total"], sections[section]["entries"].size());
        for (const Json& entry : sections[section]["entries"]) {
            EXPECT_EQ(Keys(entry), (std::vector<std::string>{"number", "item", "note", "hidden", "megaphone",
                                                             "column", "row"}));
            const std::string note = entry["note"];
            EXPECT_TRUE(entry["hidden"].is_boolean());
            EXPECT_TRUE(entry["megaphone"].is_boolean());
            // The two flags repeat what the note says, and the search checks that they agree:
            // "hidden megaphone" sets both, "megaphone" only the second, and an empty note
            // neither.
            EXPECT_EQ(entry["hidden"], note.find("hidden") != std::string::npos);
            EXPECT_EQ(entry["megaphone"], note.find("megaphone") != std::string::npos);
        }
    }
    EXPECT_EQ(sections[4]["entries"][0]["item"], "\"W\" Letter");
    EXPECT_EQ(sections[0]["entries"][1]["column"], 4294967295u);
    const Json& findings = object["findings"];
    // The checks below index up to findings[3], so the count must hold before they run.
    ASSERT_EQ(findings.size(), 4u);
    for (const Json& finding : findings) {
        // Each finding starts with its code and severity and ends with its text. The array before
        // the text differs by kind: entries for on-arrow and off-plane, objects for unknown-logic,
        // switches for switch-tile.
        EXPECT_EQ(Keys(finding).front(), "finding");
        EXPECT_EQ(Keys(finding)[1], "severity");
        EXPECT_EQ(Keys(finding).back(), "text");
    }
    EXPECT_EQ(Keys(findings[1]),
              (std::vector<std::string>{"finding", "severity", "count", "entries", "text"}));
    EXPECT_EQ(Keys(findings[1]["entries"][0]), (std::vector<std::string>{"section", "number"}));
    EXPECT_EQ(Keys(findings[3]),
              (std::vector<std::string>{"finding", "severity", "count", "entries", "text"}));
    EXPECT_EQ(Keys(findings[2]["objects"][0]), (std::vector<std::string>{"logic", "column", "row"}));
    EXPECT_EQ(Keys(findings[0]["switches"][0]),
              (std::vector<std::string>{"column", "row", "targetColumn", "targetRow"}));
    for (const Json& megaphone : object["megaphones"]) {
        EXPECT_EQ(Keys(megaphone),
                  (std::vector<std::string>{"order", "itemCode", "item", "column", "row", "hidden"}));
    }
}

TEST(JsonLine, AMapThatStoppedKeepsWhatWasReadAndTheRestIsNull)
{
    // How far the reading came, and the line that it gives.
    struct Case {
        // The function stop takes away from a filled record what a reading that ended at this
        // point would not have. The field line is only the part up to the sections; the loop adds
        // the end, which is the same in all the cases.
        const char* what;
        std::function<void(MapData&)> stop;
        std::string line;
    };
    // These two parts are shared by the expected lines. The header part has an empty date, which
    // must stay an empty text: null stands for a value that was not read, an empty text for one
    // that was read and is empty.
    const std::string start = "{\"schema\":4,\"map\":\"Pit.WWD\",\"name\":\"Pit\",";
    const std::string header = "\"title\":\"T\",\"date\":\"\",\"tileSet\":\"\\\\AREA1\",\"size\":2000,";
    const Case cases[] = {
        {"not opened",
         [](MapData& data) {
             // Nothing at all is known of a file that was not opened, so even the size is null.
             // Without a listing the sections are an empty array, not six sections with a total of
             // 0.
             data.title.reset();
             data.date.reset();
             data.tileSet.reset();
             data.size.reset();
             data.compressed.reset();
             data.author.reset();
             data.planes.reset();
             data.mainPlane.reset();
         },
         start + "\"title\":null,\"date\":null,\"tileSet\":null,\"size\":null,\"compressed\":null,"
                 "\"author\":null,\"planes\":null,\"mainPlane\":null,\"sections\":[],"},
        {"not a map",
         [](MapData& data) {
             // The size is left alone here: it belongs to the file, not to its header, so it stays
             // 2000 while the rest is null.
             data.title.reset();
             data.date.reset();
             data.tileSet.reset();
             data.compressed.reset();
             data.author.reset();
             data.planes.reset();
             data.mainPlane.reset();
         },
         start + "\"title\":null,\"date\":null,\"tileSet\":null,\"size\":2000,\"compressed\":null,"
                 "\"author\":null,\"planes\":null,\"mainPlane\":null,\"sections\":[],"},
        {"no planes counted",
         [](MapData& data) {
             // The header was read, so false for compressed and an empty author remain as values;
             // only the planes and the main plane are null.
             data.planes.reset();
             data.mainPlane.reset();
         },
         start + header +
             "\"compressed\":false,\"author\":\"\",\"planes\":null,\"mainPlane\":null,\"sections\":[],"},
        {"no main plane", [](MapData& data) { data.mainPlane.reset(); },
         start + header +
             "\"compressed\":false,\"author\":\"\",\"planes\":2,\"mainPlane\":null,\"sections\":[],"},
        {"objects not loaded", [](MapData&) {},
         start + header +
             "\"compressed\":false,\"author\":\"\",\"planes\":2,"
             "\"mainPlane\":{\"name\":\"\",\"width\":-1,\"height\":0,\"objects\":-5},\"sections\":[],"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new record, so that what one case resets cannot carry over to
        // the next.
        MapData data;
        data.map = "Pit.WWD";
        data.name = "Pit";
        data.title = "T";
        data.date = "";
        data.tileSet = "\\AREA1";
        data.size = 2000;
        data.compressed = false;
        data.author = "";
        data.planes = 2;
        // A width of -1 and an object count of -5 are written as they are. The line shows what the
        // map says and does not correct or drop it.
        data.mainPlane = MainPlaneData{"", -1, 0, -5};
        data.reason = StopReason::Damaged;
        data.error = "The map document is damaged: its plane records end early.";
        // This runs after all the fields are set, since it works by resetting some of them.
        c.stop(data);
        const std::string line = JsonLine(data);
        EXPECT_EQ(line, c.line +
                            "\"megaphones\":[],\"switches\":[],\"findings\":[],\"errorCode\":\"damaged\","
                            "\"error\":\"The map document is damaged: its plane records end early.\"}\n");
        EXPECT_EQ(Json::parse(line)["error"], *data.error);
    }
}

TEST(JsonLine, EveryReasonHasItsErrorCode)
{
    // A default Json is null, so the first pair says that a map that did not stop has null for its
    // code, and the rest are the texts that readers of the output may depend on.
    const std::pair<StopReason, Json> codes[] = {
        {StopReason::None, Json()},
        {StopReason::CannotOpen, "cannot-open"},
        {StopReason::NotAMap, "not-a-map"},
        {StopReason::TooLarge, "too-large"},
        {StopReason::Damaged, "damaged"},
        {StopReason::OutOfMemory, "out-of-memory"},
        {StopReason::NoMainPlane, "no-main-plane"},
        {StopReason::NoObjects, "no-objects"},
    };
    for (const auto& [reason, code] : codes) {
        SCOPED_TRACE(code.dump());
        MapData data;
        data.map = "Pit.WWD";
        data.reason = reason;
        // The reason and the error line go together: the record gets a line only when it has a
        // reason, so below both keys are null or neither is.
        if (reason != StopReason::None) {
            data.error = "Some line";
        }
        const Json object = Json::parse(JsonLine(data));
        EXPECT_EQ(object["errorCode"], code);
        EXPECT_EQ(object["error"].is_null(), code.is_null());
        const std::string csv = CsvLine(data);
        const std::string expected = code.is_null() ? "" : code.get<std::string>();
        // The fixed end ",0,0,0" with its CR and LF is 8 characters, so the substring is exactly
        // the code and that end. For "not-a-map", 9 characters, it takes the last 17 of the line.
        EXPECT_EQ(csv.substr(csv.size() - expected.size() - 8), expected + ",0,0,0\r\n");
    }
}

TEST(JsonLine, AMapWhoseTextNeedsTooMuchMemoryLosesItsListingAndFindings)
{
    MapData data = ListedMap();
    // Findings and megaphones are filled in first, so that their empty arrays below are the work
    // of SetOutOfMemory and not of a record that had none.
    data.findings = FindFindings(*data.listing, 24, 16, 3);
    data.megaphones = {{0, 8, "Gravity Boots", 5, 4, false}};
    SetOutOfMemory(data);
    const Json object = Json::parse(JsonLine(data));
    EXPECT_EQ(object["sections"], Json::array());
    EXPECT_EQ(object["megaphones"], Json::array());
    EXPECT_EQ(object["findings"], Json::array());
    EXPECT_EQ(object["errorCode"], "out-of-memory");
    EXPECT_EQ(object["error"], "The map is too large to read: there is not enough memory for it.");
    // The header's texts are kept: only the large parts, which grow with the map, are dropped, and
    // the line still tells which map it was.
    EXPECT_EQ(object["title"], "Gruntz - Level 2");
}

TEST(JsonLine, TextsParseBackAsTheyAreAndNoControlCharacterIsLeftRaw)
{
    // The samples cover quotes, backslashes, control characters below 0x20, 0x7F, the controls
    // U+0080 to U+009F in UTF-8, and characters of two to four bytes. A literal is split where a
    // digit follows an escape, which would otherwise take the digit in. The text with a zero byte
    // is given its length, because without it the string would end at the zero.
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
        // The same text goes into each field, so that a field written without escaping shows up
        // whichever one it is.
        data.map = text;
        data.name = text;
        data.author = text;
        data.title = text;
        data.date = text;
        data.tileSet = text;
        data.mainPlane->name = text;
        data.error = text;
        const std::string line = JsonLine(data);
        const Json object = Json::parse(line);
        EXPECT_EQ(object["map"], text);
        EXPECT_EQ(object["name"], text);
        EXPECT_EQ(object["author"], text);
        EXPECT_EQ(object["title"], text);
        EXPECT_EQ(object["date"], text);
        EXPECT_EQ(object["tileSet"], text);
        EXPECT_EQ(object["mainPlane"]["name"], text);
        EXPECT_EQ(object["error"], text);
        // The loop stops before the last byte for two reasons: that byte is the newline that ends
        // the line and is itself a control character, and the check below looks one byte ahead.
        for (std::size_t at = 0; at + 1 < line.size(); ++at) {
            const auto byte = static_cast<unsigned char>(line[at]);
            EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << at;
            // In UTF-8 the controls U+0080 to U+009F are the byte C2 followed by 80 to 9F. The
            // no-break space, C2 A0, is just past them and may stay as it is.
            EXPECT_FALSE(byte == 0xC2 && static_cast<unsigned char>(line[at + 1]) < 0xA0) << at;
        }
        EXPECT_EQ(line.back(), '\n');
    }
}

TEST(CsvLine, HeaderAndLinesAsRfc4180Has)
{
    // The header starts with the three bytes of the UTF-8 byte order mark and names 16 columns.
    // Like each record it ends with CR LF.
    std::string header;
    AppendCsvHeader(header);
    EXPECT_EQ(header,
              "\xef\xbb\xbfmap,author,Tools,Toys,Powerups,Coins,WARP Letters,Secrets,error,title,date,"
              "tileSet,errorCode,findings,errors,warnings\r\n");

    // A map's data and its line.
    struct Case {
        const char* what;
        std::function<void(MapData&)> change;
        std::string line;
    };
    // The date has a comma and therefore stands in quotes; the title and the tile set have none
    // and stay bare. Backslashes need no escaping in CSV, unlike in JSON.
    const std::string headerTexts = "Gruntz - Level 2,\"February 18, 2007\",\\AREA1\\TILEZ";
    // A listed map's line has the six totals after its author, then an empty error. Its end
    // ",,1,0,1" is an empty error code, one finding, no errors and one warning, from the off-plane
    // entry of ListedMap.
    const Case cases[] = {
        {"listed", [](MapData&) {},
         "Pack/\xc5\x81\xc4\x85ka.WWD,J\xc3\xbcrgen,2,0,0,0,1,2,," + headerTexts + ",,1,0,1\r\n"},
        {"commas and quotes",
         [](MapData& data) {
             // A comma or a quote puts the field in quotes, and each quote inside is doubled, so
             // "Best" becomes ""Best"".
             data.map = "a,b.WWD";
             data.author = "The \"Best\", really";
         },
         "\"a,b.WWD\",\"The \"\"Best\"\", really\",2,0,0,0,1,2,," + headerTexts + ",,1,0,1\r\n"},
        {"line breaks", [](MapData& data) { data.author = "two\r\nlines\n"; },
         "Pack/\xc5\x81\xc4\x85ka.WWD,\"two\r\nlines\n\",2,0,0,0,1,2,," + headerTexts + ",,1,0,1\r\n"},
        {"control characters",
         [](MapData& data) {
             // Each control character becomes one question mark, also where it takes two bytes: C2
             // 9B gives a single one, and 0x7F with the tab gives two. The line breaks of the case
             // before are kept instead, inside quotes.
             data.map = "\x1b]0;t\x07.WWD";
             data.author = "A\xc2\x9b"
                           "2J\x7f\ttab\xc2\xa0\xc2\x9f";
             data.title = "\x1b[2J";
         },
         "?]0;t?.WWD,A?2J??tab\xc2\xa0?,2,0,0,0,1,2,,?[2J,\"February 18, 2007\",\\AREA1\\TILEZ,,1,0,1\r\n"},
        {"not listed",
         [](MapData& data) {
             // Without a listing the six totals are empty rather than 0, as they are not known.
             // The finding made before this change is still in the record, but the line of this
             // stopped map has to count 0 findings.
             data.listing.reset();
             data.reason = StopReason::NotAMap;
             data.error = "The file is not a WapWorldDocument!";
             data.title.reset();
             data.date.reset();
             data.tileSet.reset();
         },
         "Pack/\xc5\x81\xc4\x85ka.WWD,J\xc3\xbcrgen,,,,,,,The file is not a "
         "WapWorldDocument!,,,,not-a-map,0,0,0\r\n"},
        {"not opened",
         [](MapData& data) {
             // A new record replaces all of ListedMap, the findings included, so the author is
             // unset too and its field is empty.
             data = MapData();
             data.map = "Pit.WWD";
             data.reason = StopReason::CannotOpen;
             data.error = "The file cannot be opened: No such file or directory";
         },
         "Pit.WWD,,,,,,,,The file cannot be opened: No such file or directory,,,,cannot-open,0,0,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapData data = ListedMap();
        // The findings have to be made before the change, because a change may reset the listing
        // that is read here.
        data.findings = FindFindings(*data.listing, 24, 16, 3);
        c.change(data);
        EXPECT_EQ(CsvLine(data), c.line);
    }
}

TEST(CsvLine, AFieldThatASpreadsheetWouldTakeForAFormulaStartsWithAQuote)
{
    // A text, the field it makes and what a CSV reader reads from that field.
    struct Case {
        // The pair of field and read separates the two layers: field has the CSV quoting, which a
        // reader removes, while the leading apostrophe is part of the value and is still there in
        // read.
        std::string text;
        std::string field;
        std::string read;
    };
    // An apostrophe is added before a first character of =, +, -, @, tab or CR, even where the
    // text is a plain number such as -1. It goes by the text as given: the tab case gets its
    // apostrophe although the tab itself is then written as a question mark. An equals sign
    // further in, or after a blank, changes nothing.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x.invalid\",\"Click\")",
         "\"'=HYPERLINK(\"\"http://x.invalid\"\",\"\"Click\"\")\"",
         "'=HYPERLINK(\"http://x.invalid\",\"Click\")"},
        {"=1+2", "'=1+2", "'=1+2"},
        {"+1", "'+1", "'+1"},
        {"-1", "'-1", "'-1"},
        {"-dash.WWD", "'-dash.WWD", "'-dash.WWD"},
        {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'?x", "'?x"},
        {"\r=1", "\"'\r=1\"", "'\r=1"},
        {"a=1", "a=1", "a=1"},
        {" =1", " =1", " =1"},
        {"'=1", "'=1", "'=1"},
        {"#1", "#1", "#1"},
        {"", "", ""},
    };
    std::string header;
    AppendCsvHeader(header);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MapData data = ListedMap();
        data.map = c.text;
        data.author = c.text;
        data.title = c.text;
        data.date = c.text;
        data.tileSet = c.text;
        data.error = c.text;
        // With the listing gone the six totals are empty, which leaves the texts under test as
        // almost the only content of the line. The reason is still unset, so the error code is
        // empty as well.
        data.listing.reset();
        const std::string line = CsvLine(data);
        const std::string f = c.field;
        EXPECT_EQ(line, f + "," + f + ",,,,,,," + f + "," + f + "," + f + "," + f + ",,0,0,0\r\n");
        // The byte order mark is cut off before reading; left in, it would become part of the
        // first column's name.
        const auto records = ReadCsv(header.substr(3) + line);
        // The two sizes must hold before the columns are indexed. They also show that commas,
        // quotes and a CR within a field did not split the record.
        ASSERT_EQ(records.size(), 2u);
        ASSERT_EQ(records[1].size(), records[0].size());
        // These are the columns that hold free text: map, author, error, title, date and tileSet.
        for (const std::size_t column : {0, 1, 8, 9, 10, 11}) {
            EXPECT_EQ(records[1][column], c.read) << records[0][column];
        }
    }
}

TEST(CsvLine, TheNewColumnsReadBackByName)
{
    // Header and both lines go into one text, as in a file of several maps, so reading it back
    // also checks that each record ends where it should.
    std::string text;
    AppendCsvHeader(text);
    MapData listed = ListedMap();
    listed.findings = FindFindings(*listed.listing, 24, 16, 3);
    AppendCsvLine(text, listed);
    MapData stopped;
    stopped.map = "Pit.WWD";
    stopped.reason = StopReason::NoMainPlane;
    stopped.error = "No Main plane have been found, thus no objects can be retrieved.";
    // The comma in this title would shift all the later columns by one if the field were not
    // quoted.
    stopped.title = "Pit, the deep one";
    stopped.date = "";
    stopped.tileSet = "\\AREA4\\TILEZ";
    AppendCsvLine(text, stopped);
    // The mark is checked here and then removed, so that the first name reads as "map".
    ASSERT_EQ(text.substr(0, 3), "\xef\xbb\xbf");
    const auto records = ReadCsv(text.substr(3));
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::string>& names = records[0];
    // The first nine columns are checked by position, for readers that do not look at the names;
    // the later ones are found by name below.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9),
              (std::vector<std::string>{"map", "author", "Tools", "Toys", "Powerups", "Coins", "WARP Letters",
                                        "Secrets", "error"}));
    // The place of a name in the header is the place of its value in a record. An unknown name is
    // reported and then gives an index one past the last column, for which at() throws instead of
    // reading beyond the record. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    const auto field = [&names](const std::vector<std::string>& record, const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        return record.at(static_cast<std::size_t>(at - names.begin()));
    };
    for (const auto& record : records) {
        EXPECT_EQ(record.size(), 16u);
    }
    EXPECT_EQ(field(records[1], "title"), "Gruntz - Level 2");
    EXPECT_EQ(field(records[1], "date"), "February 18, 2007");
    EXPECT_EQ(field(records[1], "tileSet"), "\\AREA1\\TILEZ");
    EXPECT_EQ(field(records[1], "errorCode"), "");
    EXPECT_EQ(field(records[1], "findings"), "1");
    EXPECT_EQ(field(records[1], "errors"), "0");
    EXPECT_EQ(field(records[1], "warnings"), "1");
    EXPECT_EQ(field(records[1], "Secrets"), "2");
    EXPECT_EQ(field(records[2], "title"), "Pit, the deep one");
    EXPECT_EQ(field(records[2], "date"), "");
    EXPECT_EQ(field(records[2], "tileSet"), "\\AREA4\\TILEZ");
    EXPECT_EQ(field(records[2], "errorCode"), "no-main-plane");
    EXPECT_EQ(field(records[2], "findings"), "0");
    EXPECT_EQ(field(records[2], "errors"), "0");
    // The total is empty because the map was not listed. A 0 would say that it was read and has no
    // tools.
    EXPECT_EQ(field(records[2], "Tools"), "");
    EXPECT_EQ(field(records[2], "error"), *stopped.error);
}

TEST(ErrorText, LosesTheBlanksAndLineBreaksAroundTheStopLine)
{
    // Only the ends are trimmed; the blanks between the words stay, as does the case of the
    // letters.
    EXPECT_EQ(ErrorText(" The file is not a WapWorldDocument!"), "The file is not a WapWorldDocument!");
    EXPECT_EQ(ErrorText("\n\n No Main plane  \r\n"), "No Main plane");
    EXPECT_EQ(ErrorText(OutOfMemoryLine), "The map is too large to read: there is not enough memory for it.");
    // A text of nothing but blanks and line breaks comes out empty, so trimming from both ends
    // must not run past itself.
    EXPECT_EQ(ErrorText(" \n"), "");
}

namespace {

// What is gathered from one document read in process as the file Level.WWD.
struct GatherCase {
    // The cases give these fields by position, so a new one belongs at the end or in each case. An
    // optional without a value means that the reading must not have got that far, which differs
    // from an empty text or a 0. A case that leaves out the last two expects no stop and reads
    // with the default sizes.
    const char* what;
    std::string document;
    std::optional<bool> compressed;
    std::optional<std::string> author;
    std::optional<std::uint32_t> planes;
    std::optional<std::string> mainName;
    std::array<std::int32_t, 3> mainValues{}; // width, height, objects
    std::optional<std::array<std::size_t, SectionCount>> totals;
    std::optional<std::string> error;
    StopReason reason = StopReason::None;
    ReaderSizes sizes{};
};

wwdwriter::Document Changed(wwdwriter::Document map, const std::function<void(wwdwriter::Document&)>& change)
{
    // The map is taken by value, so the change is made to a copy and the same source can serve for
    // several cases.
    change(map);
    return map;
}

std::vector<GatherCase> GatherCases()
{
    const std::array<std::size_t, SectionCount> demoTotals = {5, 4, 5, 4, 4, 4};
    // The document is altered in its logical form, the one before any compression, where the plane
    // count can be overwritten at its offset. The case expects the count back as 4294967295: it is
    // kept although the records it promises are not there.
    std::string cutPlanes = wwdwriter::WriteLogical(BombMap());
    wwdwriter::PutU32(cutPlanes, 732, 0xFFFFFFFFu);
    // The map has one plane, so clearing its flags leaves no main plane, while the plane count of
    // 1 is still read.
    const wwdwriter::Document noMain =
        Changed(BombMap(), [](wwdwriter::Document& map) { map.planes[0].flags = 0; });
    // The last letter of the plane's name is written as \x65 because a plain e is a hexadecimal
    // digit and would be taken into the escape before it.
    const wwdwriter::Document windows = Changed(BombMap(), [](wwdwriter::Document& map) {
        map.author = "J\xfcrgen";
        map.planes[0].name = "Gr\xfc\xdf\x65";
    });
    // The plane has 1024 times 1024 tiles, 1048576 in all, as many as the limit below has bytes,
    // so the document is over the limit once inflated. The flag 2 makes it a compressed one, and a
    // compressed map is what the message is about.
    const wwdwriter::Document wide = Changed(BombMap(2), [](wwdwriter::Document& map) {
        map.planes[0].width = 1024;
        map.planes[0].height = 1024;
    });
    ReaderSizes oneMebibyte;
    oneMebibyte.documentLimit = std::uint64_t{1} << 20;
    // The cases stop at later and later points of the reading, and each keeps what came before.
    // The cut header still gives an empty author, the map without objects keeps its main plane but
    // has no listing, and the map over the limit has its author but no plane count.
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
         "The file is not a WapWorldDocument!",
         StopReason::NotAMap},
        {"a header cut short",
         wwdwriter::WriteLogical(BombMap()).substr(0, 100),
         false,
         "",
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt,
         "The map document is damaged: its header ends early.",
         StopReason::Damaged},
        {"plane records cut short",
         cutPlanes,
         false,
         "Tester",
         0xFFFFFFFFu,
         std::nullopt,
         {},
         std::nullopt,
         "The map document is damaged: its plane records end early.",
         StopReason::Damaged},
        {"no main plane",
         wwdwriter::Write(noMain),
         false,
         "Tester",
         1,
         std::nullopt,
         {},
         std::nullopt,
         "No Main plane have been found, thus no objects can be retrieved.",
         StopReason::NoMainPlane},
        {"no objects",
         wwdwriter::Write(MapWithObjects({})),
         false,
         "Tester",
         1,
         "Action",
         {8, 8, 0},
         std::nullopt,
         "CMap is unable to load the objects. Application is being terminated.",
         StopReason::NoObjects},
        {"more than the limit once inflated",
         wwdwriter::Write(wide),
         true,
         "Tester",
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt,
         "The map is too large to read: it holds more than 1 MiB once inflated.",
         StopReason::TooLarge,
         oneMebibyte},
    };
}

} // namespace

using GatheredData = FreshMapTest;

TEST_F(GatheredData, EveryMapKeepsWhatWasReadBeforeItStoppedAndNothingReachesTheConsole)
{
    for (const GatherCase& c : GatherCases()) {
        SCOPED_TRACE(c.what);
        // A new map for each case keeps the values of the last one out. The sizes are set after
        // it, as the assignment replaces them too.
        theMap = CMap();
        theMap.sizes = c.sizes;
        std::ostringstream console;
        // The reports go to a local stream, which must still be empty after the gathering. The
        // later check of the address shows that GatherMapData leaves the console that was set in
        // place, whether or not the reading stopped.
        SetReportConsole(console);
        // How the map is read is passed in as a function, so the document comes from memory and no
        // file has to exist. The name is the argument as given, from which data.name drops the
        // extension.
        const MapData data = GatherMapData(theMap, "Level.WWD",
                                           [&c](CMap& map) { return map.LoadFrom("Level.WWD", c.document); });
        EXPECT_EQ(console.str(), "");
        EXPECT_EQ(&ReportConsole(), &console);
        EXPECT_EQ(data.map, "Level.WWD");
        EXPECT_EQ(data.name, "Level");
        EXPECT_EQ(data.compressed, c.compressed);
        EXPECT_EQ(data.author, c.author);
        EXPECT_EQ(data.planes, c.planes);
        // The two must agree before going on: the block below checks only the data's own main
        // plane and then reads the expected name, which has to be there.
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
        EXPECT_EQ(data.reason, c.reason);
        // The size is that of the document as stored, so for a compressed map it is the compressed
        // size, not the inflated one. It is known even where the document is not a map.
        EXPECT_EQ(data.size, c.document.size());
        // A recognised header has its texts, which these maps leave empty.
        const std::optional<std::string> empty = c.compressed ? std::optional<std::string>("") : std::nullopt;
        EXPECT_EQ(data.title, empty);
        EXPECT_EQ(data.date, empty);
        EXPECT_EQ(data.tileSet, empty);
        // Of these maps only the demo map has findings: its four switches name tiles not their own
        // and have the ID 0.
        std::vector<std::string> codes;
        // The codes are compared in order, so a finding too many, one missing or a different order
        // all fail.
        for (const Finding& finding : data.findings) {
            codes.emplace_back(FindingCode(finding.kind));
        }
        const std::vector<std::string> demoCodes = {"switch-tile", "switch-id-not-own-tile", "no-exit"};
        // The prefix matches both the plain and the compressed demo map, which must give the same
        // findings.
        EXPECT_EQ(codes, std::string_view(c.what).starts_with("the demo map") ? demoCodes
                                                                              : std::vector<std::string>{});
    }
}

namespace {

// The map with these header texts, stored as the flags say.
std::string WithHeaderTexts(const wwdwriter::Document& map, const std::string& title, const std::string& date,
                            const std::string& tileSet)
{
    // The texts are written into the logical form and compressed only afterwards. Each one
    // replaces as many bytes as it has itself, so the length of the document and the later offsets
    // stay the same. A text must fit its field, or it would run into what follows.
    std::string logical = wwdwriter::WriteLogical(map);
    const std::pair<std::size_t, const std::string*> fields[] = {{16, &title}, {144, &date}, {464, &tileSet}};
    for (const auto& [offset, text] : fields) {
        logical.replace(offset, text->size(), *text);
    }
    return map.flags == 2 ? wwdwriter::CompressBody(logical) : logical;
}

} // namespace

TEST_F(GatheredData, TheHeadersTitleDateAndTileSetAreReadLikeTheAuthor)
{
    // The header's texts as stored, and as the data gives them.
    struct Case {
        const char* what;
        std::string title;
        std::string date;
        std::string tileSet;
        std::string titleRead;
        std::string dateRead;
        std::string tileSetRead;
    };
    // Stored bytes that are valid UTF-8 are kept; others are taken as Windows-1252, so a single FC
    // becomes C3 BC. The last case fills the fields with 64, 64 and 128 characters, which leaves
    // no room for a closing zero, so the reader has to stop at the end of the field.
    const Case cases[] = {
        {"ASCII", "Gruntz - Level 2", "February 18, 2007", "\\AREA1\\TILEZ", "Gruntz - Level 2",
         "February 18, 2007", "\\AREA1\\TILEZ"},
        {"Windows-1252", "J\xfcrgens Gr\xfc\xdf\x65", "18. M\xe4rz 2007", "\\\xc4REA1",
         "J\xc3\xbcrgens Gr\xc3\xbc\xc3\x9f\x65", "18. M\xc3\xa4rz 2007", "\\\xc3\x84REA1"},
        {"UTF-8", "\xc5\x81\xc4\x85ka", "\xd0\x9c\xd0\xb0\xd1\x80\xd1\x82", "\\\xc5\x81\xc4\x85KA",
         "\xc5\x81\xc4\x85ka", "\xd0\x9c\xd0\xb0\xd1\x80\xd1\x82", "\\\xc5\x81\xc4\x85KA"},
        {"whole fields", std::string(64, 'T'), std::string(64, 'D'), std::string(128, 'S'),
         std::string(64, 'T'), std::string(64, 'D'), std::string(128, 'S')},
    };
    for (const Case& c : cases) {
        // Each case runs plain and compressed, and both must give the same texts; only the size
        // differs with the form stored.
        for (const unsigned char flags : {0, 2}) {
            SCOPED_TRACE(std::string(c.what) + (flags ? ", compressed" : ", plain"));
            theMap = CMap();
            const std::string document = WithHeaderTexts(BombMap(flags), c.title, c.date, c.tileSet);
            const MapData data = GatherMapData(
                theMap, "Level.WWD", [&document](CMap& map) { return map.LoadFrom("Level.WWD", document); });
            EXPECT_FALSE(data.error);
            EXPECT_EQ(data.title, c.titleRead);
            EXPECT_EQ(data.date, c.dateRead);
            EXPECT_EQ(data.tileSet, c.tileSetRead);
            EXPECT_EQ(data.author, "Tester");
            EXPECT_EQ(data.size, document.size());
            // The texts go through the JSON writer as well, since they only reach a reader intact
            // if they are valid UTF-8 at this point.
            const Json object = Json::parse(JsonLine(data));
            EXPECT_EQ(object["title"], c.titleRead);
            EXPECT_EQ(object["date"], c.dateRead);
            EXPECT_EQ(object["tileSet"], c.tileSetRead);
            EXPECT_EQ(object["size"], document.size());
        }
    }
}

TEST_F(GatheredData, TheArgumentIsGivenAsUtf8)
{
    // The argument has the byte FC, which is not valid UTF-8 and would make the output line
    // invalid. Both the map and its name must be converted, and the name also loses the folder and
    // the extension.
    const std::string document = wwdwriter::Write(BombMap());
    const MapData data = GatherMapData(theMap, "Pack/J\xfcrgen.WWD", [&document](CMap& map) {
        return map.LoadFrom("Pack/J\xfcrgen.WWD", document);
    });
    EXPECT_EQ(data.map, "Pack/J\xc3\xbcrgen.WWD");
    EXPECT_EQ(data.name, "J\xc3\xbcrgen");
    EXPECT_FALSE(data.error);
}

TEST(JsonLine, ALineHandedOutInBlocksIsTheSameLine)
{
    // Adding 3000 entries to each of the six sections makes the line far longer than 65536 bytes,
    // so that even the largest block size that is to be reached is reached.
    MapData data = ListedMap();
    for (std::size_t section = 0; section < SectionCount; ++section) {
        for (std::int32_t number = 1; number <= 3000; ++number) {
            data.listing->sections[section].push_back(
                {number, "\"W\" Letter", Note::Hidden, static_cast<std::uint32_t>(number), 7});
        }
    }
    const std::string whole = JsonLine(data);
    // A size of 1 hands the text out as often as the writer can, 100 and 65536 lie in between, and
    // one more than the line's length must not hand out anything.
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{100}, std::size_t{1} << 16, whole.size() + 1}) {
        SCOPED_TRACE(size);
        // Both strings start with the same word, which shows that text already in out is kept and
        // goes out with the first block. Whether the line ends up in pieces, in out or partly in
        // each, the two together are the word twice and then the line.
        std::string pieces = "before ";
        std::string out = "before ";
        std::size_t handed = 0;
        // The function gets at least size bytes, takes them and clears the text, which the writer
        // then fills further. Without the clearing the same bytes would come again in the next
        // block.
        const JsonBlocks blocks{size, [&](std::string& text) {
                                    EXPECT_GE(text.size(), size);
                                    pieces += text;
                                    text.clear();
                                    ++handed;
                                }};
        AppendJsonLine(out, data, &blocks);
        // What is left after the last block stays in out, so the caller has to write it after the
        // call; pieces alone may lack the end of the line.
        EXPECT_EQ(pieces + out, "before before " + whole);
        // With the largest size, the word before the line makes the finished text longer than
        // size, yet no block is expected. Reaching the size only at the very end of the line
        // therefore does not hand it out.
        EXPECT_EQ(handed > 0, size < whole.size());
    }
    // Section 2 is empty in ListedMap, so its total is exactly the 3000 that were added.
    EXPECT_EQ(Json::parse(whole)["sections"][2]["total"], 3000);
}

TEST(JsonLine, ALevelsOwnTextsAndFindingsAreTheLinesOwn)
{
    // The findings are the added switch tile and the off-plane entry, which gives the 2 expected
    // below.
    MapData data = ListedMap();
    data.listing->level.places[FindingKind::SwitchTile].Add([] {
        FindingPlace place = PlaceAt(1, 1);
        place.target = {2, 2};
        return place;
    });
    data.findings = FindFindings(*data.listing, 24, 16, 3);
    data.megaphones = {{4, 80, "Coin", 1, 2, true}, {9, 50, {}, 3, 3, false}};
    std::string level;
    AppendJsonLevel(level, data);
    const Json object = Json::parse(level);
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"title", "date", "tileSet", "megaphones", "findings"}));
    // The level's object is compared with the whole line key by key, so the two outputs cannot
    // drift apart for the five keys they share.
    const Json line = Json::parse(JsonLine(data));
    for (const char* key : {"title", "date", "tileSet", "megaphones", "findings"}) {
        EXPECT_EQ(object[key], line[key]) << key;
    }
    EXPECT_EQ(object["findings"].size(), 2u);
    EXPECT_EQ(object["megaphones"].size(), 2u);

    std::string unread;
    // A record with nothing read gives null for the texts but empty arrays for the lists, so a
    // reader can go through the lists without a check for null. There is no newline at the end,
    // unlike in a line.
    AppendJsonLevel(unread, MapData());
    EXPECT_EQ(unread, "{\"title\":null,\"date\":null,\"tileSet\":null,\"megaphones\":[],\"findings\":[]}");
}

TEST(JsonWriter, KeysAreSetOffByCommasAfterTheFirstOfTheirObject)
{
    // Each case puts the braces in by hand, as users of these functions must, and AppendKey adds
    // the comma where one is due. In the second case "n" comes right after an opening brace and
    // gets none, while "list" follows a closed inner object and does. A quote in a key is escaped
    // like one in a value.
    const struct {
        std::function<void(std::string&)> write;
        const char* json;
    } cases[] = {
        {[](std::string& out) {
             out += '{';
             json::AppendKey(out, "a");
             json::AppendNumber(out, 1);
             json::AppendKey(out, "b\"");
             AppendJsonString(out, "x\n");
             out += '}';
         },
         R"({"a":1,"b\"":"x\n"})"},
        {[](std::string& out) {
             out += '{';
             json::AppendKey(out, "inner");
             out += '{';
             json::AppendKey(out, "n");
             json::AppendOptionalNumber(out, std::optional<int>());
             out += '}';
             json::AppendKey(out, "list");
             json::AppendTextArray(out, {"p", "q"});
             out += '}';
         },
         R"({"inner":{"n":null},"list":["p","q"]})"},
    };
    for (const auto& c : cases) {
        std::string out;
        c.write(out);
        EXPECT_EQ(out, c.json);
        // This checks that the text is valid JSON at all, without an exception if it is not, so a
        // mistake in the expected text would be noticed too.
        EXPECT_TRUE(Json::accept(out)) << out;
    }
}
