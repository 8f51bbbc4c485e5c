// The real binary's command line: --json and --csv over packs of maps with bad ones among them,
// --help, --version, usage errors and their exit codes; the JSON read back with a JSON parser and
// held against the console listing of the same map.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <utility>

#include "app/command_line.h"
#include "bomb_map.h"
#include "csv_reader.h"
#include "test_support.h"
#include "wwd_writer/demo_map.h"

using namespace testing_support;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Cuts the text at each `end` and leaves the ends out. After the loop `at` stands behind the last
// end, so it equals the size only when nothing follows: "a\nb\n" gives a and b with `at` going 0,
// 2, 4. An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size()) {
        lines.push_back(text.substr(at, next - at));
    }
    EXPECT_EQ(at, text.size()) << "the text does not end with a line end";
    return lines;
}

// One entry as data: number, item, note, column, row.
using EntryData = std::tuple<std::int64_t, std::string, std::string, std::uint64_t, std::uint64_t>;

// The entries of a section as the console lists them: "#1  Bomb (hidden)  |  Tile: (3,4)".
std::vector<EntryData> ConsoleEntries(const std::string& console, const std::string& section)
{
    std::vector<EntryData> entries;
    for (const std::string& line : Lines(ConsoleSection(console, section), "\n")) {
        if (line.empty()) {
            continue;
        }
        // In the line "#1  Bomb (hidden)  |  Tile: (3,4)" the gap is at 2 and the bar at 17. The
        // item is the 13 characters from 4 on, and the column starts at 29, since the text
        // searched for is 12 characters long.
        const std::size_t bar = line.find("  |  Tile: (");
        const std::size_t comma = line.find(',', bar);
        const std::size_t gap = line.find("  ");
        std::string item = line.substr(gap + 2, bar - gap - 2);
        std::string note;
        // The last " (" opens the note, so a bracket earlier in the item stays part of its name.
        // For "Bomb (hidden)" it is at 4: the note is the 13 - 4 - 3 = 6 characters from 6 on, and
        // the item is cut back to "Bomb".
        if (const std::size_t open = item.rfind(" (");
            !item.empty() && item.back() == ')' && open != std::string::npos) {
            note = item.substr(open + 2, item.size() - open - 3);
            item.resize(open);
        } else if (!item.empty() && item.back() == ' ') {
            // Without a note the console leaves one more space before the bar, as in "#2  Wings
            // |", and that space is not part of the item.
            item.pop_back();
        }
        // The row needs no end of its own, because stoull stops at the closing bracket.
        entries.emplace_back(std::stoll(line.substr(1, gap - 1)), item, note,
                             std::stoull(line.substr(bar + 12, comma - bar - 12)),
                             std::stoull(line.substr(comma + 1)));
    }
    return entries;
}

// Gives the entries in the same form as ConsoleEntries, so that a section's two lists can be
// compared as a whole, order included.
std::vector<EntryData> JsonEntries(const Json& section)
{
    std::vector<EntryData> entries;
    for (const Json& entry : section["entries"]) {
        // The flags say what the note says.
        const std::string note = entry["note"];
        EXPECT_EQ(entry["hidden"], note == "hidden" || note == "hidden megaphone") << note;
        EXPECT_EQ(entry["megaphone"], note == "megaphone" || note == "hidden megaphone") << note;
        entries.emplace_back(entry["number"].get<std::int64_t>(), entry["item"].get<std::string>(),
                             entry["note"].get<std::string>(), entry["column"].get<std::uint64_t>(),
                             entry["row"].get<std::uint64_t>());
    }
    return entries;
}

// The demo map's objects, each written `times` times over, on the demo map.
wwdwriter::Document CrowdedDemo(int times)
{
    wwdwriter::Document map = wwdwriter::DemoMap();
    // A copy, because a vector must not be given a range of its own elements to insert: growing
    // would invalidate the iterators.
    const std::vector<wwdwriter::Object> once = map.objects;
    for (int time = 1; time < times; ++time) {
        map.objects.insert(map.objects.end(), once.begin(), once.end());
    }
    return map;
}

