#include <algorithm>

#include "map/cmap.h"
#include "map/damage.h"
#include "map/object_sink.h"
#include "map/read_object.h"

namespace {

const char* const RecordsEndEarly = "its object records end early.";

} // namespace

Outcome ReadObject(const DocumentStream& input, std::uint64_t start, ObjectRecord& record,
                   std::uint64_t& next)
{
    const char* fixed = input.View(start, wwd::ObjectFixedSize);
    if (fixed == nullptr) {
        return Damaged(RecordsEndEarly);
    }
    record.fixed = reinterpret_cast<const unsigned char*>(fixed);
    const std::int32_t nameLength = record.NameLength();
    const std::int32_t logicLength = record.LogicLength();
    const std::int32_t imageSetLength = record.ImageSetLength();
    const std::int32_t animationLength = record.AnimationLength();
    if (nameLength < 0 || logicLength < 0 || imageSetLength < 0 || animationLength < 0) {
        return Damaged("an object record has a negative text length.");
    }
    const std::uint64_t logicStart = start + wwd::ObjectFixedSize + std::uint64_t(nameLength);
    const std::uint64_t end = logicStart + std::uint64_t(logicLength) + std::uint64_t(imageSetLength) +
                              std::uint64_t(animationLength);
    if (end > input.Size()) {
        return Damaged(RecordsEndEarly);
    }
    const auto texts = static_cast<std::size_t>(logicLength) + static_cast<std::size_t>(imageSetLength);
    const char* logic = input.View(logicStart, texts);
    if (logic == nullptr) {
        return Damaged(RecordsEndEarly);
    }
    record.logic = std::string_view(logic, static_cast<std::size_t>(logicLength));
    record.imageSet = std::string_view(logic + logicLength, static_cast<std::size_t>(imageSetLength));
    next = end;
    return Outcome::GoOn();
}

Outcome CMap::LoadObjects(ObjectSink& sink)
{
    if (objectsOffset == 0 || objectCount <= 0) {
        return Outcome::Stop(StopReason::NoObjects,
                             "CMap is unable to load the objects. Application is being terminated.");
    }
    // Every record takes at least its fixed part, so the data bounds the count before anything
    // is made for it.
    const std::uint64_t remaining = input.Size() - objectsOffset;
    if (std::uint64_t(objectCount) > remaining / wwd::ObjectFixedSize) {
        return Damaged("it holds fewer object records than its main plane's object count.");
    }
    sink.Begin(static_cast<std::size_t>(objectCount));
    released = objectsOffset;
    std::uint64_t at = objectsOffset;
    ObjectRecord record;
    for (std::int32_t i = 0; i < objectCount; ++i) {
        if (Outcome read = ReadObject(input, at, record, at); read.Stops()) {
            return read;
        }
        sink.Take(record);
        ReleaseReadObjects(at);
    }
    input.Seek(at);
    return Outcome::GoOn();
}

// Object records are not read again once handed over, so their memory goes back while the pass
// goes on; the main plane's tile array, which lies before them, stays for TileAt.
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
