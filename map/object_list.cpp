#include <algorithm>

#include "map/global.h"

namespace {

std::int32_t I32(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(wwd::LittleEndian32(bytes));
}

std::unique_ptr<char[]> ReadText(DocumentStream& input, std::int32_t length)
{
    const auto size = static_cast<std::size_t>(length);
    auto text = std::make_unique<char[]>(size + 1);
    input.Read(text.get(), size);
    text[size] = '\0';
    return text;
}

} // namespace

bool ReadObject(MapObject& object, std::uint64_t start)
{
    DocumentStream& input = theMap.input;
    unsigned char record[wwd::ObjectFixedSize];
    if (!input.ReadAt(start, record, sizeof record)) {
        theMap.damage = "The map document is damaged: its object records end early.";
        return false;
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
    for (std::size_t i = 0; i < wwd::NearbyTileCount; ++i) {
        object.nearbyTiles[i] = I32(record + wwd::ObjectNearbyTiles + 4 * i);
    }
    object.targetTileX = I32(record + wwd::ObjectTargetTile);
    object.targetTileY = I32(record + wwd::ObjectTargetTile + 4);

    if (object.nameLength < 0 || object.logicLength < 0 || object.imageSetLength < 0 ||
        object.animationLength < 0) {
        theMap.damage = "The map document is damaged: an object record has a negative text length.";
        return false;
    }
    const std::uint64_t textStart = start + wwd::ObjectFixedSize;
    const std::uint64_t end = textStart + std::uint64_t(object.nameLength) +
                              std::uint64_t(object.logicLength) + std::uint64_t(object.imageSetLength) +
                              std::uint64_t(object.animationLength);
    if (end > input.Size()) {
        theMap.damage = "The map document is damaged: its object records end early.";
        return false;
    }
    input.Seek(textStart + std::uint64_t(object.nameLength));
    object.logic = ReadText(input, object.logicLength);
    object.imageSet = ReadText(input, object.imageSetLength);
    input.Seek(end);
    return true;
}

bool CMap::LoadObjects()
{
    if (objectsOffset == 0 || objectCount <= 0) {
        return false;
    }
    // Every record takes at least its fixed part, so the data bounds the count before anything
    // is allocated for it.
    const std::uint64_t remaining = input.Size() - objectsOffset;
    if (std::uint64_t(objectCount) > remaining / wwd::ObjectFixedSize) {
        damage =
            "The map document is damaged: it holds fewer object records than its main plane's object count.";
        return false;
    }
    auto loaded = std::make_unique<MapObject[]>(static_cast<std::size_t>(objectCount));
    released = objectsOffset;
    input.Seek(objectsOffset);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        if (!ReadObject(loaded[static_cast<std::size_t>(i)], input.Tell())) {
            return false;
        }
        ReleaseReadObjects(input.Tell());
    }
    objects = std::move(loaded);
    return true;
}

// Object records are not read again once copied, so their memory goes back while loading goes
// on; the main plane's tile array, which lies before them, stays for TileAt.
void CMap::ReleaseReadObjects(std::uint64_t before)
{
    if (before - released < DocumentStream::ChunkSize) {
        return;
    }
    input.Release(std::max(released, mainTilesEnd), before);
    released = before / DocumentStream::ChunkSize * DocumentStream::ChunkSize;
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
