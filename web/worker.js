// Runs one map at a time through the WebAssembly build and hands the results to the page.
'use strict';

importScripts('tovrik.js');

const ready = createTovrik();
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// The file is read into the module's memory a piece at a time, so that it is never held twice.
const ReadPiece = 1 << 24;

// Room for `size` bytes in the module's memory; a RangeError when the memory cannot grow that far.
function reserve(module, size) {
  const at = module._malloc(Math.max(size, 1));
  if (at === 0) {
    throw new RangeError('out of memory');
  }
  return at;
}

async function run(file) {
  const module = await ready;
  const name = encoder.encode(file.name + '\0');
  const path = reserve(module, name.length);
  module.HEAPU8.set(name, path);
  let document = 0;
  let runMs = 0;
  try {
    document = reserve(module, file.size);
    for (let offset = 0; offset < file.size; offset += ReadPiece) {
      const piece = new Uint8Array(await file.slice(offset, offset + ReadPiece).arrayBuffer());
      module.HEAPU8.set(piece, document + offset);
    }
    const started = performance.now();
    module._TovrikRun(document, file.size, path);
    runMs = performance.now() - started;
  } finally {
    module._free(document);
    module._free(path);
  }
  const heap = module.HEAPU8;
  const view = (at, size) => heap.subarray(at, at + size);
  const consoleText = decoder.decode(view(module._TovrikConsole(), module._TovrikConsoleSize()));
  const stats = view(module._TovrikStats(), module._TovrikStatsSize()).slice();
  const plan = JSON.parse(decoder.decode(view(module._TovrikPlan(), module._TovrikPlanSize())));
  const entryCount = module._TovrikEntryCount();
  const entries = new Uint32Array(module.HEAPU32.buffer, module._TovrikEntries(), entryCount * 7).slice();
  return { consoleText, stats, plan, entries, runMs };
}

self.onmessage = async (event) => {
  const { id, file } = event.data;
  try {
    const result = await run(file);
    self.postMessage({ id, ...result }, [result.stats.buffer, result.entries.buffer]);
  } catch (error) {
    self.postMessage({ id, failure: error instanceof Error ? `${error.name}: ${error.message}` : String(error) });
  }
};
