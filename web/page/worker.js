// Runs maps through the WebAssembly build and hands the results to the page: one map as a whole
// run, or a level pack as one line of data a map.
//
// The messages between the page and this worker, each told by its `type`:
//   page to worker:
//     { type: 'run', id, file }            run one map whole
//     { type: 'pack', id, maps }           list these maps of pack `id` ({ index, argument, file }, `file`
//                                          null for a map whose run ended the module) after those
//                                          handed over before; the waiting maps of another pack are
//                                          let go
//     { type: 'tile', column, row, asked } the value of a tile of the map shown last
//     { type: 'stats', id }                the stats file of the map run last, run `id`
//   worker to page:
//     { type: 'loaded', facts }            the module is ready; `facts` are what it and the page both
//                                          know: the notes' meanings, the data forms' error codes,
//                                          the thumbnails' side, the layouts of the machinery's
//                                          records and the field of each finding's places
//     { type: 'unavailable', reason }      the module could not be loaded
//     { type: 'tile', asked, value, kind } a tile's value, or null where there is none, and its kind's
//                                          number, or -1 where the map's table could not be read
//     { type: 'console', id, bytes }       the console text of a run of one map, before the rest of it
//     { type: 'run', id, listed, stop, plan, level, megaphoneCount, statsSize, entries, items, picture,
//       machinery, timings }                          the run of one map: `stop` is null for a listed map, else
//                                          { line, errorCode } as the console and the data forms give it;
//                                          `level` holds the queue's first megaphones, of `megaphoneCount`
//     { type: 'stats', id, file }          the stats file of run `id`, a Blob
//     { type: 'pack', id, lines, csvHeader, sections, thumbnailSide }
//                                          a pack's map listed, in `lines` as { index, json, csv, row,
//                                          thumbnail, timings }
//     { type: 'failed', id, index, failure, reason }
//                                          a run that could not be done (for a pack, its map `index`,
//                                          and the maps handed over after it are let go): `failure`
//                                          says what was thrown, `reason` is the data forms' error code
//                                          of why, from the module's facts, or '' when none is known
'use strict';

importScripts('tovrik.js');

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// The number of each text that the module hands out, by its name, as the module tells it (text
// -1 is the list of their names).
let TextNumber = null;
// What the module and the page both know, as the module tells it (its text "facts").
let facts = null;
const ready = createTovrik().then((module) => {
  TextNumber = Object.fromEntries(JSON.parse(heapText(module, -1)).map((name, number) => [name, number]));
  facts = JSON.parse(heapText(module, TextNumber.facts));
  return module;
});

// The file is read into the module's memory a piece at a time, so that it is never held twice:
// the module takes the document over where it lies.
const ReadPiece = 1 << 24;

// Room for `size` bytes in the module's memory; a RangeError when the memory cannot grow that far.
// The module's sizes are 32 bits: a larger size is refused, never wrapped to a small block.
function reserve(module, size) {
  if (!Number.isSafeInteger(size) || size < 0 || size >= 2 ** 32) {
    throw new RangeError('out of memory');
  }
  const at = module._malloc(Math.max(size, 1));
  if (at === 0) {
    throw new RangeError('out of memory');
  }
  return at;
}

// Room for a document of `size` bytes, or 0 for a file over the document limit: the module
// refuses that by its size alone, and nothing is allocated for it.
function reserveDocument(module, size) {
  return size > module._TovrikDocumentLimit() ? 0 : reserve(module, size);
}

function heapBytes(module, which) {
  const at = module._TovrikText(which);
  return module.HEAPU8.subarray(at, at + module._TovrikTextSize(which));
}

function heapText(module, which) {
  return decoder.decode(heapBytes(module, which));
}

// A text copied into the module's memory with its ending zero; freed by the caller.
function heapString(module, text) {
  const bytes = encoder.encode(`${text}\0`);
  const at = reserve(module, bytes.length);
  module.HEAPU8.set(bytes, at);
  return at;
}

// Runs `file` held in the module's memory through `body(document, size)`; answers the
// milliseconds that reading the file took. The module owns the document from the call of `body`
// on; a file over the document limit is handed over as no document (0) and is not read.
function withDocument(module, file, body) {
  const started = performance.now();
  const document = reserveDocument(module, file.size);
  try {
    const reader = new FileReaderSync();
    for (let offset = 0; document !== 0 && offset < file.size; offset += ReadPiece) {
      const piece = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + ReadPiece)));
      // A file that is gone or has changed since it was chosen reads short instead of failing.
      if (piece.length !== Math.min(ReadPiece, file.size - offset)) {
        throw new DOMException('The file can no longer be read in full.', 'NotReadableError');
      }
      module.HEAPU8.set(piece, document + offset);
    }
  } catch (error) {
    module._free(document);
    throw error;
  }
  const readMs = performance.now() - started;
  body(document, file.size);
  return readMs;
}