// A map of the pack, as its file is named and made (and then made this large, a hole after its
// bytes, when a size is given), and what a data form says of it.
struct PackMap {
    std::string name;
    // Without bytes no file is written, yet the name still goes on the command line, which makes
    // the map a missing one.
    std::optional<std::string> bytes;
    // Empty when the run cannot tell the author because it read no header; the JSON test expects a
    // null title for the same maps.
    std::optional<std::string> author;
    std::optional<std::string> error;
    std::optional<std::string> errorCode = std::nullopt;
    // 0 leaves the file as long as its bytes.
    std::uintmax_t size = 0;
};

// The map with these header texts, stored as the flags say.
std::string WithHeaderTexts(const wwdwriter::Document& map, const std::string& title, const std::string& date,
                            const std::string& tileSet)
{
    // The texts are laid over the uncompressed document, and any compression comes last. Each
    // replaces as many bytes as it has, so nothing behind it moves.
    std::string logical = wwdwriter::WriteLogical(map);
    logical.replace(16, title.size(), title);
    logical.replace(144, date.size(), date);
    logical.replace(464, tileSet.size(), tileSet);
    return map.flags == 2 ? wwdwriter::CompressBody(logical) : logical;
}

// A level with its title, date and tile set, and a W with no A, R or P.
std::string LevelTwo()
{
    wwdwriter::Document map = BombMap(2);
    map.objects.push_back(MakeObject("InGameIcon", "GAME_INGAMEICONZ_SECRETW", 48, 48));
    return WithHeaderTexts(map, "Gruntz - Level 2", "February 18, 2007", "\\AREA1\\TILEZ");
}

std::vector<PackMap> Pack()
{
    // The same patch of the plane count as in the damaged maps. The header is whole, so the author
    // is still expected beside the error.
    std::string cutPlanes = wwdwriter::WriteLogical(BombMap());
    wwdwriter::PutU32(cutPlanes, 732, 0xFFFFFFFFu);
    wwdwriter::Document noMain = BombMap();
    // With its flags cleared the one plane no longer counts as the main plane, though it is still
    // counted among the planes.
    noMain.planes[0].flags = 0;
    wwdwriter::Document windows = BombMap(2);
    // These texts are single bytes that are not UTF-8, while the output must be: FC is expected as
    // C3 BC and DF as C3 9F. The last letter of the plane's name is written \x65 because a plain e
    // after \xdf would be read as a hex digit of the escape.
    windows.author = "J\xfcrgen";
    windows.planes[0].name = "Gr\xfc\xdf\x65";
    // Texts with terminal control sequences: ESC, BEL, and C1 controls both as UTF-8 (C2 9B) and
    // as a lone byte (9D). The author's literal is split because the 2 would otherwise belong to
    // the escape \x9b.
    wwdwriter::Document evil = BombMap();
    evil.author = "A\xc2\x9b"
                  "2J\x1b]0;owned\x07";
    evil.planes[0].name = "\x1b[2J\x9d";
    wwdwriter::Document utf8 = BombMap();
    utf8.author = "\xc5\x81\xc4\x85ka \xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b";
    // The order matters. The JSON test picks lines by number (1 the missing map, 2, 4, 5 and 7,
    // and the last for Level2.WWD), and the CSV test spells out the rows in this order, so a map
    // added in between shifts both.
    return {
        {"Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()), "Tovrik demo", std::nullopt},
        {"Missing.WWD", std::nullopt, std::nullopt, "The file cannot be opened: No such file or directory",
         "cannot-open"},
        {"J\xc3\xbcrgen.WWD", wwdwriter::Write(windows), "J\xc3\xbcrgen", std::nullopt},
        {"Notes.WWD", "Nothing but notes", std::nullopt, "The file is not a WapWorldDocument!", "not-a-map"},
        {"NoMain.WWD", wwdwriter::Write(noMain), "Tester",
         "No Main plane have been found, thus no objects can be retrieved.", "no-main-plane"},
        {"Evil\x1b]0;owned\x07.WWD", wwdwriter::Write(evil),
         "A\xc2\x9b"
         "2J\x1b]0;owned\x07",
         std::nullopt},
        {"Cut.WWD", cutPlanes, "Tester", "The map document is damaged: its plane records end early.",
         "damaged"},
        {"Empty.WWD", wwdwriter::Write(MapWithObjects({})), "Tester",
         "CMap is unable to load the objects. Application is being terminated.", "no-objects"},
        {"\xc5\x81\xc4\x85ka.WWD", wwdwriter::Write(utf8), utf8.author, std::nullopt},
        {"Huge.WWD", wwdwriter::WriteLogical(BombMap()).substr(0, wwdwriter::HeaderSize), "Tester",
         "The map is too large to read: it holds more than 1024 MiB.", "too-large",
         (std::uintmax_t{1} << 30) + 1},
        {"Level2.WWD", LevelTwo(), "Tester", std::nullopt},
    };
}

// The pack written into `dir`; answers the names in the pack's order.
std::vector<std::string> WritePack(const TempDir& dir, const std::vector<PackMap>& pack)
{
    std::vector<std::string> names;
    for (const PackMap& map : pack) {
        if (map.bytes) {
            const fs::path file = dir.Write(map.name, *map.bytes);
            // Growing the file adds zeros without writing them out. Huge.WWD becomes 2^30 + 1
            // bytes long, one more than the 1024 MiB that its error names.
            if (map.size > 0) {
                fs::resize_file(file, map.size);
            }
        }
        names.push_back(map.name);
    }
    return names;
}

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The text shown as a terminal shows it: without a single control character, DEL or C1 control.
void ExpectNoControlCharacters(const std::string& text, const std::string& allowed)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        // As a signed char a byte from 0x80 up would be negative and pass for a control character
        // below 0x20.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (allowed.find(text[at]) != std::string::npos) {
            continue;
        }
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "byte " << int{byte} << " at " << at;
        // In UTF-8 the C1 controls U+0080 to U+009F are C2 followed by 80 to 9F. C2 A0 and above
        // are ordinary characters and may appear.
        EXPECT_FALSE(byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0)
            << "a C1 control at " << at;
    }
}

} // namespace

