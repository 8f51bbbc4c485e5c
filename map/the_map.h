#pragma once

#include "map/cmap.h"

// The one map of the program flow.
extern CMap theMap;