// Runs the `bytes` of a file that the page has read through `body(document, size)`, as
// withDocument runs a file.
function withBytes(module, bytes, body) {
  const document = reserveDocument(module, bytes.byteLength);
  if (document !== 0) {
    module.HEAPU8.set(new Uint8Array(bytes), document);
  }
  body(document, bytes.byteLength);
}

// Runs `file` as run `id`. Its console text is posted as soon as the module has written it, so
// that the page shows the listing while the rest of the run is taken out of the module; the rest
// is answered.
async function runOne(id, file) {
  const module = await ready;
  const name = heapString(module, file.name);
  let runMs = 0;
  let readMs;
  try {
    readMs = withDocument(module, file, (document, size) => {
      const started = performance.now();
      answered(module._TovrikRun(document, size, name));
      runMs = performance.now() - started;
    });
  } finally {
    module._free(name);
  }
  const consoleBytes = heapBytes(module, TextNumber.console).slice();
  self.postMessage({ type: 'console', id, bytes: consoleBytes }, [consoleBytes.buffer]);
  const started = performance.now();
  const { listed, stop, level, checkCounts, megaphoneCount, plan } = JSON.parse(heapText(module, TextNumber.run));
  // The places of the findings of each severity, as the check counts them, go with the findings.
  level.checkCounts = checkCounts;
  // The listing's entries as the module holds them, section after section.
  let total = 0;
  for (const section of plan.sections) {
    total += section.count;
  }
  const entries = new Uint8Array(total * plan.entry.size);
  let filled = 0;
  for (const section of plan.sections) {
    const bytes = section.count * plan.entry.size;
    entries.set(module.HEAPU8.subarray(section.at, section.at + bytes), filled);
    filled += bytes;
  }
  const machinery = machineryParts(module, plan.machinery);
  const { items, picture } = await planParts(module, plan, total);
  const extractMs = performance.now() - started;
  return {
    listed,
    stop,
    megaphoneCount,
    statsSize: module._TovrikTextSize(TextNumber.stats),
    plan,
    level,
    entries: entries.buffer,
    items,
    picture,
    machinery,
    timings: { readMs, runMs, extractMs },
  };
}

// The level's machinery as the module laid it out (see plan_machinery.h), copied out of its memory:
// its flat arrays of records (the switches, the triggers, the teleporters, the secret teleporters
// and the start points), each as long as the module's facts say a record is; the groups each
// trigger names, and each group's switches and triggers; and the layouts to read the records by.
function machineryParts(module, layout) {
  const { switchCount, triggerCount, groupCount, triggerGroupCount, groupTriggerCount } = layout;
  const copy = (Type, at, length) => (length > 0 ? new Type(module.HEAPU8.buffer, at, length).slice() : new Type(0));
  const parts = {
    layouts: facts.machineryLayout,
    types: layout.types,
    logics: layout.logics,
    teleporterKinds: layout.teleporterKinds,
    triggerGroupStarts: copy(Uint32Array, layout.triggerGroupStartsAt, triggerCount + 1),
    triggerGroups: copy(Uint32Array, layout.triggerGroupsAt, triggerGroupCount),
    groupSwitchStarts: copy(Uint32Array, layout.groupSwitchStartsAt, groupCount + 1),
    groupSwitches: copy(Uint32Array, layout.groupSwitchesAt, switchCount),
    groupTriggerStarts: copy(Uint32Array, layout.groupTriggerStartsAt, groupCount > 0 ? groupCount + 1 : 0),
    groupTriggers: copy(Uint32Array, layout.groupTriggersAt, groupTriggerCount),
  };
  for (const [name, { stride }] of Object.entries(facts.machineryLayout)) {
    const { count, at } = layout.records[name];
    parts[name] = copy(Int32Array, at, count * stride);
  }
  return parts;
}

// Each entry's item among the plan's item names, and the picture of the main plane's tiles as the
// module has drawn it (null when the plane has no tiles).
async function planParts(module, plan, total) {
  const items = new Uint16Array(total);
  items.set(new Uint16Array(module.HEAPU8.buffer, plan.itemsAt, total));
  const { across, down, pixelsAt } = plan.tiles;
  if (across === 0 || down === 0) {
    return { items, picture: null };
  }
  return { items, picture: await heapBitmap(module, pixelsAt, across, down) };
}