TEST(DataForms, JsonGivesEachMapOfAPackItsObjectInOrderWithTheReasonForEveryBadOne)
{
    TempDir dir;
    const std::vector<PackMap> pack = Pack();
    const std::vector<std::string> names = WritePack(dir, pack);
    const std::vector<std::string> before = FilesIn(dir.Path());
    // The whole pack goes through a single run, so a bad map must neither end the run nor disturb
    // the lines after it. The bad ones among them still make the exit code 1.
    const Streams run = RunStreams(dir.Path(), With({"--json"}, names));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FilesIn(dir.Path()), before);
    // Only the line ends may appear as raw control characters; those in names and texts have to be
    // escaped.
    ExpectNoControlCharacters(run.out, "\n");
    const std::vector<std::string> lines = Lines(run.out, "\n");
    ASSERT_EQ(lines.size(), pack.size());
    for (std::size_t at = 0; at < pack.size(); ++at) {
        SCOPED_TRACE(pack[at].name);
        const Json object = Json::parse(lines[at]);
        EXPECT_EQ(object["schema"], 4);
        EXPECT_EQ(object["map"], pack[at].name);
        // The name is the file's name without its last four characters, the ".WWD".
        EXPECT_EQ(object["name"], pack[at].name.substr(0, pack[at].name.size() - 4));
        if (pack[at].error) {
            EXPECT_EQ(object["error"], *pack[at].error);
            EXPECT_EQ(object["sections"], Json::array());
            EXPECT_EQ(object["megaphones"], Json::array());
            EXPECT_EQ(object["findings"], Json::array());
        } else {
            EXPECT_TRUE(object["error"].is_null());
            EXPECT_EQ(object["sections"].size(), 6u);
        }
        // A default Json is null, so a good map must have the key with null in it.
        EXPECT_EQ(object["errorCode"], pack[at].errorCode ? Json(*pack[at].errorCode) : Json());
        EXPECT_EQ(object["author"], pack[at].author ? Json(*pack[at].author) : Json());
        if (pack[at].bytes) {
            // The size is the file's length on disk: for Huge.WWD the length it was grown to, not
            // that of the bytes written.
            EXPECT_EQ(object["size"], pack[at].size > 0 ? pack[at].size : pack[at].bytes->size());
        } else {
            EXPECT_TRUE(object["size"].is_null());
        }
        // The title is null only when no header was read. A map that fails later on, such as
        // Cut.WWD, still has one.
        EXPECT_EQ(object["title"].is_null(), !pack[at].author);
    }
    const Json levelTwo = Json::parse(lines.back());
    EXPECT_EQ(levelTwo["title"], "Gruntz - Level 2");
    EXPECT_EQ(levelTwo["date"], "February 18, 2007");
    EXPECT_EQ(levelTwo["tileSet"], "\\AREA1\\TILEZ");
    // One letter of its area's four, as a quest level holds it: no finding.
    EXPECT_EQ(levelTwo["findings"], Json::array());
    const Json missing = Json::parse(lines[1]);
    for (const char* key :
         {"title", "date", "tileSet", "size", "compressed", "author", "planes", "mainPlane"}) {
        EXPECT_TRUE(missing[key].is_null()) << key;
    }
    const Json windows = Json::parse(lines[2]);
    EXPECT_EQ(windows["compressed"], true);
    EXPECT_EQ(windows["mainPlane"]["name"], "Gr\xc3\xbc\xc3\x9f\x65");
    const Json evil = Json::parse(lines[5]);
    // The lone byte 9D comes back as the character U+009D, C2 9D in UTF-8, and the parser has
    // undone the escape of ESC.
    EXPECT_EQ(evil["mainPlane"]["name"], "\x1b[2J\xc2\x9d");
    const Json noMain = Json::parse(lines[4]);
    EXPECT_EQ(noMain["planes"], 1);
    EXPECT_TRUE(noMain["mainPlane"].is_null());
    const Json empty = Json::parse(lines[7]);
    // Empty.WWD ends with an error, but its main plane was found before that and is still
    // described.
    EXPECT_EQ(empty["mainPlane"], Json::parse(R"({"name":"Action","width":8,"height":8,"objects":0})"));
}

