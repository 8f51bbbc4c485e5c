// The page: takes maps from the file button, the folder button or a drop and has the worker run
// them. One map is shown whole: its listing, the stats file's download and the plan of the main
// plane. Several are a level pack: a table of them with the pack's downloads; a row shows its map.
import { droppedMaps } from './dropped.js';
import { Entries } from './entries.js';
import { Listing } from './listing.js';
import { Pack, compareNames } from './pack.js';
import { PackFeed } from './pack_feed.js';
import { Plan } from './plan.js';
import { findingPlaces } from './plan_marks.js';
import { workerScript } from './worker_url.js';

const $ = (id) => document.getElementById(id);
const status = $('status');
const progress = { area: $('progress'), bar: $('progress-bar'), text: $('progress-text') };
const statsLink = $('stats');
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
    size: $('plan-size'),
    outside: $('outside'),
    outsideArea: $('outside-area'),
    zoomIn: $('zoom-in'),
    zoomOut: $('zoom-out'),
    zoomLevel: $('zoom-level'),
    showTiles: $('show-tiles'),
    tileInfo: $('tile-info'),
    rulerTop: $('ruler-top'),
    rulerLeft: $('ruler-left'),
    png: $('plan-png'),
    spot: $('plan-spot'),
  },
  listing,
  (index) => chooseEntry(index, false),
  askTile,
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
  (index) => runMap(packRun.maps[index].file),
);

let worker = null;
let runId = 0;
const packFeed = new PackFeed((message, transfers) => worker.postMessage(message, transfers));
// The plan's questions about tiles, waiting for the worker's answers.
let tileQuestions = 0;
const tileAnswers = new Map();
// The entry whose line the listing shows as chosen by keyboard.
let listingEntry = -1;
let chosenAt = 0;
// How long the page took to show the last run's console text.
let listingMs = 0;
let entries = Entries.none();
let statsUrl = '';
// The stats link was chosen before its file came from the worker.
let statsWanted = false;
// The level pack being listed or shown: its maps in order of name, each map's lines once
// listed, and the map whose lines come next.
let packRun = null;

// Shows `message` in the status; `alert` shows it as an error that is announced at once.
function setState(state, message, alert = false) {
  document.body.dataset.state = state;
  status.setAttribute('role', alert ? 'alert' : 'status');
  status.classList.toggle('alert', alert);
  status.textContent = message;
  delete status.dataset.errorCode;
  progress.area.hidden = true;
}

// Says on the page why it cannot list maps here at all.
function unavailable(reason) {
  setState('unavailable', `This page cannot read maps in this browser: ${reason}`, true);
  for (const input of document.querySelectorAll('.choose input')) {
    input.disabled = true;
  }
}

// Whether the worker's module has been loaded: until then a worker that fails takes the page down.
let moduleLoaded = false;

// The value of a tile of the map shown, or null where there is none.
function askTile(column, row) {
  tileQuestions += 1;
  const asked = tileQuestions;
  return new Promise((resolve) => {
    tileAnswers.set(asked, resolve);
    worker.postMessage({ type: 'tile', column, row, asked });
  });
}

function startWorker() {
  try {
    worker = new Worker(workerScript());
  } catch (error) {
    worker = null;
    unavailable(`its worker could not be started (${error.name}: ${error.message}).`);
    return;
  }
  // The messages are listed in worker.js.
  worker.onmessage = (event) => {
    const { data } = event;
    if (data.type === 'tile') {
      tileAnswers.get(data.asked)?.({ value: data.value, kind: data.kind });
      tileAnswers.delete(data.asked);
    } else if (data.type === 'loaded') {
      moduleLoaded = true;
      if (document.body.dataset.state === 'loading') {
        setState('ready', 'Ready for a map.');
      }
    } else if (data.type === 'console') {
      showConsole(data);
    } else if (data.type === 'stats') {
      takeStatsFile(data);
    } else if (data.type === 'unavailable') {
      unavailable(`its WebAssembly module could not be loaded (${data.reason}).`);
    } else {
      finish(data);
    }
  };
  // A worker that dies without a word (the tab ran out of memory) is replaced all the same.
  worker.onerror = (event) => {
    event.preventDefault();
    if (!moduleLoaded) {
      unavailable(`its worker stopped before its module was loaded (${event.message || 'no reason given'}).`);
    } else if (document.body.dataset.state === 'working') {
      finish({ type: 'failed', id: runId, failure: event.message || 'the worker stopped', reason: '' });
    }
  };
}

function restartWorker() {
  worker?.terminate();
  for (const resolve of tileAnswers.values()) {
    resolve({ value: null, kind: -1 });
  }
  tileAnswers.clear();
  startWorker();
}

