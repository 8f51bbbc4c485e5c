// A level pack's run: its maps listed by the worker in order of name, a row made for each as its
// lines come, the table shown once all are listed; a map whose run ends the module gets the
// lines of a map that memory could not hold from a fresh worker, which goes on with the next.
import { compareNames } from './pack.js';

export class PackRun {
  // `link`: the WorkerLink; `feed`: the PackFeed of the pack's files; `pack`: the table; `status`:
  // the PageStatus; `fail(failure, reason)` ends the page's run as failed.
  constructor({ link, feed, pack, status }, fail) {
    this.link = link;
    this.feed = feed;
    this.pack = pack;
    this.status = status;
    this.fail = fail;
    // The pack being listed or shown: its maps in order of name, each map's lines once listed,
    // and the map whose lines come next.
    this.run = null;
  }

  // Whether the pack shown holds `file`.
  holds(file) {
    return this.run !== null && this.run.maps.some((map) => map.file === file);
  }

  // Whether run `id` is this pack's.
  owns(id) {
    return this.run !== null && this.run.id === id;
  }

  // The file of map `index` of the pack.
  fileOf(index) {
    return this.run.maps[index].file;
  }

  // Forgets the pack and clears its table.
  forget() {
    this.run = null;
    this.pack.clear();
  }

  // Lists `maps` as run `id`.
  start(id, maps) {
    this.pack.clear();
    maps.sort((a, b) => compareNames(a.argument, b.argument));
    this.run = { id, maps, lines: [], made: [], next: 0 };
    // The status is left empty until the pack is done, so that it is announced once; the progress
    // beside it moves meanwhile.
    this.status.set('working', '');
    this.status.showProgress(0, maps.length);
    this.post(this.run, 0);
  }

  // Has the worker list the maps of `run` from `start` on, their files handed over as it goes.
  post(run, start) {
    const maps = run.maps.map(({ argument, failed }) => ({ argument, failed: Boolean(failed) }));
    this.link.post({ type: 'pack', id: run.id, maps, start });
    this.feed.start(run.id, run.maps, start);
  }

  // Takes the worker's `result` for the pack: a group of its maps' lines, or a failure; `chosenAt`
  // is when the pack was chosen on the page's clock.
  progress(result, chosenAt) {
    const { run } = this;
    if (result.type === 'failed') {
      // The map whose lines were due ended the module's run: a fresh worker gives it the lines of
      // a map that could not be read and goes on with the next.
      const map = run.maps[run.next];
      if (map.failed) {
        this.fail(result.failure, result.reason);
        return;
      }
      map.failed = true;
      this.link.restart();
      this.post(run, run.next);
      return;
    }
    // Each map's row is made as its lines come, while the worker lists the maps after it.
    for (const line of result.lines) {
      run.lines[line.index] = line;
      run.made[line.index] = this.pack.makeRow(
        { argument: run.maps[line.index].argument, ...line },
        line.index,
        result.sections,
        result.thumbnailSide,
      );
    }
    run.next = result.lines[result.lines.length - 1].index + 1;
    this.feed.listed(run.next);
    if (run.next < run.maps.length) {
      this.status.showProgress(run.next, run.maps.length);
      return;
    }
    const shown = run.maps.map((map, index) => ({ argument: map.argument, ...run.lines[index], made: run.made[index] }));
    this.pack.show(shown, result.sections, result.csvHeader);
    const failed = this.pack.rows.filter(({ row }) => row.classList.contains('failed')).length;
    window.tovrikTimings = { total: performance.now() - chosenAt };
    this.status.set(
      'done',
      `${run.maps.length} maps listed${failed ? `; ${failed} could not be` : ''}. Choose a row to see its map.`,
    );
  }
}
