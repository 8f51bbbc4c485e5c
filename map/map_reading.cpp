#include "map/map_reading.h"

#include <new>

#include "map/damage.h"

Outcome ReadMap(CMap& map, const std::function<Outcome()>& load, const ReadingSteps& steps)
{
    try {
        if (Outcome loaded = load(); loaded.Stops()) {
            return loaded;
        }
        if (steps.headerTaken) {
            steps.headerTaken();
        }
        if (Outcome body = map.ReadBody(); body.Stops()) {
            return body;
        }
        if (steps.bodyRead) {
            steps.bodyRead();
        }
        if (Outcome walked = map.PlaneWalk(); walked.Stops()) {
            return walked;
        }
        return map.LoadObjects();
    } catch (const std::bad_alloc&) {
        return Outcome::Stop(StopReason::OutOfMemory, OutOfMemoryLine);
    }
}
