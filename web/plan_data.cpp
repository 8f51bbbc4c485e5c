#include "web/plan_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "map/map_text.h"
#include "map/wwd_layout.h"
#include "stats/map_data.h"
#include "stats/object_roles.h"
#include "stats/sections.h"

namespace {

// The secret switch tile's own colour, darker than every other tile's.
constexpr std::uint32_t SecretTileColour = 0xFF450A3Bu;
// The line ends that a run writes after its listing when its stats text is kept: the two blank
// lines, the saved-in line and the path, and the blank line of the closing lines; then the two
// of the run's end.
constexpr std::size_t LinesAfterListing = 7;
// The line ends of one section besides its entries: two blank lines, its heading, the blank line
// after the entries and the total.
constexpr std::size_t LinesAroundEntries = 5;

// Counts how many tiles hold each value, in a table of fixed room: a value met once the table is
// full is not counted, which only a plane of tens of thousands of different values comes to.
class ValueCounts {
public:
    ValueCounts() : keys(Room), counts(Room, 0) {}

    void Add(std::uint32_t value, std::uint64_t count)
    {
        std::size_t at = Hash(value) & (Room - 1);
        while (counts[at] != 0 && keys[at] != value) {
            at = (at + 1) & (Room - 1);
        }
        if (counts[at] == 0) {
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
        const auto more = [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        };
        const std::size_t kept = std::min(n, all.size());
        std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(), more);
        all.resize(kept);
        return all;
    }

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
    static constexpr std::size_t Room = std::size_t{1} << 16;
    std::vector<std::uint32_t> keys;
    std::vector<std::uint64_t> counts;
    std::size_t used = 0;
};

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

double Luminance(const std::array<double, 3>& rgb)
{
    return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}

// The document's bytes of tile `index` of the main plane, where they are all there.
std::optional<std::uint32_t> TileBytes(const CMap& map, std::uint64_t index)
{
    const std::uint64_t offset = std::uint64_t{map.mainTilesOffset} + index * wwd::TileSize;
    unsigned char bytes[wwd::TileSize];
    if (const char* whole = map.input.View(offset, sizeof bytes)) {
        std::memcpy(bytes, whole, sizeof bytes);
    } else {
        // The value lies across two pieces of the document, or not all of it is there.
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            const char* one = map.input.View(offset + i, 1);
            if (one == nullptr) {
                return std::nullopt;
            }
            bytes[i] = static_cast<unsigned char>(*one);
        }
    }
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

bool HasPlane(const CMap& map)
{
    return map.mainPlaneFound && map.mainWidth > 0 && map.mainHeight > 0;
}

// How many of the main plane's tiles, from the first, have their bytes in the document.
std::uint64_t TilesThere(const CMap& map)
{
    const std::uint64_t tiles = std::uint64_t(map.mainWidth) * std::uint64_t(map.mainHeight);
    const std::uint64_t size = map.input.Size();
    return map.mainTilesOffset >= size ? 0 : std::min(tiles, (size - map.mainTilesOffset) / wwd::TileSize);
}

// Adds every tile of the main plane whose bytes are there to `counts`, a run of equal values at
// a time.
void CountTiles(const CMap& map, ValueCounts& counts)
{
    const std::uint64_t tiles = TilesThere(map);
    const std::uint64_t chunk = map.input.ChunkSize();
    std::uint32_t runValue = 0;
    std::uint64_t runLength = 0;
    const auto add = [&](std::uint32_t value) {
        if (runLength > 0 && value != runValue) {
            counts.Add(runValue, runLength);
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
            inPiece > 0 ? map.input.View(offset, static_cast<std::size_t>(inPiece * 4)) : nullptr;
        if (piece == nullptr) {
            if (const auto value = TileBytes(map, index)) {
                add(*value);
            }
            ++index;
            continue;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece);
        for (std::uint64_t i = 0; i < inPiece; ++i, bytes += 4) {
            add(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                std::uint32_t{bytes[3]} << 24);
        }
        index += inPiece;
    }
    if (runLength > 0) {
        counts.Add(runValue, runLength);
    }
}

void AppendNumber(std::string& out, std::string_view key, std::uint64_t value)
{
    AppendJsonString(out, key);
    out += ':';
    out += std::to_string(value);
}

void AppendText(std::string& out, std::string_view key, std::string_view value)
{
    AppendJsonString(out, key);
    out += ':';
    AppendJsonString(out, value);
}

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

} // namespace

std::optional<std::uint32_t> MainTileAt(const CMap& map, std::int64_t column, std::int64_t row)
{
    return map.TileAt(column, row);
}

std::uint32_t TileColour(std::uint32_t value)
{
    if (value == static_cast<std::uint32_t>(SecretSwitchTile)) {
        return SecretTileColour;
    }
    const std::uint32_t hash = ValueCounts::Hash(value ^ 0x9e3779b9U);
    const double hue = (hash % 3600) / 10.0;
    const double saturation = 0.45 + ((hash >> 12) % 40) / 100.0;
    double lightness = 0.66 + ((hash >> 20) % 18) / 100.0;
    // Light enough for a dark marker to read on it, never as light as the paper.
    std::array<double, 3> rgb = FromHsl(hue, saturation, lightness);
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
        const auto channel = static_cast<std::uint32_t>(std::lround(std::clamp(rgb[c], 0.0, 1.0) * 255));
        colour |= channel << (8 * c);
    }
    return colour;
}

