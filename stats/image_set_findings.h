#pragma once

#include "stats/finding_place.h"

class CMap;

// Holds every drawn plane's tiles to the image sets that the plane has: a tile value names one of
// them by its high 16 bits (the values that draw nothing or fill with the plane's colour aside).
// The plane records and tile arrays must still be in the map's document, as they are before its
// objects are read.
void FindImageSetFaults(const CMap& map, FindingPlaces& places);
