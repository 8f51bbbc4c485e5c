// The page: takes maps from the file button, the folder button or a drop and has the worker run
// them. One map is shown whole: its listing, the stats file's download and the plan of the main
// plane. Several are a level pack: a table of them with the pack's downloads; a row shows its map.
import { StatsDownload } from './downloads.js';
import { Entries } from './entries.js';
import { failureStatus } from './failures.js';
import { showGruntMachine, showLevelCheck, megaphoneEntry } from './level_panels.js';
import { Listing } from './listing.js';
import { ListingChoice } from './listing_keys.js';
import { takeMaps } from './map_choice.js';
import { Pack } from './pack.js';
import { PackRun } from './pack_run.js';
import { PageStatus } from './page_status.js';
import { Plan } from './plan.js';
import { WorkerLink } from './worker_link.js';

const $ = (id) => document.getElementById(id);
const status = new PageStatus({
  status: $('status'),
  progress: { area: $('progress'), bar: $('progress-bar'), text: $('progress-text') },
});

// The run the page waits for, and what it keeps of the run shown.
const shown = {
  // The run the page waits for; an answer for another is let go.
  id: 0,
  // When it was chosen, on the page's clock (the event that chose it).
  chosenAt: 0,
  // How long the page took to show its console text.
  listingMs: 0,
  entries: Entries.none(),
};

const link = new WorkerLink({
  loaded() {
    if (status.state === 'loading') {
      status.set('ready', 'Ready for a map.');
    }
  },
  unavailable: (reason) => status.unavailable(reason),
  console: showConsole,
  stats: (message) => stats.take(message),
  finished: finish,
  died(failure) {
    if (status.state === 'working') {
      finish({ type: 'failed', id: shown.id, failure, reason: '' });
    }
  },
});
const listing = new Listing($('console'));
const plan = new Plan(
  {
    area: $('plan-area'),
    heading: $('plan-heading'),
    facts: $('plan-facts'),
    view: $('plan-view'),
    stage: $('plan-stage'),
    hint: $('plan-hint'),
    tiles: $('tiles'),
    dots: $('dots'),
    plane: $('plane'),
    tip: $('tip'),
    legend: $('legend'),
    terrainLegend: $('terrain-legend'),
    size: $('plan-size'),
    outside: $('outside'),
    outsideArea: $('outside-area'),
    zoomIn: $('zoom-in'),
    zoomOut: $('zoom-out'),
    zoomLevel: $('zoom-level'),
    showTiles: $('show-tiles'),
    showLinks: $('show-links'),
    tileInfo: $('tile-info'),
    rulerTop: $('ruler-top'),
    rulerLeft: $('ruler-left'),
    png: $('plan-png'),
    spot: $('plan-spot'),
  },
  listing,
  (index) => choice.choose(index, false),
  (column, row) => link.askTile(column, row),
);
const choice = new ListingChoice($('console'), listing, plan, () => shown.entries);
const stats = new StatsDownload(
  $('stats'),
  (id) => link.post({ type: 'stats', id }),
  () => shown.id,
);
const pack = new Pack(
  {
    area: $('pack-area'),
    head: $('pack-head'),
    body: $('pack-body'),
    foot: $('pack-foot'),
    csv: $('pack-csv'),
    json: $('pack-json'),
  },
  (index) => runMap(packRun.fileOf(index)),
);
const packRun = new PackRun({ pack, status }, fail);

function hideMap() {
  listing.clear();
  plan.clear();
  stats.offer(shown.id, 0, '');
  $('listing-area').hidden = true;
  $('plan-area').hidden = true;
}

// Ends the page's run as failed with `failure` for the error code `reason`.
function fail(failure, reason) {
  packRun.stop();
  link.restart();
  hideMap();
  status.set('error', failureStatus(failure, reason, link.facts?.reasons), true);
}

// A new run of maps chosen at `at` on the page's clock.
function newRun(at) {
  shown.chosenAt = at;
  shown.id += 1;
  // The pack's workers are not the page's worker: a pack goes on while a map is shown.
  if (status.state === 'working' && !packRun.listing) {
    link.restart();
  }
}

