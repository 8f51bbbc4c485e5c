// The plan's data kept with a run, and the plan as the JSON object the page takes.
#include "web/module/plan_json.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "map/map_text.h"
#include "map/wwd_layout.h"
#include "stats/json_writer.h"
#include "stats/object_roles.h"
#include "stats/sections.h"
#include "web/module/tile_colour.h"
#include "web/module/tile_palette.h"

namespace {

using json::AppendKey;
using json::AppendNumber;

// A JSON array of the items of a fixed table.
template <typename Table, typename Append>
void AppendEach(std::string& out, const Table& table, Append append)
{
    out += '[';
    for (const auto& item : table) {
        out += out.back() == '[' ? "" : ",";
        append(out, item);
    }
    out += ']';
}

// The plane's size, the stats file's name, and the map's name and author.
void AppendHeading(std::string& out, const CMap& map, const std::string& statsName)
{
    AppendKey(out, "width");
    AppendNumber(out, static_cast<std::uint32_t>(map.mainWidth));
    AppendKey(out, "height");
    AppendNumber(out, static_cast<std::uint32_t>(map.mainHeight));
    AppendKey(out, "statsName");
    AppendJsonString(out, statsName);
    AppendKey(out, "name");
    AppendJsonString(out,
                     TextAsUtf8(map.baseName ? std::string_view(map.baseName.get()) : std::string_view()));
    AppendKey(out, "author");
    AppendJsonString(out, TextAsUtf8(wwd::FieldText(map.author)));
}

// Where an entry's fields lie in memory, for the page to read the entries where they are.
void AppendEntryLayout(std::string& out)
{
    static_assert(offsetof(Entry, number) % 4 == 0 && offsetof(Entry, column) % 4 == 0 &&
                  offsetof(Entry, row) % 4 == 0 && sizeof(Entry) % 4 == 0);
    AppendKey(out, "entry");
    out += '{';
    for (const auto& [key, value] : {std::pair<std::string_view, std::size_t>{"size", sizeof(Entry)},
                                     {"number", offsetof(Entry, number)},
                                     {"note", offsetof(Entry, note)},
                                     {"column", offsetof(Entry, column)},
                                     {"row", offsetof(Entry, row)}}) {
        AppendKey(out, key);
        AppendNumber(out, value);
    }
    out += '}';
}

// Each section's name, its entries in memory and the console line of its first.
void AppendSections(std::string& out, const Listing& listing, const ListingLines& lines,
                    std::uint64_t listingStart)
{
    AppendKey(out, "sections");
    out += '[';
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const Entries& entries = listing.sections[s];
        out += s > 0 ? ",{" : "{";
        AppendKey(out, "name");
        AppendJsonString(out, listingSections[s].name);
        AppendKey(out, "at");
        AppendNumber(out, reinterpret_cast<std::uintptr_t>(entries.data()));
        AppendKey(out, "count");
        AppendNumber(out, entries.size());
        AppendKey(out, "firstLine");
        AppendNumber(out, listingStart + lines.firstEntry[s]);
        out += '}';
    }
    out += ']';
}

// The commonest values with their counts and colours, the floor as paper.
void AppendCommonest(std::string& out, const TilePicture& picture)
{
    AppendKey(out, "commonest");
    out += '[';
    for (std::size_t i = 0; i < picture.commonest.size(); ++i) {
        const auto [value, count] = picture.commonest[i];
        out += i > 0 ? ",{" : "{";
        AppendKey(out, "value");
        AppendNumber(out, value);
        AppendKey(out, "count");
        AppendNumber(out, count);
        AppendKey(out, "colour");
        AppendJsonString(out, i == 0 ? std::string_view("transparent") : Hex(TileColour(value)));
        out += '}';
    }
    out += ']';
}

