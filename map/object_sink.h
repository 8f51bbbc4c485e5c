#pragma once

#include "map/object_record.h"

// What the reading of the main plane's objects hands each record to, in the document's order.
class ObjectSink {
public:
    virtual ~ObjectSink() = default;
    // One record, which lies in the document only until the call returns.
    virtual void Take(const ObjectRecord& record) = 0;
};
