// The walk over the plane records to the main plane.

#include <algorithm>
#include <string_view>

#include "map/cmap.h"
#include "map/damage.h"

namespace {

// The values of one plane record that the walk uses.
struct PlaneRecord {
    std::uint32_t flags = 0;
    char name[wwd::TextFieldSize] = {};
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t imageSetCount = 0;
    std::int32_t objectCount = 0;
};

// Reads the record at `record`; answers false when it does not lie whole within the data.
bool ReadPlane(DocumentStream& input, std::uint64_t record, PlaneRecord& plane)
{
    return input.ReadU32At(record + wwd::PlaneFlags, plane.flags) &&
           input.ReadAt(record + wwd::PlaneName, plane.name, sizeof plane.name) &&
           input.ReadI32At(record + wwd::PlaneWidth, plane.width) &&
           input.ReadI32At(record + wwd::PlaneHeight, plane.height) &&
           input.ReadI32At(record + wwd::PlaneImageSetCount, plane.imageSetCount) &&
           input.ReadI32At(record + wwd::PlaneObjectCount, plane.objectCount);
}

// The size of a plane's tile array; width and height are not negative.
std::uint64_t TileArrayBytes(std::int32_t width, std::int32_t height)
{
    return std::uint64_t(width) * std::uint64_t(height) * wwd::TileSize;
}

} // namespace

Outcome CMap::PlaneWalk(const ReadingSteps& steps)
{
    if (!input.ReadU32At(wwd::PlaneCountOffset, planeCount) ||
        !input.ReadU32At(wwd::PlanesOffsetOffset, planesOffset)) {
        return Damaged("its header ends early.");
    }
    planesCounted = true;
    if (steps.planesCounted) {
        steps.planesCounted(*this);
    }

    // All plane records must lie within the data before any of them is believed.
    const char* const RecordsEndEarly = "its plane records end early.";
    const std::uint64_t recordsEnd =
        std::uint64_t{planesOffset} + std::uint64_t{wwd::PlaneRecordSize} * planeCount;
    if (!input.Holds(recordsEnd)) {
        return Damaged(RecordsEndEarly);
    }

    // Every size is held at most one past the most data there can be, so no sum of them can wrap.
    const std::uint64_t pastTheData = std::min(input.Most(), std::uint64_t{1} << 62) + 1;
    const auto add = [pastTheData](std::uint64_t sum, std::uint64_t more) {
        return std::min(pastTheData, sum + std::min(pastTheData, more));
    };
    std::uint64_t tileBytes = 0;
    std::uint64_t mainTileBytes = 0;
    std::int64_t imageSetTotal = 0;
    bool negativeSize = false;
    bool negativeImageSets = false;
    for (std::uint64_t record = planesOffset; record < recordsEnd; record += wwd::PlaneRecordSize) {
        PlaneRecord plane;
        if (!ReadPlane(input, record, plane)) {
            return Damaged(RecordsEndEarly);
        }
        negativeSize = negativeSize || plane.width < 0 || plane.height < 0;
        negativeImageSets = negativeImageSets || plane.imageSetCount < 0;
        imageSetTotal += plane.imageSetCount;
        if ((plane.flags & wwd::MainPlaneFlag) != 0) {
            objectCount = plane.objectCount;
            mainName = wwd::FieldText(plane.name);
            mainPlaneFound = objectCount != -1;
            mainWidth = plane.width;
            mainHeight = plane.height;
            if (steps.mainPlaneFound) {
                steps.mainPlaneFound(*this);
            }
            mainTileBytes = tileBytes;
        }
        if (plane.width > 0 && plane.height > 0) {
            tileBytes = add(tileBytes, TileArrayBytes(plane.width, plane.height));
        }
    }

    // A main plane that stores -1 objects counts as none.
    if (objectCount == -1) {
        return Outcome::Stop(StopReason::NoMainPlane,
                             "No Main plane have been found, thus no objects can be retrieved.");
    }
    if (negativeSize) {
        return Damaged("a plane has a negative width or height.");
    }
    const std::uint64_t tilesEnd = add(recordsEnd, tileBytes);
    if (!input.Holds(tilesEnd)) {
        return Damaged("its tile arrays end early.");
    }
    mainTilesOffset = static_cast<std::uint32_t>(recordsEnd + mainTileBytes);
    mainTilesEnd = mainTilesOffset + TileArrayBytes(mainWidth, mainHeight);
    if (negativeImageSets) {
        return Damaged("a plane has a negative image-set count.");
    }
    input.Seek(tilesEnd);
    if (!input.SkipTerminators(static_cast<std::uint64_t>(imageSetTotal))) {
        return Damaged("its image-set names end early.");
    }
    objectsOffset = static_cast<std::uint32_t>(input.Tell());
    return Outcome::GoOn();
}
