/*
 * Turns a run's map and listing into what the page draws its plan from, and writes that as JSON.
 * MakePlanData numbers the listing's item texts and, if there are entries, has PictureOf build the
 * tile picture. PictureOf first counts the whole plane through CountTiles, then samples one tile a
 * pixel, coloured by kind where the terrain table is readable and otherwise by a hash of the
 * value. AppendPlanJson writes addresses rather than copies for the entries, item numbers and
 * pixels, so the listing and the plan data must already be in their final place and stay unchanged
 * while the JSON is used.
 */
#include "web/plan_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "map/map_text.h"
#include "map/wwd_layout.h"
#include "stats/json_writer.h"
#include "stats/object_roles.h"
#include "stats/sections.h"
#include "web/tile_palette.h"

namespace {

// The secret switch tile's own colour, darker than every other tile's.
constexpr std::uint32_t SecretTileColour = 0xFF450A3Bu;

// Counts how many tiles hold each value, in a table of fixed room: a value met once the table is
// full is not counted, which only a plane of tens of thousands of different values comes to.
class ValueCounts {
public:
    // A count of 0 marks a free slot, so the keys need no marker of their own and the value 0 can
    // be counted like the others.
    ValueCounts() : keys(Room), counts(Room, 0) {}

    // Open addressing: the search starts at the value's hash and steps on, wrapping at the end,
    // until it meets the value or a free slot. `count` must be above 0, since a slot left at 0
    // would still look free although `used` had grown.
    void Add(std::uint32_t value, std::uint64_t count)
    {
        std::size_t at = Hash(value) & (Room - 1);
        while (counts[at] != 0 && keys[at] != value) {
            at = (at + 1) & (Room - 1);
        }
        if (counts[at] == 0) {
            // New values are refused from 49152 on, three quarters of 65536. The slots left free
            // are what ends the search loop above; values already in the table go on being
            // counted.
            if (used >= Room / 4 * 3) {
                return;
            }
            ++used;
            keys[at] = value;
        }
        counts[at] += count;
    }

    // The `n` values held by most tiles, most first; equal counts by value.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> Commonest(std::size_t n) const
    {
        std::vector<std::pair<std::uint32_t, std::uint64_t>> all;
        for (std::size_t i = 0; i < Room; ++i) {
            if (counts[i] != 0) {
                all.emplace_back(keys[i], counts[i]);
            }
        }
        // The tie-break by value makes the order total, so the result doesn't depend on where the
        // hash put the values.
        const auto more = [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        };
        // Fewer than `n` values may have been met, and partial_sort must not be given a middle
        // beyond the end.
        const std::size_t kept = std::min(n, all.size());
        std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(), more);
        all.resize(kept);
        return all;
    }

    // Each step can be undone (a shifted xor, or a product with an odd number), so different
    // values never share a full hash; they meet only once it is cut down to a slot. The value 0
    // hashes to 0.
    static std::uint32_t Hash(std::uint32_t value)
    {
        value ^= value >> 16;
        value *= 0x7feb352dU;
        value ^= value >> 15;
        value *= 0x846ca68bU;
        value ^= value >> 16;
        return value;
    }

private:
    // Must stay a power of two, because `& (Room - 1)` stands in for a remainder.
    static constexpr std::size_t Room = std::size_t{1} << 16;
    std::vector<std::uint32_t> keys;
    std::vector<std::uint64_t> counts;
    std::size_t used = 0;
};

// Undoes the sRGB curve for a channel from 0 to 1, giving linear light, which can be weighted and
// summed.
double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// An sRGB colour from hue (degrees), saturation and lightness (0 to 1).
std::array<double, 3> FromHsl(double hue, double saturation, double lightness)
{
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    const double side = chroma * (1 - std::fabs(std::fmod(hue / 60, 2.0) - 1));
    const double low = lightness - chroma / 2;
    const int sector = static_cast<int>(hue / 60) % 6;
    const std::array<std::array<double, 3>, 6> shapes{{{chroma, side, 0},
                                                       {side, chroma, 0},
                                                       {0, chroma, side},
                                                       {0, side, chroma},
                                                       {side, 0, chroma},
                                                       {chroma, 0, side}}};
    const auto& shape = shapes[static_cast<std::size_t>(sector)];
    return {shape[0] + low, shape[1] + low, shape[2] + low};
}

// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(const std::array<double, 3>& rgb)
{
    return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}

