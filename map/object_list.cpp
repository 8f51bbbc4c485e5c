#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "map/damage.h"
#include "map/global.h"

namespace {

const char* const RecordsEndEarly = "its object records end early.";

std::int32_t I32(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(wwd::LittleEndian32(bytes));
}

// Copies the text of `length` bytes at the document's position into the store; answers false
// when the data holds fewer.
bool ReadText(DocumentStream& input, TextStore& texts, std::int32_t length, ObjectText& text)
{
    const auto size = static_cast<std::size_t>(length);
    char* stored = texts.Reserve(size);
    if (!input.Read(stored, size)) {
        return false;
    }
    text = ObjectText(stored);
    return true;
}

} // namespace

Outcome ReadObject(DocumentStream& input, TextStore& texts, MapObject& object, std::uint64_t start)
{
    // The record is read where it lies, or from a copy where it crosses a chunk boundary.
    unsigned char copy[wwd::ObjectFixedSize];
    const auto* record = reinterpret_cast<const unsigned char*>(input.View(start, sizeof copy));
    if (record == nullptr) {
        if (!input.ReadAt(start, copy, sizeof copy)) {
            return Damaged(RecordsEndEarly);
        }
        record = copy;
    }
    const unsigned char* lengths = record + wwd::ObjectNameLength;
    object.nameLength = I32(lengths);
    object.logicLength = I32(lengths + 4);
    object.imageSetLength = I32(lengths + 8);
    object.animationLength = I32(lengths + 12);
    object.x = wwd::LittleEndian32(record + wwd::ObjectX);
    object.y = wwd::LittleEndian32(record + wwd::ObjectX + 4);
    object.megaphoneItem = I32(record + wwd::ObjectMegaphoneItem);
    object.heldItem = I32(record + wwd::ObjectMegaphoneItem + 4);
    object.coveredTile = I32(record + wwd::ObjectCoveredTile);
    static_assert(sizeof object.nearbyTiles == 4 * wwd::NearbyTileCount);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(object.nearbyTiles, record + wwd::ObjectNearbyTiles, sizeof object.nearbyTiles);
    } else {
        for (std::size_t i = 0; i < wwd::NearbyTileCount; ++i) {
            object.nearbyTiles[i] = I32(record + wwd::ObjectNearbyTiles + 4 * i);
        }
    }
    object.targetTileX = I32(record + wwd::ObjectTargetTile);
    object.targetTileY = I32(record + wwd::ObjectTargetTile + 4);

    if (object.nameLength < 0 || object.logicLength < 0 || object.imageSetLength < 0 ||
        object.animationLength < 0) {
        return Damaged("an object record has a negative text length.");
    }
    const std::uint64_t textStart = start + wwd::ObjectFixedSize;
    const std::uint64_t end = textStart + std::uint64_t(object.nameLength) +
                              std::uint64_t(object.logicLength) + std::uint64_t(object.imageSetLength) +
                              std::uint64_t(object.animationLength);
    if (end > input.Size()) {
        return Damaged(RecordsEndEarly);
    }
    const std::uint64_t logicStart = textStart + std::uint64_t(object.nameLength);
    const auto logicLength = static_cast<std::size_t>(object.logicLength);
    const auto imageSetLength = static_cast<std::size_t>(object.imageSetLength);
    // Both texts are copied where they lie together in memory, as they mostly do.
    if (const char* both = input.View(logicStart, logicLength + imageSetLength)) {
        char* logic = texts.Reserve(logicLength);
        std::memcpy(logic, both, logicLength);
        char* imageSet = texts.Reserve(imageSetLength);
        std::memcpy(imageSet, both + logicLength, imageSetLength);
        object.logic = ObjectText(logic);
        object.imageSet = ObjectText(imageSet);
    } else {
        input.Seek(logicStart);
        if (!ReadText(input, texts, object.logicLength, object.logic) ||
            !ReadText(input, texts, object.imageSetLength, object.imageSet)) {
            return Damaged(RecordsEndEarly);
        }
    }
    input.Seek(end);
    return Outcome::GoOn();
}

Outcome CMap::LoadObjects()
{
    if (objectsOffset == 0 || objectCount <= 0) {
        return Outcome::Stop(StopReason::NoObjects,
                             "CMap is unable to load the objects. Application is being terminated.");
    }
    // Every record takes at least its fixed part, so the data bounds the count before anything
    // is allocated for it.
    const std::uint64_t remaining = input.Size() - objectsOffset;
    if (std::uint64_t(objectCount) > remaining / wwd::ObjectFixedSize) {
        return Damaged("it holds fewer object records than its main plane's object count.");
    }
    // Each object is made only when its record is read, so that its memory is taken while the
    // records it comes from are given back.
    auto loaded = MakeLargeArrayForOverwrite<MapObject>(static_cast<std::size_t>(objectCount));
    released = objectsOffset;
    input.Seek(objectsOffset);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        if (Outcome read = ReadObject(input, texts, *std::construct_at(&loaded[static_cast<std::size_t>(i)]),
                                      input.Tell());
            read.Stops()) {
            return read;
        }
        ReleaseReadObjects(input.Tell());
    }
    objects = std::move(loaded);
    return Outcome::GoOn();
}

// Object records are not read again once copied, so their memory goes back while loading goes
// on; the main plane's tile array, which lies before them, stays for TileAt.
void CMap::ReleaseReadObjects(std::uint64_t before)
{
    if (before - released < input.ChunkSize()) {
        return;
    }
    input.Release(std::max(released, mainTilesEnd), before);
    released = before / input.ChunkSize() * input.ChunkSize();
}

std::int32_t CMap::TileAt(std::int32_t x, std::int32_t y)
{
    if (mainTilesOffset == 0 || x < 0 || y < 0 || x >= mainWidth || y >= mainHeight) {
        return -1;
    }
    const std::uint64_t saved = input.Tell();
    const std::uint64_t cell = std::uint64_t(x) + std::uint64_t(y) * std::uint64_t(mainWidth);
    std::int32_t value = -1;
    if (!input.ReadI32At(mainTilesOffset + cell * wwd::TileSize, value)) {
        value = -1;
    }
    input.Seek(saved);
    return value;
}
