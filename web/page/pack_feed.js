// Hands the maps of a level pack to the workers that list them: as many workers as the machine
// has processors (at most MostWorkers), each with a module of its own, started with the first
// pack and kept for the next. Each worker is handed its first map at once, so that the first rows
// come soon; then the other files' sizes are asked for, a slice at a time, while only those few
// are read; then the maps are dealt round the workers, up to Held each, and a worker is handed the
// next map in order each time it lists one, so that the maps are listed nearly in their order and
// no worker waits while another has many to go.
// Each worker reads its maps' files itself and lets their bytes go once listed, so that the page
// holds none.
import { workerScript } from './worker_url.js';

export const MostWorkers = 8;
// The maps that a worker holds at most: the one it lists and those whose files it reads ahead.
const Held = 32;
// Handing a file to a worker makes the browser tell its size first, file after file, and that
// takes several times longer while the browser reads files; once asked, a file is handed over at
// once. So the sizes are asked for while little is read, in slices of at most this long.
const SizingMs = 30;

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

  // When the sizes of the feed's files were known and when its last map was handed to a worker,
  // on the page's clock, or 0.
  get sizedAt() {
    return this.feeding?.sizedAt ?? 0;
  }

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
    // The next map to hand out, and the first whose file's size is not asked for yet.
    const feeding = { id, maps, next: 0, sized: 0 };
    this.feeding = feeding;
    for (const worker of this.workers) {
      this.hand(worker, this.nextMaps(1));
    }
    feeding.sized = feeding.next;
    this.askSizes(feeding);
  }

  // Asks for the sizes of the files of `feeding` not handed out yet, a slice at a time; then hands
  // each worker its share.
  askSizes(feeding) {
    const until = performance.now() + SizingMs;
    while (this.feeding === feeding && feeding.sized < feeding.maps.length && performance.now() < until) {
      // Asked only for its answer to be kept with the file, for its post.
      void feeding.maps[feeding.sized].file?.size;
      feeding.sized += 1;
    }
    if (this.feeding !== feeding) {
      return;
    }
    if (feeding.sized < feeding.maps.length) {
      soon(() => this.askSizes(feeding));
      return;
    }
    // When the sizes were known, for the timing script.
    feeding.sizedAt = performance.now();
    // The maps are dealt round the workers one at a time, each up to Held, so that they are listed
    // in order.
    const shares = this.workers.map(() => []);
    for (let round = 0; round < Held; round += 1) {
      this.workers.forEach((worker, at) => {
        if (worker.held.length + shares[at].length < Held) {
          shares[at].push(...this.nextMaps(1));
        }
      });
    }
    this.workers.forEach((worker, at) => this.hand(worker, shares[at]));
  }

  // The indexes of the next `count` maps to hand out, at most.
  nextMaps(count) {
    const { feeding } = this;
    const indexes = [];
    while (indexes.length < count && feeding.next < feeding.maps.length) {
      indexes.push(feeding.next);
      feeding.next += 1;
    }
    if (feeding.next === feeding.maps.length) {
      feeding.handedAt ??= performance.now();
    }
    return indexes;
  }

  // Hands `worker` the maps next in order, up to Held, once the sizes are known.
  topUp(worker) {
    const { feeding } = this;
    if (feeding !== null && feeding.sized === feeding.maps.length) {
      this.hand(worker, this.nextMaps(Held - worker.held.length));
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
    this.topUp(worker);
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