function hideMap() {
  listing.clear();
  plan.clear();
  offerStats(0, '');
  $('listing-area').hidden = true;
  $('plan-area').hidden = true;
}

// The status of a run that failed in the worker, by the reason code the worker gave; a code
// without a line of its own, or none, gets the general one.
const failureLines = {
  'out-of-memory': () =>
    'This map needs more memory than this browser tab can give; nothing was listed. Another map can be chosen.',
  'cannot-read': (failure) =>
    `This map's file can no longer be read (${failure}): it may have been moved or deleted. Another map can be chosen.`,
};
const otherFailure = (failure) => `This map could not be read (${failure}). Another map can be chosen.`;

function fail(failure, reason) {
  packFeed.stop();
  restartWorker();
  hideMap();
  setState('error', (Object.hasOwn(failureLines, reason) ? failureLines[reason] : otherFailure)(failure), true);
}

// Shows how far a level pack has come, outside the status, which is announced only at the end.
function showProgress(done, total) {
  progress.area.hidden = false;
  progress.bar.max = total;
  progress.bar.value = done;
  progress.text.textContent = `Listing ${Math.min(done + 1, total)} of ${total}\u2026`;
}

// A new run of maps chosen at `at` on the page's clock (the event that chose them).
function newRun(at) {
  chosenAt = at;
  runId += 1;
  if (document.body.dataset.state === 'working') {
    restartWorker();
  }
}

// Runs one map as a whole run; a pack's table, if one is shown, stays.
function runMap(file, at = performance.now()) {
  newRun(at);
  packFeed.stop();
  if (packRun && !packRun.maps.some((map) => map.file === file)) {
    packRun = null;
    pack.clear();
  }
  setState('working', `Reading ${file.name} \u2026`);
  worker.postMessage({ type: 'run', id: runId, file });
}

// Maps chosen or dropped together, each with the name it is listed by: one alone is run whole,
// several are a level pack.
function runMaps(maps, at) {
  if (maps.length === 0) {
    return;
  }
  if (maps.length === 1) {
    packRun = null;
    pack.clear();
    runMap(maps[0].file, at);
    return;
  }
  newRun(at);
  hideMap();
  pack.clear();
  maps.sort((a, b) => compareNames(a.argument, b.argument));
  packRun = { id: runId, maps, lines: [], made: [], next: 0 };
  // The status is left empty until the pack is done, so that it is announced once; the progress
  // beside it moves meanwhile.
  setState('working', '');
  showProgress(0, maps.length);
  postPack(packRun, 0);
}

// Has the worker list the maps of `run` from `start` on, their files handed over as it goes.
function postPack(run, start) {
  const maps = run.maps.map(({ argument, failed }) => ({ argument, failed: Boolean(failed) }));
  worker.postMessage({ type: 'pack', id: run.id, maps, start });
  packFeed.start(run.id, run.maps, start);
}

function packProgress(result) {
  const run = packRun;
  if (result.type === 'failed') {
    // The map whose lines were due ended the module's run: a fresh worker gives it the lines of
    // a map that could not be read and goes on with the next.
    const map = run.maps[run.next];
    if (map.failed) {
      fail(result.failure, result.reason);
      return;
    }
    map.failed = true;
    restartWorker();
    postPack(run, run.next);
    return;
  }
  // Each map's row is made as its lines come, while the worker lists the maps after it.
  for (const line of result.lines) {
    run.lines[line.index] = line;
    run.made[line.index] = pack.makeRow({ argument: run.maps[line.index].argument, ...line }, line.index, result.sections);
  }
  run.next = result.lines[result.lines.length - 1].index + 1;
  packFeed.listed(run.next);
  if (run.next < run.maps.length) {
    showProgress(run.next, run.maps.length);
    return;
  }
  const shown = run.maps.map((map, index) => ({ argument: map.argument, ...run.lines[index], made: run.made[index] }));
  pack.show(shown, result.sections, result.csvHeader);
  const failed = pack.rows.filter(({ row }) => row.classList.contains('failed')).length;
  window.tovrikTimings = { total: performance.now() - chosenAt };
  setState(
    'done',
    `${run.maps.length} maps listed${failed ? `; ${failed} could not be` : ''}. Choose a row to see its map.`,
  );
}

