#pragma once

#include <functional>

class CMap;

// What a run shows between the steps of reading a map; a step left empty shows nothing. Each is
// given the map as far as it has been read.
struct ReadingSteps {
    // The header is recognised; the body is not read yet.
    std::function<void(const CMap&)> headerTaken;
    // The whole body is read, and found whole; nothing of it is walked yet.
    std::function<void(const CMap&)> bodyRead;
    // The plane count is read (planeCount); the plane records are not walked yet.
    std::function<void(const CMap&)> planesCounted;
    // A plane marked as the main plane is found (mainName and objectCount are its); a later one
    // that is marked too takes its place.
    std::function<void(const CMap&)> mainPlaneFound;
};
