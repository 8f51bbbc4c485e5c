// Hands the maps of a level pack to the workers that list them: as many workers as the machine
// has processors (at most MostWorkers), each with a module of its own, started with the first
// pack and kept for the next. The maps are dealt out in blocks of a few, the first block to the
// first worker, the next to the next, and so on round, so that the maps are listed nearly in
// their order; each worker reads its maps' files itself and lets their bytes go once listed, so
// that the page holds none.
import { workerScript } from './worker_url.js';

export const MostWorkers = 8;
// The maps of a block.
const BlockSize = 4;
// The blocks handed to a worker in one message, and the time that handing them over may take at
// once: the first post of a file to a worker, or the first question of its size, waits for the
// browser to tell its size, file after file, and takes several times longer while the browser
// reads files. So the first round of blocks is handed out at once, each worker's first, and then
// the sizes of all the other files are asked for while those few are read, before they are
// handed out.
const BlocksAtOnce = 2;
const HandingMs = 8;

// Calls `then` in a task of its own, after the tasks waiting now: a chain of timeouts would wait
// 4 ms between its links.
const nextTask = new MessageChannel();
const afterNext = [];
nextTask.port1.onmessage = () => afterNext.shift()();
function soon(then) {
  afterNext.push(then);
  nextTask.port2.postMessage(null);
}

// The number of workers on this machine.
export function workerCount() {
  return Math.max(1, Math.min(MostWorkers, navigator.hardwareConcurrency || 1));
}

// One worker of the pack, with the indexes of the maps handed to it and not listed yet, in order.
class PackWorker {
  constructor(on) {
    this.held = [];
    this.loaded = false;
    this.worker = new Worker(workerScript());
    this.worker.onmessage = (event) => on.message(this, event.data);
    // A worker that dies without a word (the tab ran out of memory) is replaced all the same.
    this.worker.onerror = (event) => {
      event.preventDefault();
      on.died(this, event.message || 'the worker stopped');
    };
  }

  post(message) {
    this.worker.postMessage(message);
  }

  end() {
    this.worker.terminate();
  }
}

// The feed of one pack at a time to the workers: `on.lines(result)` takes a worker's message with
// a map's lines, `on.failed(failure, reason)` ends the pack as failed when a map ends the module
// even as a map that could not be read, or when a worker cannot load its module.
export class PackFeed {
  constructor(on) {
    this.on = on;
    this.workers = [];
    this.feeding = null;
  }

  // When the last map of the feed was handed to a worker, on the page's clock, or 0.
  get handedAt() {
    return this.feeding?.handedAt ?? 0;
  }

  // Feeds `maps` as pack `id`: each { argument, file }, in the order listed. A feed begun before
  // is let go.
  start(id, maps) {
    this.stop();
    while (this.workers.length < workerCount()) {
      this.workers.push(this.newWorker());
    }
    this.feeding = { id, maps, block: 0, turn: 0, sized: 0 };
    this.handOut(this.feeding);
  }

  // Hands out the blocks of `feeding` round the workers, a few to each at a time.
  handOut(feeding) {
    const until = performance.now() + HandingMs;
    const blocks = Math.ceil(feeding.maps.length / BlockSize);
    while (this.feeding === feeding && feeding.block < blocks && performance.now() < until) {
      if (feeding.turn >= this.workers.length && feeding.sized < feeding.maps.length) {
        // Asked only for its answer to be kept with the file, for its post.
        void feeding.maps[feeding.sized].file?.size;
        feeding.sized += 1;
        continue;
      }
      const worker = this.workers[feeding.turn % this.workers.length];
      feeding.turn += 1;
      const indexes = [];
      for (let b = 0; b < BlocksAtOnce && feeding.block < blocks; b += 1) {
        const from = feeding.block * BlockSize;
        feeding.block += 1;
        for (let index = from; index < Math.min(from + BlockSize, feeding.maps.length); index += 1) {
          indexes.push(index);
        }
      }
      this.hand(worker, indexes);
    }
    if (this.feeding === feeding && feeding.block < blocks) {
      soon(() => this.handOut(feeding));
    } else {
      // When the last map was handed out, for the timing script.
      feeding.handedAt = performance.now();
    }
  }

  // Hands `worker` the maps at `indexes`, after those it holds.
  hand(worker, indexes) {
    if (indexes.length > 0) {
      worker.held.push(...indexes);
      const maps = indexes.map((index) => {
        const { argument, file, failed } = this.feeding.maps[index];
        return { index, argument, file: failed ? null : file };
      });
      worker.post({ type: 'pack', id: this.feeding.id, maps });
    }
  }

  // Lets the pack go: the maps that the workers hold and have not begun are dropped.
  stop() {
    if (this.feeding === null) {
      return;
    }
    const { id } = this.feeding;
    this.feeding = null;
    for (const worker of this.workers) {
      if (worker.held.length > 0) {
        worker.held = [];
        worker.post({ type: 'pack', id: -id, maps: [] });
      }
    }
  }

  newWorker() {
    return new PackWorker({ message: (worker, data) => this.take(worker, data), died: (worker, failure) => this.died(worker, failure) });
  }

  take(worker, data) {
    if (data.type === 'loaded') {
      worker.loaded = true;
      return;
    }
    if (data.type === 'unavailable') {
      this.unavailable(worker, `its WebAssembly module could not be loaded (${data.reason}).`);
      return;
    }
    if (this.feeding === null || data.id !== this.feeding.id) {
      return;
    }
    if (data.type === 'failed') {
      this.failed(worker, data.index, data.failure, data.reason);
      return;
    }
    for (const line of data.lines) {
      worker.held.splice(worker.held.indexOf(line.index), 1);
    }
    this.on.lines(data);
  }

  died(worker, failure) {
    if (!worker.loaded) {
      this.unavailable(worker, `its worker stopped before its module was loaded (${failure}).`);
    } else if (this.feeding !== null && worker.held.length > 0) {
      this.failed(worker, worker.held[0], failure, '');
    } else {
      this.replace(worker);
    }
  }

  unavailable(worker, reason) {
    worker.end();
    const at = this.workers.indexOf(worker);
    if (at >= 0) {
      this.workers.splice(at, 1);
    }
    if (this.feeding !== null) {
      this.stop();
      this.on.failed(`This page cannot list maps in this browser: ${reason}`, '');
    }
  }

  // The map `index` held by `worker` ended its module's run: a fresh worker takes the maps that
  // it held, and gives that map the lines of a map that could not be read; a map that ends the
  // module even so ends the pack.
  failed(worker, index, failure, reason) {
    const map = this.feeding.maps[index];
    if (map.failed) {
      this.stop();
      this.on.failed(failure, reason);
      return;
    }
    map.failed = true;
    this.hand(this.replace(worker), worker.held);
  }

  // Ends `worker` and puts a fresh one in its place; answers the fresh one.
  replace(worker) {
    worker.end();
    const fresh = this.newWorker();
    const at = this.workers.indexOf(worker);
    if (at >= 0) {
      this.workers[at] = fresh;
    }
    return fresh;
  }
}