TEST(DataForms, CsvGivesAHeaderAndOneLineAMapWithEmptyCountsForEveryBadOne)
{
    TempDir dir;
    const std::vector<PackMap> pack = Pack();
    const std::vector<std::string> names = WritePack(dir, pack);
    const std::vector<std::string> before = FilesIn(dir.Path());
    const Streams run = RunStreams(dir.Path(), With({"--csv", "--"}, names));
    // The text is compared byte for byte. Of the fields here only those with a comma in them are
    // quoted, control characters are shown as question marks, and a bad map leaves its six section
    // counts empty instead of 0, while its last three columns are 0.
    const std::string expected =
        "\xef\xbb\xbfmap,author,Tools,Toys,Powerups,Coins,WARP "
        "Letters,Secrets,error,title,date,tileSet,errorCode,"
        "findings,errors,warnings\r\n"
        "Demo.WWD,Tovrik demo,5,4,5,4,4,4,,,,,,3,0,9\r\n"
        "Missing.WWD,,,,,,,,The file cannot be opened: No such file or directory,,,,cannot-open,0,0,0\r\n"
        "J\xc3\xbcrgen.WWD,J\xc3\xbcrgen,1,0,0,0,0,0,,,,,,0,0,0\r\n"
        "Notes.WWD,,,,,,,,The file is not a WapWorldDocument!,,,,not-a-map,0,0,0\r\n"
        "NoMain.WWD,Tester,,,,,,,\"No Main plane have been found, thus no objects can be retrieved.\",,,,"
        "no-main-plane,0,0,0\r\n"
        "Evil?]0;owned?.WWD,A?2J?]0;owned?,1,0,0,0,0,0,,,,,,0,0,0\r\n"
        "Cut.WWD,Tester,,,,,,,The map document is damaged: its plane records end early.,,,,damaged,0,0,0\r\n"
        "Empty.WWD,Tester,,,,,,,CMap is unable to load the objects. Application is being "
        "terminated.,,,,no-objects,"
        "0,0,0\r\n"
        "\xc5\x81\xc4\x85ka.WWD,\xc5\x81\xc4\x85ka "
        "\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b,1,0,0,0,0,0,,,,,,0,0,0\r\n"
        "Huge.WWD,Tester,,,,,,,The map is too large to read: it holds more than 1024 "
        "MiB.,,,,too-large,0,0,0\r\n"
        "Level2.WWD,Tester,1,0,0,0,1,0,,Gruntz - Level 2,\"February 18, 2007\",\\AREA1\\TILEZ,,0,0,0\r\n";
    EXPECT_EQ(run.out, expected);
    // The first three bytes are the byte order mark, which ReadCsv would take for a part of the
    // first field.
    const auto records = ReadCsv(run.out.substr(3));
    ASSERT_EQ(records.size(), pack.size() + 1);
    for (std::size_t at = 0; at < pack.size(); ++at) {
        SCOPED_TRACE(pack[at].name);
        EXPECT_EQ(records[at + 1].size(), 16u);
        // Column 12 is the error code, and the row is one further on than the map because of the
        // header.
        EXPECT_EQ(records[at + 1][12], pack[at].errorCode.value_or(""));
    }
    ExpectNoControlCharacters(run.out, "\r\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FilesIn(dir.Path()), before);
}

TEST(DataForms, JsonListsTheSameEntriesNumbersAndTilesAsTheConsole)
{
    // The crowded map puts 40 times as many objects through both forms, so numbering and totals
    // are also compared well past the demo's few entries.
    for (const wwdwriter::Document& map : {wwdwriter::DemoMap(), CrowdedDemo(40)}) {
        TempDir dir;
        dir.Write("Level.WWD", wwdwriter::Write(map));
        const Streams data = RunStreams(dir.Path(), {"--json", "Level.WWD"});
        EXPECT_EQ(data.exitCode, 0);
        const std::string console = RunBinary(dir.Path(), {"Level.WWD"}).console;
        const Json object = Json::parse(data.out);
        std::size_t entries = 0;
        for (const Json& section : object["sections"]) {
            const std::string name = section["section"].get<std::string>();
            SCOPED_TRACE(name);
            const std::vector<EntryData> listed = JsonEntries(section);
            EXPECT_EQ(listed, ConsoleEntries(console, name));
            EXPECT_EQ(section["total"], listed.size());
            // The line ends on both sides are part of the text searched for; without the last one
            // a total of 4 would also be found in 40.
            EXPECT_NE(console.find("\nTotal number of " + name + ": " + std::to_string(listed.size()) + "\n"),
                      std::string::npos);
            entries += listed.size();
        }
        // The demo's sections hold 5, 4, 5, 4, 4 and 4 entries, 26 together. Without this check
        // two empty listings would agree and pass.
        EXPECT_GE(entries, 26u);
        EXPECT_NE(console.find("There is/are " + object["planes"].dump() + " plane(s) available.\n"),
                  std::string::npos);
        EXPECT_NE(console.find("Plane is named: \"" + object["mainPlane"]["name"].get<std::string>() +
                               "\". Objects count: " + object["mainPlane"]["objects"].dump() + "\n"),
                  std::string::npos);
        EXPECT_NE(console.find("  Author: " + object["author"].get<std::string>() + "\n"), std::string::npos);
        EXPECT_EQ(object["size"], fs::file_size(dir.Path() / "Level.WWD"));
        EXPECT_EQ(object["errorCode"], Json());
        // Once each, the demo's letters say nothing; forty times over, each is repeated. Its four
        // switches name other tiles than their own and have the ID 0, forty times over too.
        const bool once = map.objects.size() == wwdwriter::DemoMap().objects.size();
        // The findings are picked by place. The demo has switch-tile, switch-id-not-own-tile and
        // no-exit; the crowded map has too-many-start-points before these and warp-letters after
        // the first of them.
        const Json& findings = object["findings"];
        // Forty times over, its start point is past the 15 that its player can have 25 times.
        ASSERT_EQ(findings.size(), once ? 3u : 5u);
        if (!once) {
            EXPECT_EQ(
                findings[2],
                Json::parse(R"({"finding":"warp-letters","severity":"warning","repeated":["W","A","R","P"],)"
                            R"("text":"WARP letters: W is placed 40 times, A 40 times, R 40 times and )"
                            R"(P 40 times on this map."})"));
        }
        const Json& first = findings[once ? 0 : 1];
        EXPECT_EQ(first["finding"], "switch-tile");
        EXPECT_EQ(first["count"], once ? 4 : 160);
        // The count is the true number, 4 x 40 = 160, but the finding names no more than 100
        // switches. The map's own list of switches, checked below, has all 160.
        EXPECT_EQ(first["switches"].size(), once ? 4u : 100u);
        if (!once) {
            EXPECT_EQ(findings[0]["finding"], "too-many-start-points");
            // One start point placed 40 times is 25 more than the 15 allowed.
            EXPECT_EQ(findings[0]["count"], 25);
        }
        // Counted from the end, this finding has the same place in both maps: index 1 of 3 and
        // index 3 of 5.
        const Json& ids = findings[findings.size() - 2];
        EXPECT_EQ(ids["finding"], "switch-id-not-own-tile");
        EXPECT_EQ(ids["count"], once ? 4 : 160);
        EXPECT_EQ(findings.back()["finding"], "no-exit");
        EXPECT_EQ(object["switches"].size(), once ? 4u : 160u);
        EXPECT_EQ(object["megaphones"].size(), once ? 10u : 400u);
    }
}

