#pragma once
// What the module keeps between the page's calls: the last whole run, the last pack map's lines,
// and the reason the call in progress could not be done.

#include <memory>
#include <string>

#include "map/cmap.h"
#include "map/outcome.h"
#include "stats/listing.h"
#include "web/module/plan_json.h"
#include "web/module/text_sink.h"
#include "web/module/thumbnail.h"

// What the last whole run handed back, kept until the next run; the page reads the listing's
// entries, the tile picture and the tiles themselves where they are.
struct PageRun {
    TextSink console;
    TextSink stats;
    Listing listing;
    CMap map;
    PlanData plan;
    // The run's data as the page takes it, in one JSON object.
    std::string json;
};

// The lines of the last map of a pack, its thumbnail and its row.
struct PackLines {
    std::string json;
    std::string csv;
    Thumbnail thumbnail;
    // The thumbnail as the page takes it, in one JSON object.
    std::string thumbnailJson;
    // What the pack's table shows of the map, in one JSON object.
    std::string rowJson;
};

// The texts that stay the same for the life of the module, made once when it opens.
struct FixedTexts {
    // The names of the texts, as a JSON array, by their numbers.
    std::string textList;
    std::string csvHeader;
    // The sections' names, as a JSON array.
    std::string sectionNames;
    // What the module and the page both know, as one JSON object (see FactsJson).
    std::string facts;
};

// Everything the module keeps for the page between its calls; each of the page's calls is handed
// it.
struct Session {
    FixedTexts fixed;
    std::unique_ptr<PageRun> run;
    PackLines lines;
    // Why the call in progress could not be done; None once it is done. Memory that runs out marks
    // it before std::bad_alloc is thrown, so that a module that ends on its way out of such a call
    // leaves the reason behind all the same.
    StopReason failure = StopReason::None;
};
