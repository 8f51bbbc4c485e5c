#pragma once

#include <cstdint>

#include "map/document_stream.h"
#include "map/object_record.h"
#include "map/outcome.h"

// Takes the record at `start` where it lies into `record` and answers where the next one starts
// in `next`; stops the run when the record does not fit in the data.
Outcome ReadObject(DocumentStream& input, std::uint64_t start, ObjectRecord& record, std::uint64_t& next);
