// The main plane's object records, handed over where they lie, and its tiles by their place.

#include <algorithm>

#include "map/cmap.h"
#include "map/damage.h"
#include "map/object_sink.h"

namespace {

const char* const RecordsEndEarly = "its object records end early.";

// Takes the record at `start` where it lies into `record` and answers where the next one starts
// in `next`; stops the run when the record does not fit in the data.
Outcome TakeObject(DocumentStream& input, std::uint64_t start, ObjectRecord& record, std::uint64_t& next)
{
    const char* fixed =
        input.Holds(start + wwd::ObjectFixedSize) ? input.View(start, wwd::ObjectFixedSize) : nullptr;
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
    // The texts up to the record's end must all be there, the animation's too. Where the document
    // could not reserve its room, taking more may have moved it, so the record is viewed again.
    const char* whole = input.Holds(end) ? input.View(start, static_cast<std::size_t>(end - start)) : nullptr;
    if (whole == nullptr) {
        return Damaged(RecordsEndEarly);
    }
    record.fixed = reinterpret_cast<const unsigned char*>(whole);
    const char* logic = whole + (logicStart - start);
    record.logic = std::string_view(logic, static_cast<std::size_t>(logicLength));
    record.imageSet = std::string_view(logic + logicLength, static_cast<std::size_t>(imageSetLength));
    next = end;
    return Outcome::GoOn();
}

} // namespace

Outcome CMap::LoadObjects(ObjectSink& sink)
{
    if (objectsOffset == 0 || objectCount <= 0) {
        return Outcome::Stop(StopReason::NoObjects,
                             "CMap is unable to load the objects. Application is being terminated.");
    }
    // Every record takes at least its fixed part, so the most the document can hold bounds what
    // is made for the count; whether the data holds that many is known once all of it has come.
    const std::uint64_t most =
        (std::max<std::uint64_t>(input.Most(), objectsOffset) - objectsOffset) / wwd::ObjectFixedSize;
    const auto tooFew = [this] {
        return std::uint64_t(objectCount) > (input.Size() - objectsOffset) / wwd::ObjectFixedSize;
    };
    sink.Begin(static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(objectCount), most)));
    released = objectsOffset;
    std::uint64_t at = objectsOffset;
    ObjectRecord record;
    for (std::int32_t i = 0; i < objectCount; ++i) {
        if (Outcome taken = TakeObject(input, at, record, at); taken.Stops()) {
            input.Finish();
            return tooFew() ? Damaged("it holds fewer object records than its main plane's object count.")
                            : taken;
        }
        sink.Take(record);
        ReleaseReadObjects(at);
    }
    input.Seek(at);
    return Outcome::GoOn();
}

// Object records are not read again once handed over, so their memory goes back while the pass
// goes on; the header, the plane records and the main plane's tile array, which lie before them,
// stay for TileAt and for what is read of the document after the listing.
void CMap::ReleaseReadObjects(std::uint64_t before)
{
    if (before - released < input.ChunkSize()) {
        return;
    }
    input.Release(std::max({released, mainTilesEnd, std::uint64_t{wwd::HeaderSize}}), before);
    released = before / input.ChunkSize() * input.ChunkSize();
}

std::optional<std::uint32_t> CMap::TileAt(std::int64_t column, std::int64_t row) const
{
    if (mainTilesOffset == 0 || column < 0 || row < 0 || column >= mainWidth || row >= mainHeight) {
        return std::nullopt;
    }
    const std::uint64_t cell = std::uint64_t(column) + std::uint64_t(row) * std::uint64_t(mainWidth);
    const char* bytes = input.View(mainTilesOffset + cell * wwd::TileSize, wwd::TileSize);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return wwd::LittleEndian32(reinterpret_cast<const unsigned char*>(bytes));
}

std::uint32_t CMap::MainTileRows() const
{
    if (mainTilesOffset == 0 || mainWidth <= 0 || mainHeight <= 0 || input.Size() < mainTilesOffset) {
        return 0;
    }
    const std::uint64_t held = (input.Size() - mainTilesOffset) / (std::uint64_t(mainWidth) * wwd::TileSize);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(held, std::uint64_t(mainHeight)));
}