// PictureOf asks this before anything else: the later casts to unsigned and the divisions by the
// width need sides above 0.
bool HasPlane(const CMap& map)
{
    return map.mainPlaneFound && map.mainWidth > 0 && map.mainHeight > 0;
}

// How many of the main plane's tiles, from the first, have their bytes in the document.
std::uint64_t TilesThere(const CMap& map)
{
    const std::uint64_t tiles = std::uint64_t(map.mainWidth) * std::uint64_t(map.mainHeight);
    const std::uint64_t size = map.input.Size();
    // The offset is compared first because the unsigned subtraction would wrap for a plane that
    // starts past the end. The division drops a tile cut short: bytes for sixty and a half tiles
    // count as 60.
    return map.mainTilesOffset >= size ? 0 : std::min(tiles, (size - map.mainTilesOffset) / wwd::TileSize);
}

// Hands every tile of the main plane whose bytes are there to `add(value, count)`, a run of equal
// values at a time.
template <typename Add> void CountTiles(const CMap& map, Add add)
{
    const std::uint64_t tiles = TilesThere(map);
    const std::uint64_t chunk = map.input.ChunkSize();
    std::uint32_t runValue = 0;
    std::uint64_t runLength = 0;
    const auto more = [&](std::uint32_t value) {
        if (runLength > 0 && value != runValue) {
            add(runValue, runLength);
            runLength = 0;
        }
        runValue = value;
        ++runLength;
    };
    std::uint64_t index = 0;
    while (index < tiles) {
        const std::uint64_t offset = std::uint64_t{map.mainTilesOffset} + index * wwd::TileSize;
        // The values that lie whole within this piece of the document.
        const std::uint64_t inPiece = std::min(tiles - index, (chunk - offset % chunk) / wwd::TileSize);
        const char* piece =
            inPiece > 0 ? map.input.View(offset, static_cast<std::size_t>(inPiece * wwd::TileSize)) : nullptr;
        if (piece == nullptr) {
            // The value lies across two pieces of the document.
            const auto width = static_cast<std::uint64_t>(map.mainWidth);
            if (const auto value = map.TileAt(static_cast<std::int64_t>(index % width),
                                              static_cast<std::int64_t>(index / width))) {
                more(*value);
            }
            // Moves on even if TileAt gave no value, or the loop would never end.
            ++index;
            continue;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece);
        for (std::uint64_t i = 0; i < inPiece; ++i, bytes += wwd::TileSize) {
            more(wwd::LittleEndian32(bytes));
        }
        index += inPiece;
    }
    // A run is handed over only when a different value follows, so the last one is still waiting
    // here.
    if (runLength > 0) {
        add(runValue, runLength);
    }
}

// Red lies in the lowest byte and is written first, and alpha is dropped: 0xFF450A3B becomes
// "#3b0a45".
std::string Hex(std::uint32_t colour)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (int shift : {0, 8, 16}) {
        const std::uint32_t channel = (colour >> shift) & 0xFF;
        text += digits[channel >> 4];
        text += digits[channel & 15];
    }
    return text;
}

// Colours every pixel of `picture` by the kind of the tile it samples, a look-up a tile, and
// notes the arrow tiles of a plane drawn one pixel a tile.
void PaintKinds(const CMap& map, const TileAttributes& terrain, TilePicture& picture)
{
    const std::int64_t k = picture.tilesPerPixel;
    std::size_t at = 0;
    for (std::int64_t j = 0; j < picture.down; ++j) {
        for (std::int64_t i = 0; i < picture.across; ++i, ++at) {
            // The pixel shows the top left tile of its block of k by k tiles. Where no value is
            // there, the pixel keeps the 0 it was filled with.
            const auto value = map.TileAt(i * k, j * k);
            if (!value) {
                continue;
            }
            const TileKind kind = terrain.KindOf(*value);
            picture.pixels[at] = TileKindColour(kind);
            // Each arrow adds three numbers, hence the limit times 3. The scan goes row by row, so
            // a plane with more arrows keeps the marks of its topmost ones.
            if (k == 1 && IsArrow(kind) && picture.arrows.size() < MaxArrowMarks * 3) {
                picture.arrows.insert(
                    picture.arrows.end(),
                    {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), ArrowDirection(kind)});
            }
        }
    }
}

