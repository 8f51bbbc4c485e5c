// The page's side of the worker protocol (the messages are listed in worker.js): starts the
// worker, and starts a new one when it ends; asks it for tiles; and hands each message on.
import { workerScript } from './worker_url.js';

export class WorkerLink {
  // `on` takes the worker's messages: `loaded(facts)`, `unavailable(reason)`, `console(message)`,
  // `stats(message)`, `finished(message)` for a run's end or failure, and `died(failure)` for a
  // worker that stopped after its module was loaded.
  constructor(on) {
    this.on = on;
    this.worker = null;
    // Whether the worker's module has been loaded: until then a worker that fails takes the page
    // down.
    this.moduleLoaded = false;
    // What the module and the page both know, once it is loaded.
    this.facts = null;
    // The plan's questions about tiles, waiting for the worker's answers.
    this.tileQuestions = 0;
    this.tileAnswers = new Map();
  }

  post(message, transfers) {
    this.worker.postMessage(message, transfers);
  }

  start() {
    try {
      this.worker = new Worker(workerScript());
    } catch (error) {
      this.worker = null;
      this.on.unavailable(`its worker could not be started (${error.name}: ${error.message}).`);
      return;
    }
    this.worker.onmessage = (event) => this.take(event.data);
    // A worker that dies without a word (the tab ran out of memory) is replaced all the same.
    this.worker.onerror = (event) => {
      event.preventDefault();
      if (!this.moduleLoaded) {
        this.on.unavailable(`its worker stopped before its module was loaded (${event.message || 'no reason given'}).`);
      } else {
        this.on.died(event.message || 'the worker stopped');
      }
    };
  }

  restart() {
    this.worker?.terminate();
    for (const resolve of this.tileAnswers.values()) {
      resolve({ value: null, kind: -1 });
    }
    this.tileAnswers.clear();
    this.start();
  }

  // The value of a tile of the map shown, or null where there is none, and its kind.
  askTile(column, row) {
    this.tileQuestions += 1;
    const asked = this.tileQuestions;
    return new Promise((resolve) => {
      this.tileAnswers.set(asked, resolve);
      this.worker.postMessage({ type: 'tile', column, row, asked });
    });
  }

  take(data) {
    if (data.type === 'tile') {
      this.tileAnswers.get(data.asked)?.({ value: data.value, kind: data.kind });
      this.tileAnswers.delete(data.asked);
    } else if (data.type === 'loaded') {
      this.moduleLoaded = true;
      this.facts = data.facts;
      this.on.loaded(data.facts);
    } else if (data.type === 'console') {
      this.on.console(data);
    } else if (data.type === 'stats') {
      this.on.stats(data);
    } else if (data.type === 'unavailable') {
      this.on.unavailable(`its WebAssembly module could not be loaded (${data.reason}).`);
    } else {
      this.on.finished(data);
    }
  }
}
