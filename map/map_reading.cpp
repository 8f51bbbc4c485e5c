#include "map/map_reading.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The steps that the walk shows, held until the body is known whole, so that a body that stops
// shows nothing of the walk, as if the whole body had been read before it.
class HeldSteps {
public:
    explicit HeldSteps(const ReadingSteps& shown) : shown(shown)
    {
        held.planesCounted = [this](const CMap&) { planesCounted = true; };
        held.mainPlaneFound = [this](const CMap& map) {
            mainPlanes.push_back(
                {map.mainName, map.objectCount, map.mainWidth, map.mainHeight, map.mainPlaneFound});
        };
    }

    const ReadingSteps& Steps() const { return held; }

    // Shows what the walk found, in the order it found it, with the map as it was at each step.
    void Show(CMap& map) const
    {
        if (planesCounted && shown.planesCounted) {
            shown.planesCounted(map);
        }
        if (!shown.mainPlaneFound || mainPlanes.empty()) {
            return;
        }
        const MainPlane last = {map.mainName, map.objectCount, map.mainWidth, map.mainHeight,
                                map.mainPlaneFound};
        for (const MainPlane& plane : mainPlanes) {
            plane.Into(map);
            shown.mainPlaneFound(map);
        }
        last.Into(map);
    }

private:
    // What the map tells of a main plane when it is found.
    struct MainPlane {
        std::string name;
        std::int32_t objectCount;
        std::int32_t width;
        std::int32_t height;
        bool found;
        void Into(CMap& map) const
        {
            map.mainName = name;
            map.objectCount = objectCount;
            map.mainWidth = width;
            map.mainHeight = height;
            map.mainPlaneFound = found;
        }
    };

    const ReadingSteps& shown;
    ReadingSteps held;
    bool planesCounted = false;
    std::vector<MainPlane> mainPlanes;
};

// The map as it is before its walk, for a body that turns out not to be whole.
void ForgetWalk(CMap& map)
{
    map.planesCounted = false;
    map.mainPlaneFound = false;
    map.planeCount = 0;
    map.planesOffset = 0;
    map.objectCount = -1;
    map.objectsOffset = 0;
    map.mainTilesOffset = 0;
    map.mainWidth = 0;
    map.mainHeight = 0;
    map.mainName.clear();
}

} // namespace

Outcome ReadMap(CMap& map, const LoadStep& load, const ReadingSteps& steps, ObjectSink& sink)
{
    if (Outcome loaded = load(map); loaded.Stops()) {
        return loaded;
    }
    if (steps.headerTaken) {
        steps.headerTaken(map);
    }
    if (Outcome body = map.OpenBody(); body.Stops()) {
        return body;
    }
    // The walk and the objects take the body a chunk at a time as they go; the rest of it is
    // taken after them, and only a body found whole lets the run go on to what they found.
    const HeldSteps held(steps);
    Outcome walked = map.PlaneWalk(held.Steps());
    if (!walked.Stops()) {
        walked = map.LoadObjects(sink);
    }
    if (Outcome body = map.FinishBody(); body.Stops()) {
        ForgetWalk(map);
        return body;
    }
    if (steps.bodyRead) {
        steps.bodyRead(map);
    }
    held.Show(map);
    return walked;
}
