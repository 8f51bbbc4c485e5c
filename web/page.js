// The page: takes a map from the file button or a drop, has the worker run it, and shows the
// listing, the stats file's download and the plan of the main plane.
import { Listing } from './listing.js';
import { ConsoleLine, EntryFields, Plan } from './plan.js';

const $ = (id) => document.getElementById(id);
const status = $('status');
const statsLink = $('stats');
const listing = new Listing($('console'));
const plan = new Plan(
  {
    area: $('plan-area'),
    view: $('plan-view'),
    stage: $('plan-stage'),
    hint: $('plan-hint'),
    grid: $('grid'),
    plane: $('plane'),
    tip: $('tip'),
    legend: $('legend'),
    size: $('plan-size'),
    outside: $('outside'),
    outsideArea: $('outside-area'),
    zoomIn: $('zoom-in'),
    zoomOut: $('zoom-out'),
    zoomLevel: $('zoom-level'),
  },
  listing,
  (index) => chooseEntry(index, false),
);

let worker = null;
let runId = 0;
let chosenAt = 0;
let entries = new Uint32Array(0);
let entryOfLine = new Int32Array(0);
let statsUrl = '';

function setState(state, message) {
  document.body.dataset.state = state;
  status.textContent = message;
}

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = (event) => finish(event.data);
  // A worker that dies without a word (the tab ran out of memory) is replaced all the same.
  worker.onerror = (event) => {
    event.preventDefault();
    if (document.body.dataset.state === 'working') {
      fail(event.message || 'the worker stopped');
    }
  };
}

function restartWorker() {
  worker?.terminate();
  startWorker();
}

function fail(reason) {
  const memory = /memory|OOM|abort|RangeError/i.test(reason);
  restartWorker();
  listing.clear();
  plan.clear();
  $('listing-area').hidden = true;
  $('plan-area').hidden = true;
  setState(
    'error',
    memory
      ? 'This map needs more memory than this browser tab can give; nothing was listed. Another map can be chosen.'
      : `This map could not be read (${reason}). Another map can be chosen.`,
  );
}

function runFile(file) {
  if (!file) {
    return;
  }
  chosenAt = performance.now();
  runId += 1;
  if (document.body.dataset.state === 'working') {
    restartWorker();
  }
  setState('working', `Reading ${file.name} \u2026`);
  worker.postMessage({ id: runId, file });
}

function offerStats(bytes, name) {
  if (statsUrl) {
    URL.revokeObjectURL(statsUrl);
    statsUrl = '';
  }
  if (bytes.length === 0) {
    statsLink.hidden = true;
    statsLink.removeAttribute('href');
    statsLink.removeAttribute('download');
    return;
  }
  statsUrl = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  statsLink.href = statsUrl;
  statsLink.download = name;
  statsLink.textContent = `Download ${name}`;
  statsLink.hidden = false;
}

function showSections(sections) {
  const first = new Array(sections.length).fill(-1);
  const counts = new Array(sections.length).fill(0);
  for (let i = entries.length / EntryFields - 1; i >= 0; i -= 1) {
    first[entries[i * EntryFields]] = i;
    counts[entries[i * EntryFields]] += 1;
  }
  const buttons = sections.map((name, s) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `s${s}`;
    button.textContent = `${name}: ${counts[s]}`;
    button.disabled = first[s] === -1;
    button.addEventListener('click', () => chooseEntry(first[s], true));
    return button;
  });
  $('sections').replaceChildren(...buttons);
}

function finish(result) {
  if (result.id !== runId) {
    return;
  }
  if (result.failure) {
    fail(result.failure);
    return;
  }
  const received = performance.now();
  entries = result.entries;
  const count = entries.length / EntryFields;
  $('listing-area').hidden = false;
  listing.show(result.consoleText);
  entryOfLine = new Int32Array(listing.lines.length).fill(-1);
  for (let i = 0; i < count; i += 1) {
    entryOfLine[entries[i * EntryFields + ConsoleLine]] = i;
  }
  offerStats(result.stats, result.plan.statsName);
  showSections(result.plan.sections);
  const hasEntries = count > 0;
  $('plan-area').hidden = !hasEntries;
  if (hasEntries) {
    plan.show(result.plan.width, result.plan.height, entries, result.plan.sections);
  } else {
    plan.clear();
  }
  // How long the last run took, for the timing script: in all, in the module, and on the page.
  const now = performance.now();
  window.tovrikTimings = { total: now - chosenAt, module: result.runMs, page: now - received };
  setState('done', `${count} ${count === 1 ? 'entry' : 'entries'} listed.`);
}

// Shows entry `index` in the listing and on the plan.
function chooseEntry(index, fromNavigation) {
  if (index < 0) {
    return;
  }
  listing.select(entries[index * EntryFields + ConsoleLine]);
  if (fromNavigation) {
    plan.highlight(index);
  }
}

$('map').addEventListener('change', (event) => {
  runFile(event.target.files[0]);
  event.target.value = '';
});

$('console').addEventListener('click', (event) => {
  const line = listing.lineAt(event.clientX, event.clientY);
  const index = line >= 0 && line < entryOfLine.length ? entryOfLine[line] : -1;
  if (index !== -1) {
    listing.select(line);
    plan.highlight(index);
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
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  runFile(event.dataTransfer.files[0]);
});

startWorker();