// A bitmap of the `width` x `height` RGBA pixels at `at` in the module's memory, made from them
// where they lie: nothing may run in the module until it is made.
function heapBitmap(module, at, width, height) {
  const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, at, width * height * 4);
  return createImageBitmap(new ImageData(pixels, width, height));
}

// A call of the module that it could not do, for the data forms' error code of why.
class ModuleFailure extends Error {
  constructor(code) {
    super(`the module could not do the run (${code})`);
    this.name = 'ModuleFailure';
    this.code = code;
  }
}

// Takes what a call of the module answered: the number of the reason it could not be done, 0
// once it is done.
function answered(reason) {
  if (reason !== 0) {
    throw new ModuleFailure(facts.errorCodes[reason] ?? '');
  }
}

// The data forms' error code of a throw whose cause is known here: a file that could no longer be
// read when its turn came (moved, deleted or changed since it was chosen); memory that could not
// be had (no room to reserve, or the module's memory could not grow); a call that the module could
// not do; else null.
function knownCode(error) {
  if (error?.name === 'NotReadableError' || error?.name === 'NotFoundError') {
    return facts.reasons.cannotRead;
  }
  if (error instanceof RangeError) {
    return facts.reasons.outOfMemory;
  }
  if (error instanceof ModuleFailure) {
    return error.code;
  }
  return null;
}

// The last map's thumbnail as a bitmap, made here so that the page only puts it on its canvas;
// null when the map has none.
async function thumbnailOf(module) {
  const { across, down, pixelsAt } = JSON.parse(heapText(module, TextNumber.thumbnail));
  if (across === 0 || down === 0) {
    return null;
  }
  return heapBitmap(module, pixelsAt, across, down);
}

// A file of the pack is read here up to this size in one piece; a larger one is read into the
// module a piece at a time when its turn comes.
const SmallFile = 1 << 20;
// The files of the maps next in turn that are read while the module lists the one before them.
const ReadAhead = 8;

// What the module is handed of `file`: `{ bytes }` when it holds at most SmallFile of them,
// `{ file }` when it holds more, or `{ error }` when it cannot be read. A file handed over comes
// with its size, so asking for it waits for nothing.
function arrivalOf(file) {
  if (file.size > SmallFile) {
    return Promise.resolve({ file });
  }
  return file.arrayBuffer().then(
    (bytes) => ({ bytes }),
    (error) => ({ error }),
  );
}

// The maps of a pack that the page has handed to this worker, run `id`, in the order they are
// listed: each { index, argument, file }, with `file` null for a map whose run ended the module
// before, and the read of its file once it has begun.
class PackTurns {
  constructor(id) {
    this.id = id;
    this.maps = [];
  }

  add(maps) {
    this.maps.push(...maps);
    this.readAhead();
  }

  // The next map with what arrived of its file (null when it has none), or null when none waits.
  async next() {
    const map = this.maps.shift();
    if (!map) {
      return null;
    }
    this.readAhead(map);
    const arrival = map.file ? await (map.reading ?? arrivalOf(map.file)) : null;
    return { map, arrival };
  }

  // Begins the reads of the files next in turn, the one of `taken` first if it has not begun.
  readAhead(taken = null) {
    for (const map of [...(taken ? [taken] : []), ...this.maps.slice(0, ReadAhead)]) {
      if (map.file && !map.reading) {
        map.reading = arrivalOf(map.file);
      }
    }
  }
}

// The pack's maps handed to this worker, and whether it is listing them.
let turns = null;
let listing = false;

// Takes maps of pack `id` to list after those handed over before; the maps of another pack that
// wait are let go.
function takeTurns(id, maps) {
  if (turns?.id !== id) {
    turns = new PackTurns(id);
  }
  turns.add(maps);
  if (!listing) {
    listing = true;
    listTurns().finally(() => {
      listing = false;
    });
  }
}

// Lists the maps handed over, one after another, posting each map's lines as it is done; a map
// whose run ends the module is posted as the run's failure, and the maps after it are let go.
async function listTurns() {
  const module = await ready;
  const csvHeader = heapBytes(module, TextNumber.csvHeader).slice();
  const sections = JSON.parse(heapText(module, TextNumber.sections));
  for (;;) {
    const packTurns = turns;
    const waited = performance.now();
    const turn = await packTurns.next();
    if (turn === null) {
      return;
    }
    const { id } = packTurns;
    try {
      const [line, buffers] = await listMap(module, turn, waited);
      self.postMessage({ type: 'pack', id, lines: [line], csvHeader, sections, thumbnailSide: facts.thumbnailSide }, buffers);
    } catch (error) {
      packTurns.maps = [];
      self.postMessage({ type: 'failed', id, index: turn.map.index, failure: failureOf(error), reason: await reasonOf(error) });
    }
  }
}

