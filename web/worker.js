// Runs one map at a time through the WebAssembly build and hands the results to the page.
'use strict';

importScripts('tovrik.js');

const ready = createTovrik();
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// Copies `bytes` into the module's memory; answers 0 when the memory cannot grow that far.
function place(module, bytes) {
  const at = module._malloc(Math.max(bytes.length, 1));
  if (at !== 0) {
    module.HEAPU8.set(bytes, at);
  }
  return at;
}

async function run(file) {
  const module = await ready;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const name = encoder.encode(file.name + '\0');
  const document = place(module, bytes);
  const path = place(module, name);
  if (document === 0 || path === 0) {
    throw new RangeError('out of memory');
  }
  try {
    module._TovrikRun(document, bytes.length, path);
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
  return { consoleText, stats, plan, entries };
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
