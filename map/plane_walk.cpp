#include <cstring>
#include <ostream>
#include <string_view>

#include "map/global.h"
#include "map/map_text.h"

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

PlaneRecord ReadPlane(DocumentStream& input, std::uint64_t record)
{
    PlaneRecord plane;
    input.ReadU32At(record + wwd::PlaneFlags, plane.flags);
    input.ReadAt(record + wwd::PlaneName, plane.name, sizeof plane.name);
    input.ReadI32At(record + wwd::PlaneWidth, plane.width);
    input.ReadI32At(record + wwd::PlaneHeight, plane.height);
    input.ReadI32At(record + wwd::PlaneImageSetCount, plane.imageSetCount);
    input.ReadI32At(record + wwd::PlaneObjectCount, plane.objectCount);
    return plane;
}

std::string_view FieldText(const char (&field)[wwd::TextFieldSize])
{
    const void* nul = std::memchr(field, 0, sizeof field);
    return {field,
            nul == nullptr ? sizeof field : static_cast<std::size_t>(static_cast<const char*>(nul) - field)};
}

} // namespace

void CMap::PlaneWalk()
{
    std::ostream& out = *console;
    if (!input.ReadU32At(wwd::PlaneCountOffset, planeCount) ||
        !input.ReadU32At(wwd::PlanesOffsetOffset, planesOffset)) {
        damage = "The map document is damaged: its header ends early.";
        return;
    }
    out << "There is/are " << planeCount << " plane(s) available.\n";

    // All plane records must lie within the data before any of them is believed.
    const std::uint64_t recordsEnd =
        std::uint64_t{planesOffset} + std::uint64_t{wwd::PlaneRecordSize} * planeCount;
    if (recordsEnd > input.Size()) {
        damage = "The map document is damaged: its plane records end early.";
        return;
    }

    std::uint64_t tileBytes = 0;
    std::uint64_t mainTileBytes = 0;
    std::int64_t imageSetTotal = 0;
    bool negativeSize = false;
    bool negativeImageSets = false;
    for (std::uint64_t record = planesOffset; record < recordsEnd; record += wwd::PlaneRecordSize) {
        const PlaneRecord plane = ReadPlane(input, record);
        negativeSize = negativeSize || plane.width < 0 || plane.height < 0;
        negativeImageSets = negativeImageSets || plane.imageSetCount < 0;
        imageSetTotal += plane.imageSetCount;
        if ((plane.flags & wwd::MainPlaneFlag) != 0) {
            objectCount = plane.objectCount;
            out << "Found the main plane. Plane is named: \"" << ConsoleText(MapText(FieldText(plane.name)))
                << "\". Objects count: " << objectCount << "\n";
            mainWidth = plane.width;
            mainHeight = plane.height;
            mainTileBytes = tileBytes;
        }
        if (plane.width > 0 && plane.height > 0) {
            tileBytes += std::uint64_t(plane.width) * std::uint64_t(plane.height) * wwd::TileSize;
        }
    }

    if (objectCount == -1) {
        return;
    }
    if (negativeSize) {
        damage = "The map document is damaged: a plane has a negative width or height.";
        return;
    }
    if (recordsEnd + tileBytes > input.Size()) {
        damage = "The map document is damaged: its tile arrays end early.";
        return;
    }
    mainTilesOffset = static_cast<std::uint32_t>(recordsEnd + mainTileBytes);
    mainTilesEnd =
        recordsEnd + mainTileBytes + std::uint64_t(mainWidth) * std::uint64_t(mainHeight) * wwd::TileSize;
    if (negativeImageSets) {
        damage = "The map document is damaged: a plane has a negative image-set count.";
        return;
    }
    input.Seek(recordsEnd + tileBytes);
    if (!input.SkipTerminators(static_cast<std::uint64_t>(imageSetTotal))) {
        damage = "The map document is damaged: its image-set names end early.";
        return;
    }
    objectsOffset = static_cast<std::uint32_t>(input.Tell());
}
