#include "map/the_map.h"

CMap theMap;