TEST(DataForms, ExitCodesAndWhereTheTextGoes)
{
    // The arguments of a run, its exit code, and how its output starts on each stream.
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        // The two texts are only the start of what each stream holds, but an empty one means that
        // the stream must stay empty.
        std::string out;
        std::string err;
    };
    const std::string listed = "{\"schema\":4,\"map\":\"Demo.WWD\"";
    const std::string table = "\xef\xbb\xbfmap,author,";
    // The exit code is 0 when each map was listed, 1 when one of them failed, and 2 when the
    // command line itself is wrong, in which case standard output gets nothing. A single "-" is
    // taken as the name of a map, and after "--" a name may start with a dash.
    const Case cases[] = {
        {{"--json", "Demo.WWD"}, 0, listed, ""},
        {{"--json", "Demo.WWD", "Demo.WWD"}, 0, listed, ""},
        {{"--csv", "Demo.WWD", "Bomb.WWD"}, 0, table, ""},
        {{"--json", "Demo.WWD", "Missing.WWD"}, 1, listed, ""},
        {{"--csv", "Missing.WWD"}, 1, table, ""},
        {{"--json", "--", "-dash.WWD"}, 0, "{\"schema\":4,\"map\":\"-dash.WWD\"", ""},
        {{"--json", "-"}, 1, "{\"schema\":4,\"map\":\"-\"", ""},
        {{"--json"}, 2, "", "tovrik: no map given\n\n" + std::string(HelpText)},
        {{"--csv", "--"}, 2, "", "tovrik: no map given\n\n"},
        {{"--json", "--bogus", "Demo.WWD"}, 2, "", "tovrik: unknown option: --bogus\n\n"},
        {{"--json", "--csv", "Demo.WWD"}, 2, "", "tovrik: unknown option: --csv\n\n"},
        {{"--csv", "--\x1b]0;owned\x07"}, 2, "", "tovrik: unknown option: --?]0;owned?\n\n"},
        {{"--help"}, 0, HelpText, ""},
        {{"--version"}, 0, "tovrik 1.2\n", ""},
        {{"--help", "Demo.WWD"}, 2, "", "tovrik: --help takes no argument: Demo.WWD\n\n"},
        {{"--version", "--help"}, 2, "", "tovrik: --version takes no argument: --help\n\n"},
    };
    TempDir dir;
    dir.Write("Demo.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    dir.Write("-dash.WWD", wwdwriter::Write(wwdwriter::DemoMap()));
    dir.Write("Bomb.WWD", wwdwriter::Write(BombMap()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        const Streams run = RunStreams(dir.Path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        // An empty start matches any text in the line above, so emptiness has to be checked
        // separately.
        EXPECT_EQ(c.out.empty(), run.out.empty());
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(c.err.empty(), run.err.empty());
        if (c.exitCode == 2) {
            EXPECT_NE(run.err.find("Usage:\n"), std::string::npos);
        }
    }
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"-dash.WWD", "Bomb.WWD", "Demo.WWD"}));
}

