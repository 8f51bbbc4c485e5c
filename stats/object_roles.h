#pragma once

#include <cstddef>
#include <cstdint>

#include "map/large_array.h"

// How one object of the main plane can stand for an item, worked out once for every category:
// as an icon by its image set, or through the item code that a covering object or a megaphone
// names.
struct ObjectRole {
    enum class Kind : std::uint8_t { None, Icon, Hidden, Megaphone, HiddenMegaphone };
    Kind kind = Kind::None;
    std::int32_t code = 0;
    std::size_t imageSetHash = 0;
};

// The roles of theMap's objects, in object order.
LargeArray<ObjectRole> ObjectRoles();
