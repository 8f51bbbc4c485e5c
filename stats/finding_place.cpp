// Places as findings name them.

#include "stats/finding_place.h"

std::string Where(std::int64_t column, std::int64_t row)
{
    std::string where = "(";
    where.append(std::to_string(column)).append(",").append(std::to_string(row)).append(")");
    return where;
}

std::string Listed(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (at > 0) {
            // The last gap gets " and ", earlier ones ", ": three words take ", " at index 1 and "
            // and " at index 2, and a single word takes neither.
            text += at + 1 == words.size() ? " and " : ", ";
        }
        text += words[at];
    }
    return text;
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
    // The shorter overload sets the tile; section, target and the other fields keep their
    // defaults.
    FindingPlace place = PlaceAt(column, row);
    place.x = x;
    place.y = y;
    // Nothing is put between the message and "x=", so the message must bring its own blank.
    place.message.append(message).append("x=").append(std::to_string(x));
    place.message.append(", y=").append(std::to_string(y));
    return place;
}