// Whether the tiles are coloured by kind; the name of every kind by its number; the kinds that
// the plane holds, most tiles first, with their colours and counts; and the arrows' marks.
void AppendKinds(std::string& out, const TilePicture& picture)
{
    using json::AppendKey;
    using json::AppendNumber;
    AppendKey(out, "byKind");
    out += picture.byKind ? "true" : "false";
    AppendKey(out, "kindNames");
    out += '[';
    for (const std::string_view name : tileKindNames) {
        // The list's opening bracket is the last character only before the first name, so that
        // name alone gets no comma.
        out += out.back() == '[' ? "" : ",";
        AppendJsonString(out, name);
    }
    out += ']';
    std::vector<std::size_t> held;
    for (std::size_t k = 0; k < TileKindCount; ++k) {
        if (picture.kindCounts[k] > 0) {
            held.push_back(k);
        }
    }
    // A stable sort leaves kinds with equal counts in the order of their numbers. If the tiles
    // aren't coloured by kind, all counts are 0 and the list is empty.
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
    // A flat list of threes: an arrow in column 5 of row 2 gives 5, 2 and its direction.
    json::AppendArray(out, picture.arrows, [](std::string& into, std::int32_t n) { AppendNumber(into, n); });
}

} // namespace

std::optional<std::uint32_t> CommonestValue(const std::vector<std::uint32_t>& values)
{
    ValueCounts counts;
    for (const std::uint32_t value : values) {
        counts.Add(value, 1);
    }
    const auto commonest = counts.Commonest(1);
    return commonest.empty() ? std::nullopt : std::optional<std::uint32_t>(commonest.front().first);
}

std::uint32_t TileColour(std::uint32_t value)
{
    if (value == static_cast<std::uint32_t>(SecretSwitchTile)) {
        return SecretTileColour;
    }
    // The xor keeps tile value 0 from hashing to 0, which would give it the lowest hue, saturation
    // and lightness of the ranges below.
    const std::uint32_t hash = ValueCounts::Hash(value ^ 0x9e3779b9U);
    // Hue runs from 0 to 359.9 degrees, saturation from 0.45 to 0.84 and lightness from 0.66 to
    // 0.83, the last two taken from higher bits of the hash.
    const double hue = (hash % 3600) / 10.0;
    const double saturation = 0.45 + ((hash >> 12) % 40) / 100.0;
    double lightness = 0.66 + ((hash >> 20) % 18) / 100.0;
    // Light enough for a dark marker to read on it, never as light as the paper.
    std::array<double, 3> rgb = FromHsl(hue, saturation, lightness);
    // Equal lightness looks darker in blue than in yellow, so the luminance is measured and the
    // lightness moved in small steps until it fits. The bounds on lightness make sure that both
    // loops end.
    while (Luminance(rgb) < 0.36 && lightness < 0.95) {
        lightness += 0.01;
        rgb = FromHsl(hue, saturation, lightness);
    }
    while (Luminance(rgb) > 0.75 && lightness > 0.3) {
        lightness -= 0.01;
        rgb = FromHsl(hue, saturation, lightness);
    }
    std::uint32_t colour = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        // Without the clamp, a channel rounded above 255 would spill into the next one's byte.
        const auto channel = static_cast<std::uint32_t>(std::lround(std::clamp(rgb[c], 0.0, 1.0) * 255));
        colour |= channel << (8 * c);
    }
    return colour;
}

std::uint32_t TileColourIn(const TileAttributes& terrain, std::uint32_t value)
{
    return terrain.readable ? TileKindColour(terrain.KindOf(value)) : TileColour(value);
}

