#include "map/map_reading.h"

Outcome ReadMap(CMap& map, const LoadStep& load, const ReadingSteps& steps, ObjectSink& sink)
{
    if (Outcome loaded = load(map); loaded.Stops()) {
        return loaded;
    }
    if (steps.headerTaken) {
        steps.headerTaken(map);
    }
    if (Outcome body = map.ReadBody(); body.Stops()) {
        return body;
    }
    if (steps.bodyRead) {
        steps.bodyRead(map);
    }
    if (Outcome walked = map.PlaneWalk(steps); walked.Stops()) {
        return walked;
    }
    return map.LoadObjects(sink);
}