// Whether the tiles are coloured by kind; the name of every kind by its number; the legend's
// families and the family of every kind; the kinds that
// the plane holds, most tiles first, with their colours and counts; and the arrows' marks.
void AppendKinds(std::string& out, const TilePicture& picture)
{
    AppendKey(out, "byKind");
    out += picture.byKind ? "true" : "false";
    AppendKey(out, "kindNames");
    out += '[';
    for (const std::string_view name : tileKindNames) {
        out += out.back() == '[' ? "" : ",";
        AppendJsonString(out, name);
    }
    out += ']';
    AppendKey(out, "families");
    AppendEach(out, tileFamilyNames,
               [](std::string& into, std::string_view name) { AppendJsonString(into, name); });
    AppendKey(out, "kindFamilies");
    AppendEach(out, tileKindFamilies,
               [](std::string& into, std::uint8_t family) { AppendNumber(into, family); });
    std::vector<std::size_t> held;
    for (std::size_t k = 0; k < TileKindCount; ++k) {
        if (picture.kindCounts[k] > 0) {
            held.push_back(k);
        }
    }
    std::stable_sort(held.begin(), held.end(), [&picture](std::size_t a, std::size_t b) {
        return picture.kindCounts[a] > picture.kindCounts[b];
    });
    AppendKey(out, "kinds");
    json::AppendArray(out, held, [&picture](std::string& into, std::size_t k) {
        into += '{';
        AppendKey(into, "kind");
        AppendNumber(into, k);
        AppendKey(into, "count");
        AppendNumber(into, picture.kindCounts[k]);
        AppendKey(into, "colour");
        const std::uint32_t colour = tileKindColours[k];
        AppendJsonString(into, colour == 0 ? std::string("transparent") : Hex(colour));
        into += '}';
    });
    AppendKey(out, "arrows");
    json::AppendArray(out, picture.arrows, [](std::string& into, std::int32_t n) { AppendNumber(into, n); });
}

// The tile picture: its size, where its pixels lie, the secret switch tile's colour, the
// commonest values and the kinds.
void AppendTiles(std::string& out, const TilePicture& picture)
{
    AppendKey(out, "tiles");
    out += '{';
    AppendKey(out, "across");
    AppendNumber(out, picture.across);
    AppendKey(out, "down");
    AppendNumber(out, picture.down);
    AppendKey(out, "tilesPerPixel");
    AppendNumber(out, picture.tilesPerPixel);
    AppendKey(out, "pixelsAt");
    AppendNumber(out, reinterpret_cast<std::uintptr_t>(picture.pixels.data()));
    AppendKey(out, "secretColour");
    AppendJsonString(out, Hex(TileColour(static_cast<std::uint32_t>(SecretSwitchTile))));
    AppendCommonest(out, picture);
    AppendKinds(out, picture);
    out += '}';
}

} // namespace

PlanData MakePlanData(const CMap& map, const Listing& listing)
{
    PlanData data;
    std::size_t entryCount = 0;
    for (const Entries& entries : listing.sections) {
        entryCount += entries.size();
    }
    // Each entry's item among the names: the catalogue's texts, told apart by where they lie.
    std::unordered_map<const char*, std::uint16_t> known;
    data.itemOfEntry.reserve(entryCount);
    for (const Entries& entries : listing.sections) {
        for (const Entry& entry : entries) {
            auto [place, added] =
                known.try_emplace(entry.item.data(), static_cast<std::uint16_t>(known.size()));
            if (added) {
                data.itemNames.emplace_back(entry.item);
            }
            data.itemOfEntry.push_back(place->second);
        }
    }
    // The page draws a plan only for a listing with entries, whose tile arrays the reader has
    // found whole in the document.
    if (entryCount > 0) {
        data.picture = PictureOf(map, listing.level.terrain);
    }
    data.machinery = MakePlanMachinery(listing.level.wiring, listing.level.play);
    return data;
}

void AppendPlanJson(std::string& out, const PlanData& data, const CMap& map, const Listing& listing,
                    const ListingLines& lines, std::uint64_t listingStart, const std::string& statsName)
{
    out += '{';
    AppendHeading(out, map, statsName);
    AppendEntryLayout(out);
    AppendKey(out, "itemsAt");
    AppendNumber(out, reinterpret_cast<std::uintptr_t>(data.itemOfEntry.data()));
    AppendKey(out, "items");
    json::AppendArray(out, data.itemNames,
                      [](std::string& into, const std::string& name) { AppendJsonString(into, name); });
    AppendSections(out, listing, lines, listingStart);
    AppendTiles(out, data.picture);
    AppendKey(out, "machinery");
    AppendMachineryJson(out, data.machinery, listing.level.wiring);
    out += '}';
}