TilePicture PictureOf(const CMap& map, const TileAttributes& terrain)
{
    TilePicture picture;
    if (!HasPlane(map) || TilesThere(map) == 0) {
        return picture;
    }
    const std::int64_t width = map.mainWidth;
    const std::int64_t height = map.mainHeight;
    // Both sides are divided rounding up and the larger result is used for both, so that the
    // picture keeps its proportions and neither side passes MaxPictureSide. A plane of 10000 by
    // 3000 tiles gives 3 and 1, so k is 3 and the picture 3334 by 1000.
    const std::int64_t k = std::max((width + MaxPictureSide - 1) / MaxPictureSide,
                                    (height + MaxPictureSide - 1) / MaxPictureSide);
    picture.tilesPerPixel = static_cast<std::int32_t>(k);
    picture.across = static_cast<std::int32_t>((width + k - 1) / k);
    picture.down = static_cast<std::int32_t>((height + k - 1) / k);
    picture.byKind = terrain.readable;
    ValueCounts counts;
    CountTiles(map, [&counts, &picture, &terrain](std::uint32_t value, std::uint64_t count) {
        counts.Add(value, count);
        if (picture.byKind) {
            picture.kindCounts[static_cast<std::size_t>(terrain.KindOf(value))] += count;
        }
    });
    // Taken from the whole plane, not from the sampled pixels, and needed before painting by
    // value, since its first element is the floor.
    picture.commonest = counts.Commonest(16);
    picture.pixels.assign(std::size_t(picture.across) * std::size_t(picture.down), 0);
    if (picture.byKind) {
        PaintKinds(map, terrain, picture);
        return picture;
    }
    // Without this flag, a plane with nothing counted would have tile value 0 taken for its floor.
    const bool hasFloor = !picture.commonest.empty();
    const std::uint32_t floor = hasFloor ? picture.commonest.front().first : 0;
    TileColours colours(terrain);
    std::size_t at = 0;
    for (std::int64_t j = 0; j < picture.down; ++j) {
        for (std::int64_t i = 0; i < picture.across; ++i, ++at) {
            const auto value = map.TileAt(i * k, j * k);
            // Floor tiles keep pixel value 0, which is fully transparent.
            if (!value || (hasFloor && *value == floor)) {
                continue;
            }
            picture.pixels[at] = colours.Of(*value);
        }
    }
    return picture;
}

// Items are numbered in the order they are first met: entries with items A, B, A give the names A,
// B and the numbers 0, 1, 0. The numbers run through all sections without a break, so an entry's
// place is its index in its section plus the sizes of the sections before it.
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
            // The key is the text's address, so the same words stored at two places would count as
            // two items. The map's size before the insertion is the new item's index in
            // `itemNames`; at 16 bits it has room for 65536 items.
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
    return data;
}

void AppendPlanJson(std::string& out, const PlanData& data, const CMap& map, const Listing& listing,
                    const ListingLines& lines, std::uint64_t listingStart, const std::string& statsName)
{
    // Lets the entries be read as an array of 32-bit words, where a field at offset 8 is word 2 of
    // its entry. The offset of `note` is not held to this.
    static_assert(offsetof(Entry, number) % 4 == 0 && offsetof(Entry, column) % 4 == 0 &&
                  offsetof(Entry, row) % 4 == 0 && sizeof(Entry) % 4 == 0);
    using json::AppendKey;
    using json::AppendNumber;
    out += '{';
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
    AppendKey(out, "entry");
    out += '{';
    // The layout is taken from the compiler, so a change to Entry reaches the reader through these
    // numbers.
    for (const auto& [key, value] : {std::pair<std::string_view, std::size_t>{"size", sizeof(Entry)},
                                     {"number", offsetof(Entry, number)},
                                     {"note", offsetof(Entry, note)},
                                     {"column", offsetof(Entry, column)},
                                     {"row", offsetof(Entry, row)}}) {
        AppendKey(out, key);
        AppendNumber(out, value);
    }
    out += '}';
    AppendKey(out, "itemsAt");
    // An address in the module's memory, with one 16-bit number for each entry of all sections.
    AppendNumber(out, reinterpret_cast<std::uintptr_t>(data.itemOfEntry.data()));
    AppendKey(out, "items");
    json::AppendArray(out, data.itemNames,
                      [](std::string& into, const std::string& name) { AppendJsonString(into, name); });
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
    const TilePicture& picture = data.picture;
    AppendKey(out, "tiles");
    out += '{';
    AppendKey(out, "across");
    AppendNumber(out, picture.across);
    AppendKey(out, "down");
    AppendNumber(out, picture.down);
    AppendKey(out, "tilesPerPixel");
    AppendNumber(out, picture.tilesPerPixel);
    AppendKey(out, "pixelsAt");
    // The address of `across` times `down` colours, row after row; with an empty picture both
    // sides are 0 and there is nothing to read.
    AppendNumber(out, reinterpret_cast<std::uintptr_t>(picture.pixels.data()));
    AppendKey(out, "secretColour");
    AppendJsonString(out, Hex(TileColour(static_cast<std::uint32_t>(SecretSwitchTile))));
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
        // The floor is left as paper.
        AppendJsonString(out, i == 0 ? std::string_view("transparent") : Hex(TileColour(value)));
        out += '}';
    }
    out += ']';
    AppendKinds(out, picture);
    // Closes the tiles first, then the plan itself.
    out += "}}";
}
