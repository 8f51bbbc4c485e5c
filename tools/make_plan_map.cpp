// Writes a map for the browser edition's plan tests from a description read line by line from
// the standard input:
//
//   make_plan_map <output.WWD> < description
//
//   author|title|date|tileset TEXT     a header text (the rest of the line)
//   compressed                         the body is zlib-compressed
//   plane WIDTH HEIGHT VALUE           the main plane, every tile VALUE
//   rect COLUMN ROW WIDTH HEIGHT VALUE tiles of a rectangle
//   object LOGIC IMAGESET COLUMN ROW [HELD [MEGAPHONE [TARGETCOLUMN TARGETROW [SCORE]]]]
//   spread COUNT LOGIC IMAGESET        COUNT objects spread over the plane (over 1000 x 1000
//                                      tiles when it has none)
//   wired LOGIC COLUMN ROW ID DAMAGE SMARTS TARGETCOLUMN TARGETROW [V1 ... V24]
//                                      a piece of the machinery (a switch, a trigger, a cover...)
//                                      with its ID, Damage, Smarts, Speed X/Y and rectangle values
//   with FIELD VALUE ...               fields of the object before: score, points, powerup, health
//   switches COUNT                     COUNT switches found from their tiles, on every other row of
//                                      the plane from the top left, each running a trigger below it
//   attributes A0 A1 ...               a tile-attribute table of uniform records, one attribute a
//                                      tile index from 0 (decimal, or hex as 0x..)
//   attributes-count COUNT             the record count that the table stores, whatever it holds
//
// A background plane comes first, as in the game's levels.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "wwd_writer/wwd_writer.h"

