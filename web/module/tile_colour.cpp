// The colour of a tile: by its kind, or by its value with the floor as paper.
#include "web/module/tile_colour.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "stats/object_roles.h"
#include "web/module/tile_palette.h"
#include "web/module/value_counts.h"

namespace {

// The secret switch tile's own colour, darker than every other tile's.
constexpr std::uint32_t SecretTileColour = 0xFF450A3Bu;

// Turns a stored sRGB channel, 0 to 1, into linear light, which the weights in Luminance apply to.
double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// An sRGB colour from hue (degrees), saturation and lightness (0 to 1).
std::array<double, 3> FromHsl(double hue, double saturation, double lightness)
{
    // For hue 90, saturation 0.5 and lightness 0.7, chroma is 0.3, side 0.15 and low 0.55; sector
    // 1 picks {side, chroma, 0}, which gives 0.70, 0.85, 0.55.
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

} // namespace

std::uint32_t TileColour(std::uint32_t value)
{
    if (value == static_cast<std::uint32_t>(SecretSwitchTile)) {
        return SecretTileColour;
    }
    // Hash maps 0 to 0, so the XOR keeps tile value 0 from landing on hue 0 with the lowest
    // saturation and lightness.
    const std::uint32_t hash = ValueCounts::Hash(value ^ 0x9e3779b9U);
    // The ranges are hue 0 to 359.9, saturation 0.45 to 0.84 and starting lightness 0.66 to 0.83.
    // All of it follows from the value alone, so a value has the same colour in every map coloured
    // by value.
    const double hue = (hash % 3600) / 10.0;
    const double saturation = 0.45 + ((hash >> 12) % 40) / 100.0;
    double lightness = 0.66 + ((hash >> 20) % 18) / 100.0;
    // Light enough for a dark marker to read on it, never as light as the paper.
    std::array<double, 3> rgb = FromHsl(hue, saturation, lightness);
    // Equal lightness does not mean equal luminance: blue weighs little and may need raising here,
    // yellow may need lowering below. The bounds on lightness end both loops whatever the hue.
    while (Luminance(rgb) < 0.36 && lightness < 0.95) {
        lightness += 0.01;
        rgb = FromHsl(hue, saturation, lightness);
    }
    while (Luminance(rgb) > 0.75 && lightness > 0.3) {
        lightness -= 0.01;
        rgb = FromHsl(hue, saturation, lightness);
    }
    // Alpha fills the top byte and red goes lowest: channels 1.0, 0.5 and 0 give 0xFF0080FF.
    std::uint32_t colour = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const auto channel = static_cast<std::uint32_t>(std::lround(std::clamp(rgb[c], 0.0, 1.0) * 255));
        colour |= channel << (8 * c);
    }
    return colour;
}

// Reads red from the lowest byte first, so 0xFF450A3B becomes "#3b0a45". Alpha is dropped, so a
// paper colour of 0 comes out as "#000000".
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

// Reached from Of when the value's slot is empty or holds another value. An empty floor equals no
// value, so every tile then gets a colour of its own.
std::uint32_t TileColours::Colour(std::uint32_t value) const
{
    if (terrain.readable) {
        return TileKindColour(terrain.KindOf(value));
    }
    return value == floor ? 0u : TileColour(value);
}
