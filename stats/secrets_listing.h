#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

// The tile value that marks a secret switch.
constexpr std::int32_t SecretSwitchTile = 241;

// The first object, in array order, on each tile among the objects of one logic.
class ObjectTileIndex {
public:
    // Takes the objects of theMap whose logic is `logicName` and, when `coveredTile` is given,
    // whose covered tile holds that value.
    explicit ObjectTileIndex(std::string_view logicName, const std::int32_t* coveredTile = nullptr);
    std::int32_t Find(std::uint32_t column, std::uint32_t row) const;

private:
    std::unordered_map<std::uint64_t, std::int32_t> firstOnTile;
};

// Lists the secret teleporters, then the secret switches, then the switches under giant rocks,
// numbered across all three, and answers how many it listed.
std::int32_t ListSecrets();

// Lists the switch that stands on the rock's tile moved by the given offsets, if there is one.
void ListHiddenSwitch(std::uint32_t column, std::uint32_t row, std::int32_t columnOffset,
                      std::int32_t rowOffset, std::int32_t& counter, const ObjectTileIndex& switches);

// The index of the first object of the indexed logic on the tile, or -1.
std::int32_t FindObjectAt(const ObjectTileIndex& objectsOfLogic, std::uint32_t column, std::uint32_t row);