TEST(DataForms, HelpTellsOfEveryFormAndTheExitCodes)
{
    // The exit codes are searched for with the spaces around them, so that a digit elsewhere in
    // the help does not count.
    for (const char* text : {"tovrik MAP ", "tovrik --json MAP...", "tovrik --csv MAP...", "tovrik --help",
                             "tovrik --version", "\"--\" ends the options", "  0  ", "  1  ", "  2  "}) {
        EXPECT_NE(std::string(HelpText).find(text), std::string::npos) << text;
    }
}

TEST(DataForms, AMapNamedByANameThatIsNotUtf8IsReadAsTheConsoleReadsIt)
{
    TempDir dir;
    // The name has the single byte FC, so the file can only be opened by the bytes as given. The
    // output is where the name is turned into UTF-8.
    dir.Write("J\xfcrgen.WWD", wwdwriter::Write(BombMap()));
    const Streams run = RunStreams(dir.Path(), {"--json", "J\xfcrgen.WWD"});
    EXPECT_EQ(run.exitCode, 0);
    const Json object = Json::parse(run.out);
    EXPECT_EQ(object["map"], "J\xc3\xbcrgen.WWD");
    EXPECT_EQ(object["name"], "J\xc3\xbcrgen");
    EXPECT_TRUE(object["error"].is_null());
}

