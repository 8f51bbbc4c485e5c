// Runs maps through the WebAssembly build and hands the results to the page: one map as a whole
// run, or a level pack as one line of data a map.
'use strict';

importScripts('tovrik.js');

const ready = createTovrik();
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// The texts that the module hands out, by the number it knows them by.
const Text = { console: 0, stats: 1, plan: 2, json: 3, csv: 4, csvHeader: 5, sections: 6 };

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

// The small files of a pack are read this many maps ahead, while the maps before them are listed.
const ReadAhead = 8;
const SmallFile = 1 << 20;

// The bytes of a small file, on their way; null for a larger one (or one that cannot be read
// now), which is read a piece at a time when its turn comes.
function readEarly(file) {
  return file.size <= SmallFile ? file.arrayBuffer().catch(() => null) : Promise.resolve(null);
}

// Runs `file` held in the module's memory through `body(document, size)`, with its bytes from
// `early` if they were read before; answers the milliseconds that reading the file took. The
// module owns the document from the call of `body` on; a file over the document limit is handed
// over as no document (0) and is not read.
async function withDocument(module, file, body, early = Promise.resolve(null)) {
  const started = performance.now();
  const document = reserveDocument(module, file.size);
  try {
    const bytes = await early;
    const whole = document === 0 || (bytes !== null && bytes.byteLength === file.size);
    if (document !== 0 && whole) {
      module.HEAPU8.set(new Uint8Array(bytes), document);
    }
    const reader = new FileReaderSync();
    for (let offset = whole ? file.size : 0; offset < file.size; offset += ReadPiece) {
      const piece = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + ReadPiece)));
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

async function runOne(file) {
  const module = await ready;
  const name = heapString(module, file.name);
  let runMs = 0;
  let readMs = 0;
  try {
    readMs = await withDocument(module, file, (document, size) => {
      const started = performance.now();
      module._TovrikRun(document, size, name);
      runMs = performance.now() - started;
    });
  } finally {
    module._free(name);
  }
  const started = performance.now();
  const plan = JSON.parse(heapText(module, Text.plan));
  // The console text as its bytes, handed over whole: a long text is decoded faster than copied.
  const consoleBytes = heapBytes(module, Text.console).slice();
  const stats = heapBytes(module, Text.stats).slice();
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
  const extractMs = performance.now() - started;
  return { consoleBytes, stats, plan, entries: entries.buffer, timings: { readMs, runMs, extractMs } };
}

// Lists the maps of a pack from `start` on, posting each map's lines as it is done. A map marked
// `failed` (its run ended the module before) gets the lines of a map that could not be read.
async function runPack(id, maps, start) {
  const module = await ready;
  const csvHeader = heapBytes(module, Text.csvHeader).slice();
  const sections = JSON.parse(heapText(module, Text.sections));
  const early = new Map();
  for (let index = start; index < maps.length; index += 1) {
    for (let next = index; next < Math.min(maps.length, index + ReadAhead); next += 1) {
      if (!early.has(next) && !maps[next].failed) {
        early.set(next, readEarly(maps[next].file));
      }
    }
    const bytes = early.get(index);
    early.delete(index);
    const { file, argument, failed } = maps[index];
    const at = heapString(module, argument);
    try {
      if (failed) {
        module._TovrikGatherFailed(at);
      } else {
        try {
          await withDocument(module, file, (document, size) => module._TovrikGather(document, size, at), bytes);
        } catch (error) {
          if (!(error instanceof RangeError)) {
            throw error;
          }
          module._TovrikGatherFailed(at);
        }
      }
    } finally {
      module._free(at);
    }
    const json = heapBytes(module, Text.json).slice();
    const csv = heapBytes(module, Text.csv).slice();
    self.postMessage({ id, index, json, csv, csvHeader, sections }, [json.buffer, csv.buffer]);
  }
}

// What a throw tells the page: an Error by its name and message; anything else (a C++ exception
// or an abort that left the module as a bare value) as a run that failed.
function failureOf(error) {
  return error instanceof Error ? `${error.name}: ${error.message}` : 'the run failed';
}

self.onmessage = async (event) => {
  const { id, file, maps, start } = event.data;
  try {
    if (maps) {
      await runPack(id, maps, start);
    } else {
      const result = await runOne(file);
      self.postMessage({ id, ...result }, [result.entries, result.consoleBytes.buffer, result.stats.buffer]);
    }
  } catch (error) {
    self.postMessage({ id, failure: failureOf(error) });
  }
};
