// IntToString: a 32-bit number as decimal text.

#include "app/int_to_string.h"

std::string IntToString(std::int32_t value)
{
    return std::to_string(value);
}
