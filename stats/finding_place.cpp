// Places as findings name them.

#include "stats/finding_place.h"

std::string Where(std::int64_t column, std::int64_t row)
{
    std::string where = "(";
    where.append(std::to_string(column)).append(",").append(std::to_string(row)).append(")");
    return where;
}

FindingPlace PlaceAt(std::uint32_t column, std::uint32_t row)
{
    FindingPlace place;
    place.column = column;
    place.row = row;
    return place;
}

FindingPlace PlaceAt(std::uint32_t column, std::uint32_t row, std::uint32_t x, std::uint32_t y,
                     std::string_view message)
{
    FindingPlace place = PlaceAt(column, row);
    place.x = x;
    place.y = y;
    place.message.append(message).append("x=").append(std::to_string(x));
    place.message.append(", y=").append(std::to_string(y));
    return place;
}
