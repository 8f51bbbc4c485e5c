#pragma once

#include <cstddef>

#include "map/object_record.h"

// What the reading of the main plane's objects hands each record to, in the document's order.
class ObjectSink {
public:
    virtual ~ObjectSink() = default;
    // Before the first record: how many there are at most.
    virtual void Begin(std::size_t count) = 0;
    // One record, which lies in the document only until the call returns.
    virtual void Take(const ObjectRecord& record) = 0;
};
