#include "stats/object_roles.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

#include "map/global.h"
#include "stats/entry_line.h"
#include "stats/item_catalogue.h"

namespace {

constexpr std::string_view MegaphoneImageSet = "GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ";

ObjectRole RoleOf(const MapObject& object)
{
    ObjectRole role;
    const bool icon = HasLogic(object, logic::InGameIcon);
    const bool hidden = HasLogic(object, logic::CoveredPowerup) || HasLogic(object, logic::GiantRock);
    const bool megaphone =
        (icon && HasImageSet(object, MegaphoneImageSet)) || (hidden && object.heldItem == MegaphoneCode);
    if (hidden && megaphone) {
        role.kind = ObjectRole::Kind::HiddenMegaphone;
        role.code = object.megaphoneItem;
    } else if (hidden) {
        role.kind = ObjectRole::Kind::Hidden;
        role.code = object.heldItem;
    } else if (megaphone) {
        role.kind = ObjectRole::Kind::Megaphone;
        role.code = object.megaphoneItem;
    } else if (icon) {
        role.kind = ObjectRole::Kind::Icon;
        role.imageSetHash = std::hash<std::string_view>{}(
            std::string_view(object.imageSet.get(), static_cast<std::size_t>(object.imageSetLength)));
    }
    return role;
}

} // namespace

LargeArray<ObjectRole> ObjectRoles()
{
    const auto count = static_cast<std::size_t>(theMap.objects ? std::max(theMap.objectCount, 0) : 0);
    auto roles = MakeLargeArrayForOverwrite<ObjectRole>(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::construct_at(&roles[i], RoleOf(theMap.objects[i]));
    }
    return roles;
}