TEST(DataForms, TheReadmesExamplesAreWhatTheProgramWrites)
{
    const std::string readme = ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "README.md");
    // Finds the sentence that introduces an example and then takes the first block behind it that
    // starts with `opening`, up to its closing fence. The sentence is needed because several
    // blocks open in the same way.
    const auto block = [&readme](const std::string& opening, const std::string& after) {
        const std::size_t near = readme.find(after);
        const std::size_t start = readme.find(opening, near) + opening.size();
        return readme.substr(start, readme.find("```\n", start) - start);
    };
    TempDir dir;
    // The example file of the source folder is used, not a newly made demo map. Missing.WWD is
    // never written, which gives the examples their error lines.
    dir.Write("Demo.WWD", ReadFile(fs::path(TOVRIK_SOURCE_DIR) / "examples" / "Demo.WWD"));
    // The first object is shown broken after each section.
    std::string json = block("```json\n", "`tovrik --json Demo.WWD Missing.WWD` writes");
    const std::pair<std::string, std::string> breaks[] = {{"[\n ", "["}, {",\n ", ","}, {"\n]", "]"}};
    for (const auto& [broken, whole] : breaks) {
        // Joins the broken lines again, since the program writes each object on one line. Each
        // replacement shortens the text, so the search comes to an end, and the line end between
        // two objects fits none of the patterns and stays.
        for (std::size_t at; (at = json.find(broken)) != std::string::npos;) {
            json.replace(at, broken.size(), whole);
        }
    }
    EXPECT_EQ(RunStreams(dir.Path(), {"--json", "Demo.WWD", "Missing.WWD"}).out, json);
    // The README's lines end in LF and the CSV's in CR LF, so the block is converted before it is
    // compared.
    const std::string csv = block("```text\n", "`tovrik --csv Demo.WWD Missing.WWD` writes");
    // The byte order mark that starts the CSV is not shown in the README.
    EXPECT_EQ(RunStreams(dir.Path(), {"--csv", "Demo.WWD", "Missing.WWD"}).out,
              "\xef\xbb\xbf" + WithCrLf(csv));
    const Streams check = RunStreams(dir.Path(), {"--check", "Demo.WWD", "Missing.WWD"});
    EXPECT_EQ(check.out, block("```text\n", "`tovrik --check Demo.WWD Missing.WWD` writes"));
    EXPECT_EQ(check.exitCode, 1);
}
