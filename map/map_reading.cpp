#include "map/map_reading.h"

#include "map/read_ahead.h"

namespace {

// The reading of the planes and objects, which can follow the body as it is read.
Outcome ReadPlanesAndObjects(CMap& map, const ReadingSteps& steps, ObjectSink& sink)
{
    if (Outcome walked = map.PlaneWalk(steps); walked.Stops()) {
        return walked;
    }
    return map.LoadObjects(sink);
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
    if (map.sizes.readAhead) {
        const ReadAhead ahead =
            ReadBodyAhead(map, [&map, &sink] { return ReadPlanesAndObjects(map, {}, sink); });
        if (ahead.ran) {
            if (ahead.body.Stops()) {
                // The walk behind a body that cannot be read was never there.
                map.ForgetWalk();
                return ahead.body;
            }
            // What the walk finds is shown only once the body is known to be whole, by a second
            // walk of the whole document, which finds what the first found.
            if (steps.bodyRead) {
                steps.bodyRead(map);
            }
            if (Outcome walked = map.PlaneWalk(steps); walked.Stops()) {
                return walked;
            }
            return ahead.behind;
        }
    }
    if (Outcome body = map.ReadBody(); body.Stops()) {
        return body;
    }
    if (steps.bodyRead) {
        steps.bodyRead(map);
    }
    return ReadPlanesAndObjects(map, steps, sink);
}
