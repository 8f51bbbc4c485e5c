// theMap, the one map of the console run.

#include "map/the_map.h"

CMap theMap;