TilePicture PictureOf(const CMap& map)
{
    TilePicture picture;
    if (!HasPlane(map) || TilesThere(map) == 0) {
        return picture;
    }
    const std::int64_t width = map.mainWidth;
    const std::int64_t height = map.mainHeight;
    const std::int64_t k = std::max((width + MaxPictureSide - 1) / MaxPictureSide,
                                    (height + MaxPictureSide - 1) / MaxPictureSide);
    picture.tilesPerPixel = static_cast<std::int32_t>(k);
    picture.across = static_cast<std::int32_t>((width + k - 1) / k);
    picture.down = static_cast<std::int32_t>((height + k - 1) / k);
    ValueCounts counts;
    CountTiles(map, counts);
    picture.commonest = counts.Commonest(16);
    const bool hasFloor = !picture.commonest.empty();
    const std::uint32_t floor = hasFloor ? picture.commonest.front().first : 0;
    picture.pixels.assign(std::size_t(picture.across) * std::size_t(picture.down), 0);
    // Neighbouring tiles mostly share their value: its colour is worked out once for a run.
    std::uint32_t lastValue = 0;
    std::uint32_t lastColour = 0;
    bool hasLast = false;
    std::size_t at = 0;
    for (std::int64_t j = 0; j < picture.down; ++j) {
        for (std::int64_t i = 0; i < picture.across; ++i, ++at) {
            const auto value = MainTileAt(map, i * k, j * k);
            if (!value || (hasFloor && *value == floor)) {
                continue;
            }
            if (!hasLast || *value != lastValue) {
                lastValue = *value;
                lastColour = TileColour(*value);
                hasLast = true;
            }
            picture.pixels[at] = lastColour;
        }
    }
    return picture;
}

PlanData MakePlanData(const CMap& map, const Listing& listing, std::size_t consoleLines,
                      const std::string& statsName)
{
    static_assert(offsetof(Entry, number) % 4 == 0 && offsetof(Entry, column) % 4 == 0 &&
                  offsetof(Entry, row) % 4 == 0 && sizeof(Entry) % 4 == 0);
    PlanData data;
    std::size_t entryCount = 0;
    std::size_t listingLines = 0;
    for (const Entries& entries : listing.sections) {
        entryCount += entries.size();
        listingLines += entries.size() + LinesAroundEntries;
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
        data.picture = PictureOf(map);
    }

    const bool listed = entryCount > 0 || consoleLines >= listingLines + LinesAfterListing;
    std::size_t line = listed ? consoleLines - listingLines - LinesAfterListing : 0;
    std::string& json = data.json;
    json = "{";
    AppendNumber(json, "width", static_cast<std::uint32_t>(map.mainWidth));
    json += ',';
    AppendNumber(json, "height", static_cast<std::uint32_t>(map.mainHeight));
    json += ',';
    AppendText(json, "statsName", statsName);
    json += ',';
    AppendText(json, "name",
               TextAsUtf8(map.baseName ? std::string_view(map.baseName.get()) : std::string_view()));
    json += ',';
    AppendText(json, "author", TextAsUtf8(wwd::FieldText(map.author)));
    json += ',';
    AppendText(json, "title", TextAsUtf8(wwd::FieldText(map.title)));
    json += ',';
    AppendText(json, "date", TextAsUtf8(wwd::FieldText(map.date)));
    json += ',';
    AppendText(json, "tileSet", TextAsUtf8(wwd::FieldText(map.tileSet)));
    json += ",\"entry\":{";
    AppendNumber(json, "size", sizeof(Entry));
    json += ',';
    AppendNumber(json, "number", offsetof(Entry, number));
    json += ',';
    AppendNumber(json, "note", offsetof(Entry, note));
    json += ',';
    AppendNumber(json, "column", offsetof(Entry, column));
    json += ',';
    AppendNumber(json, "row", offsetof(Entry, row));
    json += "},";
    AppendNumber(json, "itemsAt", reinterpret_cast<std::uintptr_t>(data.itemOfEntry.data()));
    json += ",\"items\":[";
    for (std::size_t i = 0; i < data.itemNames.size(); ++i) {
        json += i > 0 ? "," : "";
        AppendJsonString(json, data.itemNames[i]);
    }
    json += "],\"sections\":[";
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const Entries& entries = listing.sections[s];
        json += s > 0 ? ",{" : "{";
        AppendText(json, "name", listingSections[s].name);
        json += ',';
        AppendNumber(json, "at", reinterpret_cast<std::uintptr_t>(entries.data()));
        json += ',';
        AppendNumber(json, "count", entries.size());
        json += ',';
        // Entries follow their section's two blank lines and heading.
        AppendNumber(json, "firstLine", line + 3);
        json += '}';
        line += entries.size() + LinesAroundEntries;
    }
    const TilePicture& picture = data.picture;
    json += "],\"tiles\":{";
    AppendNumber(json, "across", static_cast<std::uint32_t>(picture.across));
    json += ',';
    AppendNumber(json, "down", static_cast<std::uint32_t>(picture.down));
    json += ',';
    AppendNumber(json, "tilesPerPixel", static_cast<std::uint32_t>(picture.tilesPerPixel));
    json += ',';
    AppendNumber(json, "pixelsAt", reinterpret_cast<std::uintptr_t>(picture.pixels.data()));
    json += ',';
    AppendText(json, "secretColour", Hex(TileColour(static_cast<std::uint32_t>(SecretSwitchTile))));
    json += ",\"commonest\":[";
    for (std::size_t i = 0; i < picture.commonest.size(); ++i) {
        const auto [value, count] = picture.commonest[i];
        json += i > 0 ? ",{" : "{";
        AppendNumber(json, "value", value);
        json += ',';
        AppendNumber(json, "count", count);
        json += ',';
        // The floor is left as paper.
        AppendText(json, "colour", i == 0 ? std::string_view("transparent") : Hex(TileColour(value)));
        json += '}';
    }
    json += "]}}";
    return data;
}