namespace {

// The header's text fields that the writer leaves empty: their offsets and sizes.
struct HeaderText {
    const char* key;
    std::size_t offset;
    std::size_t size;
};
constexpr HeaderText HeaderTexts[] = {{"title", 16, 64}, {"date", 144, 64}, {"tileset", 464, 128}};

std::uint32_t Pixel(std::int64_t tile)
{
    return static_cast<std::uint32_t>(tile * 32 + 16);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_plan_map <output.WWD> < description\n";
        return 2;
    }
    wwdwriter::Document map;
    map.author = "Plan tests";
    wwdwriter::Plane back;
    back.name = "Background";
    back.width = 2;
    back.height = 2;
    back.tiles.assign(4, 1);
    back.imageSets = {"LEVEL_BACK"};
    wwdwriter::Plane action;
    action.flags = 1;
    action.name = "Action";
    action.imageSets = {"LEVEL_ACTION", "GAME"};
    std::string texts[std::size(HeaderTexts)];
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        std::string rest;
        std::getline(words >> std::ws, rest);
        std::istringstream values(rest);
        if (word == "author") {
            map.author = rest;
        } else if (word == "compressed") {
            map.flags = 2;
        } else if (word == "plane") {
            std::int32_t value = 0;
            values >> action.width >> action.height >> value;
            action.tiles.assign(
                std::size_t(std::max(0, action.width)) * std::size_t(std::max(0, action.height)), value);
        } else if (word == "rect") {
            std::int64_t column = 0;
            std::int64_t row = 0;
            std::int64_t across = 0;
            std::int64_t down = 0;
            std::int32_t value = 0;
            values >> column >> row >> across >> down >> value;
            for (std::int64_t y = std::max<std::int64_t>(0, row);
                 y < std::min<std::int64_t>(action.height, row + down); ++y) {
                for (std::int64_t x = std::max<std::int64_t>(0, column);
                     x < std::min<std::int64_t>(action.width, column + across); ++x) {
                    action.tiles[std::size_t(x + y * action.width)] = value;
                }
            }
        } else if (word == "object" || word == "spread") {
            std::int64_t count = 1;
            if (word == "spread") {
                values >> count;
            }
            wwdwriter::Object object;
            values >> object.logic >> object.imageSet;
            std::int64_t column = 0;
            std::int64_t row = 0;
            if (word == "object") {
                values >> column >> row >> object.heldItem >> object.megaphoneItem >> object.targetTileX >>
                    object.targetTileY >> object.score;
            }
            const std::int64_t across = action.width > 0 ? action.width : 1000;
            const std::int64_t down = action.height > 0 ? action.height : 1000;
            for (std::int64_t i = 0; i < count; ++i) {
                if (word == "spread") {
                    column = (i * 7919 + i / across) % across;
                    row = (i * 104729 / 7 + i) % down;
                }
                object.x = Pixel(column);
                object.y = Pixel(row);
                map.objects.push_back(object);
            }
        } else if (word == "wired") {
            wwdwriter::Object object;
            std::int64_t column = 0;
            std::int64_t row = 0;
            values >> object.logic >> column >> row >> object.id >> object.damage >> object.coveredTile >>
                object.targetTileX >> object.targetTileY;
            object.imageSet = "GAME_MACHINERY";
            std::int32_t value = 0;
            for (std::size_t v = 0; v < 24 && values >> value; ++v) {
                (v < 12 ? object.nearbyTiles[v] : object.laterRectangles[v - 12]) = value;
            }
            object.x = Pixel(column);
            object.y = Pixel(row);
            map.objects.push_back(object);
        } else if (word == "with" && !map.objects.empty()) {
            wwdwriter::Object& object = map.objects.back();
            std::string field;
            std::int32_t value = 0;
            while (values >> field >> value) {
                for (auto [name, place] : {std::pair{"score", &object.score},
                                           {"points", &object.megaphoneItem},
                                           {"powerup", &object.heldItem},
                                           {"health", &object.health}}) {
                    if (field == name) {
                        *place = value;
                    }
                }
            }
        } else if (word == "switches") {
            std::int64_t count = 0;
            values >> count;
            const std::int64_t across = std::max(1, action.width);
            const std::int64_t down = std::max(2, action.height);
            for (std::int64_t i = 0; i < count; ++i) {
                const std::int64_t column = i % across;
                const std::int64_t row = (2 * (i / across)) % (down - down % 2);
                wwdwriter::Object wired;
                wired.logic = "TileTriggerSwitch";
                wired.imageSet = "GAME_MACHINERY";
                wired.id = static_cast<std::int32_t>(256 * column + row);
                wired.targetTileX = static_cast<std::int32_t>(column);
                wired.targetTileY = static_cast<std::int32_t>(row);
                wired.x = Pixel(column);
                wired.y = Pixel(row);
                map.objects.push_back(wired);
                wwdwriter::Object trigger;
                trigger.logic = "TileTrigger";
                trigger.imageSet = "GAME_MACHINERY";
                trigger.nearbyTiles[0] = wired.id;
                trigger.x = Pixel(column);
                trigger.y = Pixel(row + 1);
                map.objects.push_back(trigger);
            }
        } else if (word == "attributes") {
            std::vector<std::uint32_t> attributes;
            std::string attribute;
            while (values >> attribute) {
                attributes.push_back(static_cast<std::uint32_t>(std::stoul(attribute, nullptr, 0)));
            }
            const auto count = map.tileAttributes ? map.tileAttributes->count : std::nullopt;
            map.tileAttributes = wwdwriter::UniformTable(attributes);
            map.tileAttributes->count = count;
        } else if (word == "attributes-count") {
            std::uint32_t count = 0;
            values >> count;
            if (!map.tileAttributes) {
                map.tileAttributes = wwdwriter::TileAttributeTable();
            }
            map.tileAttributes->count = count;
        } else {
            for (std::size_t t = 0; t < std::size(HeaderTexts); ++t) {
                if (word == HeaderTexts[t].key) {
                    texts[t] = rest;
                }
            }
        }
    }
    map.planes = {back, action};
    std::string bytes = wwdwriter::Write(map);
    for (std::size_t t = 0; t < std::size(HeaderTexts); ++t) {
        std::memcpy(&bytes[HeaderTexts[t].offset], texts[t].data(),
                    std::min(texts[t].size(), HeaderTexts[t].size));
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