// Offers the stats file of `size` bytes as the download `name`; an empty one is not offered. The
// worker makes the file itself when asked, once the run is shown.
function offerStats(size, name) {
  if (statsUrl) {
    URL.revokeObjectURL(statsUrl);
    statsUrl = '';
  }
  statsWanted = false;
  if (size === 0) {
    statsLink.hidden = true;
    statsLink.removeAttribute('href');
    statsLink.removeAttribute('download');
    return;
  }
  statsLink.href = '#';
  statsLink.download = name;
  statsLink.textContent = `Download ${name}`;
  statsLink.hidden = false;
  worker.postMessage({ type: 'stats', id: runId });
}

// The stats file of run `id` as the worker made it; a link chosen before it came is followed now.
function takeStatsFile({ id, file }) {
  if (id !== runId || statsLink.hidden || statsUrl) {
    return;
  }
  statsUrl = URL.createObjectURL(file);
  statsLink.href = statsUrl;
  if (statsWanted) {
    statsWanted = false;
    statsLink.click();
  }
}

function showSections(sections) {
  const buttons = sections.map(({ name, count }, s) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `s${s}`;
    button.textContent = `${name}: ${count}`;
    button.disabled = count === 0;
    button.addEventListener('click', () => chooseEntry(entries.firstOf[s], true));
    return button;
  });
  $('sections').replaceChildren(...buttons);
}

// Shows on the plan the place `place` ({ column, row }, and `entry` for an entry's, or `item` for
// a megaphone's): the entry as a listing line shows it, or else its tile.
function showPlace(place) {
  const index = place.entry ?? (place.item !== undefined ? megaphoneEntry(place.column, place.row, place.item) : -1);
  if (index >= 0) {
    chooseEntry(index, true);
  } else {
    plan.showTile(place.column, place.row);
  }
}

// Items of a list or rows of a table that show a place on the plan when clicked or chosen by
// keyboard, each with its place in `places` by its `data-place`.
function choosable(element, places) {
  element.onclick = (event) => {
    const item = event.target.closest('[data-place]');
    if (item) {
      showPlace(places[Number(item.dataset.place)]);
    }
  };
  element.onkeydown = (event) => {
    const item = event.target.closest('[data-place]');
    if (item && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      showPlace(places[Number(item.dataset.place)]);
    }
  };
}

// What the level check found on the map shown, one line a finding as the data forms word it; a
// finding with places on the plan shows its first when chosen. Hidden when it found nothing.
function showLevelCheck(findings, names) {
  const items = document.createDocumentFragment();
  const places = [];
  for (const finding of findings) {
    const item = document.createElement('li');
    item.dataset.finding = finding.finding;
    item.textContent = finding.text;
    const [first] = findingPlaces(finding, entries, names);
    if (first) {
      item.dataset.place = String(places.length);
      item.tabIndex = 0;
      places.push(first);
    }
    items.append(item);
  }
  const list = $('level-check');
  list.replaceChildren(items);
  choosable(list, places);
  $('level-check-area').hidden = findings.length === 0;
}

// The megaphone entry on tile (column, row) that calls for `item`, or -1; looked for when its
// row is chosen, so that showing the queue costs no pass over the entries.
function megaphoneEntry(column, row, item) {
  for (let i = 0; i < entries.count; i += 1) {
    if (entries.column(i) === column && entries.row(i) === row && (entries.note(i) & 2) !== 0 && entries.item(i) === item) {
      return i;
    }
  }
  return -1;
}

// The Grunt Machine's queue, one row a megaphone in the order the game calls them: `megaphones`,
// the first of the queue's `count`, then how many more; a row shows its tile on the plan. Hidden
// when the map has no megaphone.
function showGruntMachine(megaphones, count) {
  const rows = document.createDocumentFragment();
  const places = [];
  megaphones.forEach(({ order, itemCode, item, column, row, hidden }, at) => {
    const line = document.createElement('tr');
    line.dataset.place = String(at);
    line.tabIndex = 0;
    for (const text of [String(order), item ?? `item code ${itemCode}`, `(${column},${row})`, hidden ? 'hidden' : '']) {
      const cell = document.createElement('td');
      cell.textContent = text;
      line.append(cell);
    }
    rows.append(line);
    places.push({ column, row, item });
  });
  if (count > megaphones.length) {
    const more = document.createElement('tr');
    const cell = document.createElement('td');
    cell.colSpan = 4;
    cell.textContent = `and ${count - megaphones.length} more`;
    more.append(cell);
    rows.append(more);
  }
  const body = $('grunt-machine').tBodies[0];
  body.replaceChildren(rows);
  choosable(body, places);
  $('grunt-machine-area').hidden = count === 0;
}

