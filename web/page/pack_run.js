// A level pack's run: its maps listed by the pack's workers in order of name, their rows shown in
// that order as they come, a batch a frame, with the totals and the progress; the status tells
// once all are shown how many were listed and how many could not be.
import { compareNames } from './pack.js';
import { PackFeed } from './pack_feed.js';

const numbers = new Intl.NumberFormat();

// The status line of a pack of `mapCount` maps, `failed` of which could not be listed, in the
// user's own way of writing numbers.
export function packSummary(mapCount, failed) {
  const listed = mapCount - failed;
  const maps = `${numbers.format(listed)} ${listed === 1 ? 'map' : 'maps'} listed`;
  return `${maps}${failed ? `; ${numbers.format(failed)} could not be` : ''}. Choose a row to see its map.`;
}

export class PackRun {
  // `pack`: the table; `status`: the PageStatus; `fail(failure, reason)` ends the page's run as
  // failed.
  constructor({ pack, status }, fail) {
    this.pack = pack;
    this.status = status;
    this.fail = fail;
    this.feed = new PackFeed({
      lines: (result) => this.progress(result),
      failed: (failure, reason) => {
        this.stop();
        this.fail(failure, reason);
      },
    });
    // The pack being listed or shown: its maps in order of name, each map's lines until its row
    // is made, and the first map whose lines have not been handed to the table.
    this.run = null;
  }

  // Whether the pack shown holds `file`.
  holds(file) {
    return this.run !== null && this.run.maps.some((map) => map.file === file);
  }

  // Whether a pack is being listed.
  get listing() {
    return this.run !== null && !this.run.done;
  }

  // The file of map `index` of the pack.
  fileOf(index) {
    return this.run.maps[index].file;
  }

  // Stops listing the pack, if it is being listed.
  stop() {
    this.feed.stop();
    if (this.listing) {
      this.run = null;
      this.status.stopProgress();
    }
  }

  // Forgets the pack and clears its table.
  forget() {
    this.stop();
    this.run = null;
    this.pack.clear();
  }

  // Lists `maps` as run `id`, chosen at `chosenAt` on the page's clock.
  start(id, maps, chosenAt) {
    this.forget();
    maps.sort((a, b) => compareNames(a.argument, b.argument));
    this.run = { id, maps, chosenAt, lines: [], next: 0, begun: false, done: false, failed: 0 };
    // The status is left empty until the pack is done, so that it is announced once; the progress
    // beside it moves meanwhile.
    this.status.set('working', '');
    this.run.statusSet = this.status.changes;
    this.status.showProgress(0, maps.length);
    this.feed.start(id, maps);
  }

  // Takes a worker's `result` for the pack: a map's lines.
  progress(result) {
    const { run } = this;
    if (run === null || result.id !== run.id) {
      return;
    }
    if (!run.begun) {
      run.begun = true;
      const layout = { mapCount: run.maps.length, sections: result.sections, csvHeader: result.csvHeader, thumbnailSide: result.thumbnailSide };
      this.pack.begin(layout, (shown) => this.shown(run, shown));
    }
    for (const line of result.lines) {
      run.lines[line.index] = line;
    }
    // The rows go to the table in the order listed, as soon as the maps before them are there.
    const ready = [];
    while (run.next < run.maps.length && run.lines[run.next]) {
      const line = run.lines[run.next];
      run.lines[run.next] = line.timings;
      if (line.row.error !== null) {
        run.failed += 1;
      }
      ready.push({ argument: run.maps[run.next].argument, ...line });
      run.next += 1;
    }
    if (ready.length > 0) {
      this.pack.add(ready);
    }
  }

  // The table shows `shown` rows of `run`.
  shown(run, shown) {
    if (run !== this.run) {
      return;
    }
    run.firstRows ??= performance.now() - run.chosenAt;
    if (shown < run.maps.length) {
      this.status.showProgress(shown, run.maps.length);
      return;
    }
    run.done = true;
    // Where the pack's time went, for the timing script: in the workers, waiting for files, in the
    // module and on thumbnails and rows; on the page, until the first rows were shown, the files'
    // sizes were known and the last map was handed out.
    const sum = (key) => run.lines.reduce((total, timings) => total + (timings?.[key] ?? 0), 0);
    const now = performance.now();
    window.tovrikTimings = { total: now - run.chosenAt, wait: sum('wait'), module: sum('module'), workerRest: sum('rest'), firstRows: run.firstRows, sized: this.feed.sizedAt - run.chosenAt, handed: this.feed.handedAt - run.chosenAt, rows: this.pack.batchMs, batches: this.pack.batches };
    const summary = packSummary(run.maps.length, run.failed);
    this.status.endProgress(summary);
    // A map chosen from the table meanwhile keeps the status; the pack's outcome stays beside it.
    if (this.status.changes === run.statusSet) {
      this.status.set('done', summary);
    }
  }
}