// Runs one map as a whole run; a pack's table, if one is shown, stays.
function runMap(file, at = performance.now()) {
  newRun(at);
  if (packRun.run && !packRun.holds(file)) {
    packRun.forget();
  }
  status.set('working', `Reading ${file.name} \u2026`);
  link.post({ type: 'run', id: shown.id, file });
}

// Maps chosen or dropped together, each with the name it is listed by: one alone is run whole,
// several are a level pack.
function runMaps(maps, at) {
  if (maps.length === 0) {
    return;
  }
  if (maps.length === 1) {
    packRun.forget();
    runMap(maps[0].file, at);
    return;
  }
  newRun(at);
  hideMap();
  packRun.start(shown.id, maps, at);
}

function showSections(sections) {
  const buttons = sections.map(({ name, count }, s) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `s${s}`;
    button.textContent = `${name}: ${count}`;
    button.disabled = count === 0;
    button.addEventListener('click', () => choice.choose(shown.entries.firstOf[s], true));
    return button;
  });
  $('sections').replaceChildren(...buttons);
}

// Shows on the plan the place `place` ({ column, row }, and `entry` for an entry's, or `item` for
// a megaphone's): the entry as a listing line shows it, or else its tile.
function showPlace(place) {
  const { entries } = shown;
  const index = place.entry ?? (place.item !== undefined ? megaphoneEntry(entries, place.column, place.row, place.item) : -1);
  if (index >= 0) {
    choice.choose(index, true);
  } else {
    plan.showTile(place.column, place.row);
  }
}

// Takes the worker's answer for run `result.id`: a pack's, a failure, or the run of one map.
function finish(result) {
  if (result.id !== shown.id) {
    return;
  }
  if (result.type === 'failed') {
    fail(result.failure, result.reason);
    return;
  }
  showRun(result);
}

// Shows the run of one map: its listing, its downloads, its panels and its plan.
function showRun(result) {
  const received = performance.now();
  const entries = new Entries(result.entries, result.plan, result.items, link.facts?.notes);
  shown.entries = entries;
  choice.reset();
  const { count } = entries;
  $('listing-area').hidden = false;
  listing.put();
  stats.offer(shown.id, result.statsSize, result.plan.statsName);
  showSections(result.plan.sections);
  const hasEntries = count > 0;
  $('plan-area').hidden = !hasEntries;
  const names = result.plan.sections.map((section) => section.name);
  showLevelCheck(
    { list: $('level-check'), area: $('level-check-area'), heading: $('level-check-heading') },
    result.level,
    entries,
    names,
    showPlace,
    link.facts?.findingPlaces,
  );
  showGruntMachine(
    { table: $('grunt-machine'), area: $('grunt-machine-area') },
    result.level.megaphones ?? [],
    result.megaphoneCount ?? 0,
    showPlace,
  );
  const planStarted = performance.now();
  if (hasEntries) {
    plan.show(result.plan, result.level, result.picture, entries, names, result.machinery, link.facts?.findingPlaces);
  } else {
    plan.clear();
  }
  // How long the last run took, for the timing script: in all, reading the file, in the module,
  // taking its results, on the page once they came, showing the console text before them, and
  // drawing the plan.
  const now = performance.now();
  const { readMs, runMs, extractMs } = result.timings;
  window.tovrikTimings = {
    total: now - shown.chosenAt,
    read: readMs,
    module: runMs,
    extract: extractMs,
    page: now - received,
    listing: shown.listingMs,
    plan: now - planStarted,
  };
  if (!result.listed) {
    status.set('done', result.stop.line, true);
    status.markError(result.stop.errorCode);
  } else if (count === 0) {
    status.set('done', 'No items on this map.');
  } else {
    status.set('done', `${count} ${count === 1 ? 'entry' : 'entries'} listed.`);
  }
}

// Makes the console text of run `id` ready to be shown with the rest of the run, which comes after
// it.
function showConsole({ id, bytes }) {
  if (id !== shown.id) {
    return;
  }
  const started = performance.now();
  listing.prepare(new TextDecoder('utf-8').decode(bytes));
  shown.listingMs = performance.now() - started;
}

takeMaps({ fileButton: $('map'), folderButton: $('folder') }, status, runMaps);

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  status.unavailable('it has no WebAssembly, or WebAssembly is turned off.');
} else {
  link.start();
}