function finish(result) {
  if (result.id !== runId) {
    return;
  }
  if (packRun && packRun.id === result.id) {
    packProgress(result);
    return;
  }
  if (result.type === 'failed') {
    fail(result.failure, result.reason);
    return;
  }
  const received = performance.now();
  entries = new Entries(result.entries, result.plan, result.items);
  listingEntry = -1;
  const { count } = entries;
  $('listing-area').hidden = false;
  listing.put();
  offerStats(result.statsSize, result.plan.statsName);
  showSections(result.plan.sections);
  const hasEntries = count > 0;
  $('plan-area').hidden = !hasEntries;
  const names = result.plan.sections.map((section) => section.name);
  showLevelCheck(result.level.findings, names);
  showGruntMachine(result.level.megaphones ?? [], result.megaphoneCount ?? 0);
  const planStarted = performance.now();
  if (hasEntries) {
    plan.show(result.plan, result.level, result.picture, entries, names);
  } else {
    plan.clear();
  }
  // How long the last run took, for the timing script: in all, reading the file, in the module,
  // taking its results, on the page once they came, showing the console text before them, and
  // drawing the plan.
  const now = performance.now();
  const { readMs, runMs, extractMs } = result.timings;
  window.tovrikTimings = {
    total: now - chosenAt,
    read: readMs,
    module: runMs,
    extract: extractMs,
    page: now - received,
    listing: listingMs,
    plan: now - planStarted,
  };
  if (!result.listed) {
    setState('done', result.stop.line, true);
    status.dataset.errorCode = result.stop.errorCode;
  } else if (count === 0) {
    setState('done', 'No items on this map.');
  } else {
    setState('done', `${count} ${count === 1 ? 'entry' : 'entries'} listed.`);
  }
}

// Makes the console text of run `id` ready to be shown with the rest of the run, which comes after
// it.
function showConsole({ id, bytes }) {
  if (id !== runId) {
    return;
  }
  const started = performance.now();
  listing.prepare(new TextDecoder('utf-8').decode(bytes));
  listingMs = performance.now() - started;
}

// Shows entry `index` in the listing and on the plan.
function chooseEntry(index, fromNavigation) {
  if (index < 0) {
    return;
  }
  listingEntry = index;
  listing.select(entries.line(index));
  if (fromNavigation) {
    plan.highlight(index);
  }
}

$('map').addEventListener('change', (event) => {
  runMaps(
    [...event.target.files].map((file) => ({ file, argument: file.name })),
    event.timeStamp,
  );
  event.target.value = '';
});

// Every map in a chosen folder and its subfolders, named by its path within the folder.
$('folder').addEventListener('change', (event) => {
  const maps = [...event.target.files]
    .filter((file) => /\.wwd$/i.test(file.name))
    .map((file) => ({ file, argument: file.webkitRelativePath.split('/').slice(1).join('/') || file.name }));
  event.target.value = '';
  if (maps.length === 0) {
    setState('error', 'That folder holds no .WWD map. Another map or folder can be chosen.', true);
    return;
  }
  runMaps(maps, event.timeStamp);
});

statsLink.addEventListener('click', (event) => {
  if (!statsUrl) {
    event.preventDefault();
    statsWanted = true;
  }
});

$('console').addEventListener('click', (event) => {
  const line = listing.lineAt(event.clientX, event.clientY);
  const index = entries.entryOnLine(line);
  if (index !== -1) {
    listingEntry = index;
    listing.select(line);
    plan.highlight(index);
  }
});

// The listing by keyboard: the arrow keys go from entry line to entry line, Enter shows the
// chosen entry on the plan.
$('console').addEventListener('keydown', (event) => {
  const { count } = entries;
  if (count === 0) {
    return;
  }
  const moves = { ArrowDown: 1, ArrowUp: -1, Home: -count, End: count };
  if (event.key in moves) {
    event.preventDefault();
    const next = listingEntry < 0 ? 0 : Math.max(0, Math.min(count - 1, listingEntry + moves[event.key]));
    listingEntry = next;
    listing.select(entries.line(next));
  } else if (event.key === 'Enter' && listingEntry >= 0) {
    event.preventDefault();
    plan.highlight(listingEntry);
  }
});

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', (event) => {
  if (event.relatedTarget === null) {
    document.body.classList.remove('dragging');
  }
});
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  if (document.body.dataset.state === 'unavailable') {
    return;
  }
  const maps = await droppedMaps(event.dataTransfer);
  if (maps === null) {
    setState('error', 'That folder holds no .WWD map. Another map or folder can be chosen.', true);
    return;
  }
  runMaps(maps, event.timeStamp);
});

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  unavailable('it has no WebAssembly, or WebAssembly is turned off.');
} else {
  startWorker();
}
