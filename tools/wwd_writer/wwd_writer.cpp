// The tests' document writer: a described map as a WapWorldDocument, plain or compressed.

#include "wwd_writer/wwd_writer.h"

#include <algorithm>
#include <zlib.h>

namespace wwdwriter {

namespace {

// Serialises a Document into one byte string and, for flags 2 or 3, compresses what follows the
// header. WriteLogical lays out the header, all plane records, all tile arrays, all image-set
// names, the objects and the optional attribute table, in that order. Fixed-size parts are created
// zero-filled and then patched by offset, while variable parts are appended, so a position is
// known only once everything before it is written. Optional counts and offsets replace the
// computed values in the stored fields without changing what is actually written.
void AppendU32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Longer text is cut to the field, and text that fills it leaves no NUL. Shorter text relies on
// the target being zero-filled already, since the rest of the field is not cleared.
void PutText(std::string& bytes, std::size_t offset, const std::string& text, std::size_t field)
{
    std::copy_n(text.begin(), std::min(text.size(), field),
                bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool IsMain(const Plane& plane)
{
    return (plane.flags & 1) != 0;
}

// Bytes that are not set here stay 0. Each plane with the main bit claims the full object count,
// though WriteLogical writes the objects only once.
std::string PlaneRecord(const Plane& plane, std::size_t objectCount)
{
    std::string record(160, '\0');
    PutU32(record, 8, plane.flags);
    PutText(record, 16, plane.name, 64);
    PutU32(record, 96, static_cast<std::uint32_t>(plane.width));
    PutU32(record, 100, static_cast<std::uint32_t>(plane.height));
    PutU32(record, 124,
           static_cast<std::uint32_t>(
               plane.imageSetCount.value_or(static_cast<std::int32_t>(plane.imageSets.size()))));
    const std::int32_t objects = IsMain(plane) ? static_cast<std::int32_t>(objectCount) : 0;
    PutU32(record, 128, static_cast<std::uint32_t>(plane.objectCount.value_or(objects)));
    return record;
}

// A fixed part of 284 bytes is followed by the four strings without terminators, so the lengths at
// offsets 4 to 16 are what separates them. The strings must be appended in the same order as those
// lengths.
void AppendObject(std::string& bytes, const Object& object)
{
    const std::size_t start = bytes.size();
    bytes.resize(start + 284, '\0');
    PutU32(bytes, start, static_cast<std::uint32_t>(object.id));
    PutU32(bytes, start + 4, static_cast<std::uint32_t>(object.name.size()));
    PutU32(bytes, start + 8, static_cast<std::uint32_t>(object.logic.size()));
    PutU32(bytes, start + 12, static_cast<std::uint32_t>(object.imageSet.size()));
    PutU32(bytes, start + 16, static_cast<std::uint32_t>(object.animation.size()));
    PutU32(bytes, start + 20, object.x);
    PutU32(bytes, start + 24, object.y);
    PutU32(bytes, start + 52, static_cast<std::uint32_t>(object.score));
    PutU32(bytes, start + 56, static_cast<std::uint32_t>(object.megaphoneItem));
    PutU32(bytes, start + 60, static_cast<std::uint32_t>(object.heldItem));
    PutU32(bytes, start + 64, static_cast<std::uint32_t>(object.damage));
    PutU32(bytes, start + 68, static_cast<std::uint32_t>(object.coveredTile));
    PutU32(bytes, start + 72, static_cast<std::uint32_t>(object.health));
    for (std::size_t i = 0; i < object.laterRectangles.size(); ++i) {
        // These follow straight after the nearby tiles: 76 + 12 * 4 = 124.
        PutU32(bytes, start + 124 + 4 * i, static_cast<std::uint32_t>(object.laterRectangles[i]));
    }
    for (std::size_t i = 0; i < object.nearbyTiles.size(); ++i) {
        PutU32(bytes, start + 76 + 4 * i, static_cast<std::uint32_t>(object.nearbyTiles[i]));
    }
    PutU32(bytes, start + 220, static_cast<std::uint32_t>(object.targetTileX));
    PutU32(bytes, start + 224, static_cast<std::uint32_t>(object.targetTileY));
    bytes += object.name;
    bytes += object.logic;
    bytes += object.imageSet;
    bytes += object.animation;
}

void AppendTileAttributes(std::string& bytes, const TileAttributeTable& table)
{
    std::string header(32, '\0');
    PutU32(header, 8, table.count.value_or(static_cast<std::uint32_t>(table.records.size())));
    bytes += header;
    for (const TileAttribute& record : table.records) {
        AppendU32(bytes, record.tag);
        AppendU32(bytes, 0);
        AppendU32(bytes, record.width);
        AppendU32(bytes, record.height);
        // The tag decides the record's length after the common 16 bytes: 24 more for a rectangle,
        // 4 for a uniform one, and for a pixel map exactly the bytes given, which are not checked
        // against width * height.
        if (record.tag == 2) {
            AppendU32(bytes, record.attribute);
            AppendU32(bytes, record.inside);
            for (const std::uint32_t side : record.rectangle) {
                AppendU32(bytes, side);
            }
        } else if (record.tag == 3) {
            bytes.append(record.pixels.begin(), record.pixels.end());
        } else {
            AppendU32(bytes, record.attribute);
        }
    }
}

} // namespace

// A record's position is its tile index, so {0, 1} gives tile 1 the attribute 1. The records keep
// the default tag 1 and size of 32 by 32.
TileAttributeTable UniformTable(const std::vector<std::uint32_t>& attributes)
{
    TileAttributeTable table;
    for (const std::uint32_t attribute : attributes) {
        TileAttribute record;
        record.attribute = attribute;
        table.records.push_back(record);
    }
    return table;
}

// An object at pixel (112, 400) is in column 3, row 12, giving 256 * 3 + 12 = 780. Results are
// distinct as long as rows stay below 256. The caller has to store the result in the object's id.
std::int32_t CowId(const Object& object)
{
    return static_cast<std::int32_t>(256 * (object.x >> 5) + (object.y >> 5));
}

// Overwrites four existing bytes, lowest first, so 1524 becomes F4 05 00 00. The string must
// already reach offset + 4.
void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::string WriteLogical(const Document& document, Layout* layout)
{
    std::string bytes(HeaderSize, '\0');
    PutU32(bytes, 0, static_cast<std::uint32_t>(HeaderSize));
    // The flags are only recorded here; the body stays plain, and Write does the compressing.
    bytes[8] = static_cast<char>(document.flags);
    PutText(bytes, 80, document.author, 64);
    PutU32(bytes, 732, document.planeCount.value_or(static_cast<std::uint32_t>(document.planes.size())));
    PutU32(bytes, 736, document.planesOffset.value_or(static_cast<std::uint32_t>(HeaderSize)));

    for (const Plane& plane : document.planes) {
        bytes += PlaneRecord(plane, document.objects.size());
    }
    Layout where;
    where.tileArrays = bytes.size();
    for (const Plane& plane : document.planes) {
        // The plane's size, not its tile list, sets the cell count: surplus tiles are dropped and
        // missing ones become 0. A zero or negative side gives no cells, which also keeps a
        // negative value from turning into a huge unsigned one.
        const std::size_t cells =
            plane.width > 0 && plane.height > 0 ? std::size_t(plane.width) * std::size_t(plane.height) : 0;
        bytes.reserve(bytes.size() + cells * 4);
        for (std::size_t i = 0; i < cells; ++i) {
            AppendU32(bytes, i < plane.tiles.size() ? static_cast<std::uint32_t>(plane.tiles[i]) : 0);
        }
    }
    where.imageSetNames = bytes.size();
    for (const Plane& plane : document.planes) {
        for (const std::string& name : plane.imageSets) {
            bytes += name;
            bytes += '\0';
        }
    }
    where.objects = bytes.size();
    for (const Object& object : document.objects) {
        where.objectRecords.push_back(bytes.size());
        AppendObject(bytes, object);
    }
    if (document.tileAttributes) {
        where.tileAttributes = bytes.size();
        // Taken before the table is appended, while the size of the string is still the table's
        // start. Without a table the field stays 0.
        PutU32(bytes, 740,
               document.tileAttributes->offset.value_or(static_cast<std::uint32_t>(bytes.size())));
        AppendTileAttributes(bytes, *document.tileAttributes);
    }
    // This has to come after the last append. The stored length is that of the plain body, also
    // when Write compresses it later.
    if (document.storeBodySize) {
        PutU32(bytes, 744, static_cast<std::uint32_t>(bytes.size() - HeaderSize));
    }
    if (layout != nullptr) {
        *layout = std::move(where);
    }
    return bytes;
}

std::string CompressBody(const std::string& logical, int level)
{
    // Input shorter than a header is copied whole, and the body is then empty.
    const std::size_t headerBytes = std::min(logical.size(), HeaderSize);
    const auto* body = reinterpret_cast<const Bytef*>(logical.data() + headerBytes);
    const uLong bodySize = static_cast<uLong>(logical.size() - headerBytes);
    std::string out(logical, 0, headerBytes);
    // compressBound gives the worst-case size; compress2 takes it as the buffer's capacity and
    // replaces it with the bytes used, to which the buffer is then cut.
    uLongf packedSize = compressBound(bodySize);
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, body, bodySize, level);
    packed.resize(packedSize);
    return out + packed;
}

std::string CompressBodyFlushed(const std::string& logical, std::size_t flushEvery, int emptyBlocks)
{
    const std::size_t headerBytes = std::min(logical.size(), HeaderSize);
    std::string out(logical, 0, headerBytes);
    std::string body = logical.substr(headerBytes);
    z_stream zs{};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    std::string buffer(1 << 16, '\0');
    // A step of 0 would never advance through the body.
    const std::size_t step = std::max<std::size_t>(flushEvery, 1);
    for (std::size_t at = 0;; at += step) {
        // With 10 bytes and a step of 4, the pieces are 4, 4 and 2; the first two end in a sync
        // flush and the third finishes the stream. An empty body finishes at once.
        const bool last = at + step >= body.size();
        zs.next_in = reinterpret_cast<Bytef*>(body.data() + std::min(at, body.size()));
        zs.avail_in = static_cast<uInt>(last ? body.size() - std::min(at, body.size()) : step);
        // A full output buffer may mean that more is pending, so deflate is called again until it
        // leaves room.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
            zs.avail_out = static_cast<uInt>(buffer.size());
            deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
            out.append(buffer, 0, buffer.size() - zs.avail_out);
        } while (zs.avail_out == 0);
        if (last) {
            break;
        }
        // After a sync flush the stream stands on a byte boundary, where an empty stored block is
        // these five bytes.
        for (int i = 0; i < emptyBlocks; ++i) {
            // The blocks bypass deflate, yet the stream stays valid: they are not marked final and
            // decode to nothing, so neither back-references nor the checksum change.
            out.append(EmptyStoredBlock);
        }
    }
    deflateEnd(&zs);
    return out;
}

std::string Write(const Document& document, int level)
{
    std::string logical = WriteLogical(document);
    // Any other flags value gives the plain document, and level is then ignored.
    if (document.flags == 2 || document.flags == 3) {
        return CompressBody(logical, level);
    }
    return logical;
}

} // namespace wwdwriter