// Gathers the lines of the map named `argument` from what arrived of its file.
function gather(module, { bytes, file, error }, argument) {
  if (error) {
    throw error;
  }
  const body = (document, size) => answered(module._TovrikGather(document, size, argument));
  if (bytes) {
    withBytes(module, bytes, body);
  } else {
    withDocument(module, file, body);
  }
}

// Lists one map of a pack from what arrived of its file, waited for since `waited`: answers its
// line and the buffers it holds. A map without a file (its run ended the module before) gets the
// lines of a map that could not be read.
async function listMap(module, { map, arrival }, waited) {
  const { index, argument } = map;
  const started = performance.now();
  const at = heapString(module, argument);
  try {
    if (arrival === null) {
      answered(module._TovrikGatherFailed(at));
    } else {
      try {
        gather(module, arrival, at);
      } catch (error) {
        // A file that could not be read, or that memory could not hold, gets its lines all the
        // same; anything else ends the pack's run.
        const code = knownCode(error);
        if (code === facts.reasons.cannotRead) {
          answered(module._TovrikGatherUnreadable(at, error.name === 'NotFoundError' ? 1 : 0));
        } else if (code === facts.reasons.outOfMemory) {
          answered(module._TovrikGatherFailed(at));
        } else {
          throw error;
        }
      }
    }
  } finally {
    module._free(at);
  }
  const json = heapBytes(module, TextNumber.json).slice();
  const csv = heapBytes(module, TextNumber.csv).slice();
  const gathered = performance.now();
  const thumbnail = await thumbnailOf(module);
  const row = JSON.parse(heapText(module, TextNumber.row));
  // How long the map waited for its file, took in the module, and took for its thumbnail's
  // bitmap and its row, for the timing script.
  const timings = { wait: started - waited, module: gathered - started, rest: performance.now() - gathered };
  return [{ index, json, csv, row, thumbnail, timings }, [json.buffer, csv.buffer, ...(thumbnail ? [thumbnail] : [])]];
}

// What a throw tells the page: an Error by its name and message; anything else (a C++ exception
// or an abort that left the module as a bare value) as a run that failed.
function failureOf(error) {
  return error instanceof Error || error instanceof DOMException ? `${error.name}: ${error.message}` : 'the run failed';
}

// The data forms' error code of a throw: one whose cause is known here, else the reason the
// module marked for the call it ended on, or none.
async function reasonOf(error) {
  const known = knownCode(error);
  if (known !== null) {
    return known;
  }
  const module = await ready.catch(() => null);
  return module && facts ? (facts.errorCodes[module._TovrikFailure()] ?? '') : '';
}

self.onmessage = async (event) => {
  const { type, id } = event.data;
  if (type === 'stats') {
    // The stats file of the map run last, made only now that the page has shown the run.
    const module = await ready;
    self.postMessage({ type: 'stats', id, file: new Blob([heapBytes(module, TextNumber.stats)], { type: 'text/plain' }) });
    return;
  }
  if (type === 'tile') {
    // The value of one tile of the map shown last, read where the module keeps it.
    const { column, row, asked } = event.data;
    const module = await ready;
    const value = module._TovrikTileAt(column, row);
    const known = !Number.isNaN(value);
    self.postMessage({ type: 'tile', asked, value: known ? value : null, kind: known ? module._TovrikTileKind(value) : -1 });
    return;
  }
  if (type === 'pack') {
    // The pack's maps may come before the module is ready: they wait for their turn.
    takeTurns(id, event.data.maps);
    return;
  }
  try {
    if (type === 'run') {
      const result = await runOne(id, event.data.file);
      const moved = [result.entries, result.items.buffer];
      for (const part of Object.values(result.machinery)) {
        if (ArrayBuffer.isView(part)) {
          moved.push(part.buffer);
        }
      }
      self.postMessage({ type: 'run', id, ...result }, result.picture ? [...moved, result.picture] : moved);
    }
  } catch (error) {
    self.postMessage({ type: 'failed', id, failure: failureOf(error), reason: await reasonOf(error) });
  }
};

// The page is told once whether the module could be loaded at all.
ready.then(
  () => self.postMessage({ type: 'loaded', facts }),
  (error) => self.postMessage({ type: 'unavailable', reason: failureOf(error) }),
);
