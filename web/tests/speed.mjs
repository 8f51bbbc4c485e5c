// Times the browser edition against the native program, side by side, run after run, by the
// page's own clock from the file input's change event to `done` (tables, plans and thumbnails
// drawn), and by processor time (user and system): the native process's own, and all of the
// browser's, its own processes included, from the choice until a pause after the run. On the
// served page and on the one-file tovrik.html opened from disk:
// - one generated map, against one whole native run in an empty folder; the page's time split
//   into reading the file, the module, taking its results and the page's own work once they
//   came, with the time it took to show the console text, which comes before them, and the
//   browser's processor time by the kind of thread;
// - a level pack of generated maps of real size (200 to 2,000 objects, a quarter of them plain and
//   the rest compressed, about 100 KB each), against native `--json` runs over the same files on
//   one job and on one a processor, and against the floor (tests/floor/), a page that hands the
//   File objects to a worker, which only reads their bytes, with both sides' processor time by
//   the kind of thread, the time until the table's first rows are shown and the longest task on
//   the page's thread;
// - the largest plane the page draws, 8192 x 8192 tiles: the plan's time and each zoom step's, in
//   and out, the script's time for the click and the time to the frame after it (goal: 100 ms);
// - one switch's links chosen by the `s` key on that plane with 1,000 switches and on a map of
//   100,000 switches, the script's time and the time to the frame after it (goal: one frame), and
//   every link at once (goal: 100 ms on a real level).
// usage: node speed.mjs [objects [runs [maps [pack]]]]   (with the variables that the browser tests
// take; `pack` times the level pack alone)
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { benchMap, hugePlaneLines, launch, nativeExe, openPage, planMap, serve, sourceDir, webDir } from './harness.mjs';

const objects = Number(process.argv[2] ?? 100000);
const runs = Number(process.argv[3] ?? 5);
const packSize = Number(process.argv[4] ?? 1000);
const packOnly = process.argv[5] === 'pack';
const folder = mkdtempSync(join(tmpdir(), 'tovrik-speed-'));
const file = packOnly ? null : benchMap(folder, 'Bench.WWD', objects, true);
const packFolder = join(folder, 'pack');
mkdirSync(packFolder);
const packNames = [];
// The objects of the pack's map `i`: from 200 to 2,000, spread over the pack.
const packObjects = (i) => 200 + ((i * 7919) % 1801);
for (let i = 0; i < packSize; i += 1) {
  const name = `Level${String(i + 1).padStart(3, '0')}.WWD`;
  benchMap(packFolder, name, packObjects(i), i % 4 !== 0);
  packNames.push(name);
}

// One native run of `args` in `cwd`: its time on the wall and its processor time (user and
// system, as the system counts them for the process alone), in ms.
const Wait4 = `import os, subprocess, sys, time
start = time.perf_counter()
child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
print((time.perf_counter() - start) * 1000, (usage.ru_utime + usage.ru_stime) * 1000, status)`;

function timed(args, cwd) {
  const run = spawnSync('python3', ['-c', Wait4, nativeExe, ...args], { cwd, encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  const [wall, cpu, status] = run.stdout.trim().split(' ').map(Number);
  if (run.status !== 0 || status !== 0) {
    throw new Error(`tovrik ${args[0]} ended with ${status}`);
  }
  return { wall, cpu };
}

function nativeOnce() {
  const work = mkdtempSync(join(folder, 'native-'));
  try {
    return timed([file], work);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// The processor time (user and system) that the browser has had so far, in ms: the system's
// count, in nanoseconds, for every thread of every process started under this one; in all
// (`total`) and by the kind of thread (`byThread`): the process's type (browser, renderer,
// gpu-process, utility) and the thread's name, such as "renderer chromium" for a page's own
// thread or "renderer DedicatedWorker thread" for its worker.
function browserCpu() {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // Not a process, or one that has ended.
    }
  }
  const ours = (pid) => {
    for (let parent = parents.get(pid); parent; parent = parents.get(parent)) {
      if (parent === process.pid) {
        return true;
      }
    }
    return false;
  };
  let total = 0;
  const byThread = new Map();
  for (const pid of [...parents.keys()].filter(ours)) {
    try {
      const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/)?.[1] ?? 'browser';
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        const ms = Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e6;
        const thread = `${type} ${readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim().replace(/[0-9]+$/, '')}`;
        byThread.set(thread, (byThread.get(thread) ?? 0) + ms);
        total += ms;
      }
    } catch {
      // A process that has ended meanwhile.
    }
  }
  return { total, byThread };
}

// Chooses `files` on a page that is not busy, and answers the page's timings of the run with its
// processor time (`cpu`): the browser's, from the choice until a pause after the run, so that what
// the page does once it is done counts too, less what the browser spends idle in as long; and the
// same time by the kind of thread (`threads`), idle time included.
async function pageRun(page, files) {
  if (!(await page.evaluate(() => 'watchRun' in window))) {
    await page.evaluate(watchPages);
  }
  await page.evaluate(() => {
    document.body.dataset.state = 'ready';
    window.watchRun();
  });
  const idleFrom = browserCpu().total;
  await settle();
  const idlePerMs = (browserCpu().total - idleFrom) / SettleMs;
  const from = browserCpu();
  const started = performance.now();
  await page.setInputFiles('#map', files);
  await page.waitForSelector('body[data-state="done"]');
  const timings = await page.evaluate(() => window.tovrikTimings);
  await settle();
  const { firstRows, longest, choice, handler } = await page.evaluate(() => window.tovrikWatched);
  const to = browserCpu();
  const threads = Object.fromEntries([...to.byThread].map(([thread, ms]) => [thread, ms - (from.byThread.get(thread) ?? 0)]));
  const cpu = to.total - from.total - idlePerMs * (performance.now() - started);
  return { ...timings, wall: timings.total, cpu, threads, firstRows: firstRows ?? timings.total, longest, choice, handler };
}

// What the timing script watches on a page, from its next choice on (`watchRun()` starts it): when
// the first rows of a pack's table are shown, from the choice by the page's clock; the longest
// task on the page's thread after the one that brought the choice, as the browser reports long
// tasks (over 50 ms; 0 for none); and that task's own length (`choice`), in which the browser makes
// the chosen files' objects, a question to its own process for each file's type, before the page
// is told, with the time the page's handlers of the choice took in it (`handler`).
function watchPages() {
  let chosenAt = 0;
  let rows = null;
  window.tovrikWatched = { firstRows: null, longest: 0, choice: 0, handler: 0 };
  document.addEventListener(
    'change',
    (event) => {
      chosenAt = event.timeStamp;
    },
    { capture: true },
  );
  window.addEventListener('change', () => {
    window.tovrikWatched.handler = performance.now() - chosenAt;
  });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      const watched = window.tovrikWatched;
      if (entry.startTime <= chosenAt && chosenAt <= entry.startTime + entry.duration) {
        watched.choice = Math.max(watched.choice, entry.duration);
      } else {
        watched.longest = Math.max(watched.longest, entry.duration);
      }
    }
  }).observe({ type: 'longtask' });
  window.watchRun = () => {
    window.tovrikWatched = { firstRows: null, longest: 0, choice: 0, handler: 0 };
    rows?.disconnect();
    const body = document.getElementById('pack-body');
    if (body) {
      rows = new MutationObserver(() => {
        if (body.rows.length > 0 && window.tovrikWatched.firstRows === null) {
          window.tovrikWatched.firstRows = performance.now() - chosenAt;
        }
      });
      rows.observe(body, { childList: true });
    }
  };
}

// The medians of the processor time of `web` runs by the kind of thread, beside those of `base`
// runs if given, for the kinds that took at least 5 ms in either; the largest first.
function threadLine(web, base = null) {
  const of = (taken, thread) => median(taken.map((run) => run.threads[thread] ?? 0));
  const threads = [...new Set([...web, ...(base ?? [])].flatMap((run) => Object.keys(run.threads)))]
    .map((thread) => [thread, of(web, thread), base ? of(base, thread) : 0])
    .filter(([, a, b]) => Math.max(a, b) >= 5)
    .sort((x, y) => y[1] - x[1]);
  return threads.map(([thread, a, b]) => `${thread} ${a.toFixed(0)}${base ? ` (${b.toFixed(0)})` : ''}`).join('; ');
}

// Each run starts on a quiet machine: what the page does after a run (drawing, collecting garbage)
// is over before the next run of either side is timed.
const SettleMs = 300;
const settle = () => new Promise((resolve) => setTimeout(resolve, SettleMs));

const served = await serve();
// The floor of a pack: a page that hands the files to a worker, which only reads their bytes.
const floorServed = await serve(join(sourceDir, 'web', 'tests', 'floor'));
const chromium = await launch();
const packFiles = packNames.map((name) => join(packFolder, name));
const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
const list = (values) => values.map((t) => t.toFixed(0)).join(' ');

// The wall-time and processor-time ratios of `web` runs against `base` runs, by their medians,
// with the goal of the first if there is one.
function ratios(web, base, goal = null) {
  const of = (taken, key) => median(taken.map((run) => run[key]));
  const wall = (of(web, 'wall') / of(base, 'wall')).toFixed(2);
  const goalText = goal === null ? '' : ` (goal ${goal.toFixed(2)})`;
  return `ratio: ${wall}${goalText}; by processor time ${(of(web, 'cpu') / of(base, 'cpu')).toFixed(2)}`;
}

// A line of the medians of `taken`, on the wall and by processor time, each with its runs.
function timeLine(label, taken) {
  const walls = taken.map((run) => run.wall);
  const cpus = taken.map((run) => run.cpu);
  return `${label} ${median(walls).toFixed(1)} ms  (${list(walls)}); processor time ${median(cpus).toFixed(1)} ms  (${list(cpus)})`;
}

// Times the page opened at `url` against native runs taken between its runs, and its pack against
// the floor's, the two taken in turn.
async function measure(label, open) {
  const { page, context } = await open();
  const floor = await openPage(chromium.browser, floorServed.origin);
  const floorPack = [];
  const native = [];
  const web = [];
  const nativePack = [];
  const nativeOneJob = [];
  const webPack = [];
  for (let i = 0; i < runs; i += 1) {
    if (!packOnly) {
      await settle();
      native.push(nativeOnce());
      web.push(await pageRun(page, file));
    }
    await settle();
    nativePack.push(timed(['--json', ...packNames], packFolder));
    nativeOneJob.push(timed(['--json', '--jobs', '1', ...packNames], packFolder));
    // The page and the floor take turns at going first.
    if (i % 2 === 0) {
      webPack.push(await pageRun(page, packFiles));
      floorPack.push(await pageRun(floor.page, packFiles));
    } else {
      floorPack.push(await pageRun(floor.page, packFiles));
      webPack.push(await pageRun(page, packFiles));
    }
  }
  await context.close();
  await floor.context.close();
  console.log(`${label}`);
  if (!packOnly) {
    const part = (key) => median(web.map((t) => t[key])).toFixed(1);
    console.log(`  one map: ${objects} objects, compressed, ${statSync(file).size} bytes (medians of ${runs} runs)`);
    console.log(timeLine('    native run: ', native));
    console.log(
      `${timeLine('    browser run:', web)}; reading ${part('read')}, module ${part('module')},` +
        ` taking the results ${part('extract')}, page ${part('page')} (of which the plan ${part('plan')}); the console text` +
        ` shown meanwhile in ${part('listing')}`,
    );
    console.log(`    ${ratios(web, native, 1.5)}`);
    console.log(`    module / native run: ${(median(web.map((t) => t.module)) / median(native.map((t) => t.wall))).toFixed(2)}`);
    console.log(`    by thread, ms: ${threadLine(web)}`);
  }
  const bytes = packFiles.reduce((sum, path) => sum + statSync(path).size, 0);
  console.log(
    `  level pack: ${packSize} maps of 200 to 2,000 objects, ${(bytes / 2 ** 20).toFixed(1)} MiB ` +
      `(${(bytes / packSize / 1000).toFixed(0)} KB a map; medians of ${runs} runs)`,
  );
  console.log(timeLine('    native --json, one job:', nativeOneJob));
  console.log(timeLine('    native --json:         ', nativePack));
  console.log(timeLine('    browser:               ', webPack));
  const packPart = (key) => median(webPack.map((t) => t[key] ?? 0)).toFixed(1);
  console.log(
    `    the page's pack: in the workers, waiting for files ${packPart('wait')}, the module ${packPart('module')},` +
      ` thumbnails and rows ${packPart('workerRest')}; on the page, making rows ${packPart('rows')}, the files' sizes known` +
      ` after ${packPart('sized')}, the last file handed to a worker after ${packPart('handed')}`,
  );
  console.log(`    ${ratios(webPack, nativePack, 5)}`);
  console.log(timeLine('    the floor:             ', floorPack));
  console.log(`    the floor against native --json: ${ratios(floorPack, nativePack)}`);
  console.log(`    the page against the floor: ${ratios(webPack, floorPack, 1.3)}`);
  const firstRows = median(webPack.map((run) => run.firstRows));
  const floorWall = median(floorPack.map((run) => run.wall));
  console.log(
    `    first rows shown after ${firstRows.toFixed(0)} ms (${list(webPack.map((run) => run.firstRows))}): ` +
      `${(firstRows / floorWall).toFixed(2)} of the floor's time (goal 0.25)`,
  );
  console.log(
    `    the longest task on the page's thread after the one that brought the choice: ${Math.max(...webPack.map((run) => run.longest)).toFixed(0)} ms ` +
      `(${list(webPack.map((run) => run.longest))}; goal 100 ms; 0 is none over 50 ms)`,
  );
  console.log(
    `    the task that brought the choice: ${list(webPack.map((run) => run.choice))} ms, of which the page's handlers ` +
      `${list(webPack.map((run) => run.handler))} ms; the floor's: ${list(floorPack.map((run) => run.choice))} ms`,
  );
  console.log(`    by thread, ms (the floor's in brackets): ${threadLine(webPack, floorPack)}`);
}

if (!packOnly) {
  await measure('the served page', () => openPage(chromium.browser, served.origin));
}
const onePage = join(webDir, 'tovrik.html');
if (existsSync(onePage)) {
  await measure('tovrik.html from disk', async () => {
    const context = await chromium.browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    await page.goto(pathToFileURL(onePage).href);
    await page.waitForSelector('body[data-state="ready"]');
    return { page, context };
  });
}
// One zoom step: the page's script time for a click on `button`, and the time until the frame
// after it has been drawn.
function zoomTime(page, button) {
  return page.$eval(button, (element) => {
    const started = performance.now();
    element.click();
    const script = performance.now() - started;
    return new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => resolve({ script, frame: performance.now() - started }))),
    );
  });
}

// The plan of the 8192 x 8192 plane and its zoom steps, on the served page.
async function measureZoom() {
  const huge = planMap(folder, 'Huge.WWD', hugePlaneLines);
  const { page, context } = await openPage(chromium.browser, served.origin);
  const plans = [];
  const scripts = [];
  const frames = [];
  for (let i = 0; i < runs; i += 1) {
    await settle();
    plans.push((await pageRun(page, huge)).plan);
    await page.waitForSelector('#plane[data-complete="true"]', { state: 'attached' });
    for (const button of ['#zoom-in', '#zoom-out']) {
      while (await page.isEnabled(button)) {
        await settle();
        const { script, frame } = await zoomTime(page, button);
        scripts.push(script);
        frames.push(frame);
      }
    }
  }
  await context.close();
  const worst = (times) => Math.max(...times).toFixed(1);
  console.log(`the 8192 x 8192 plane (${runs} runs, ${scripts.length} zoom steps; goal 100 ms each)`);
  console.log(`  the plan:             median ${median(plans).toFixed(1)} ms, worst ${worst(plans)} ms`);
  console.log(`  a zoom step's script: median ${median(scripts).toFixed(1)} ms, worst ${worst(scripts)} ms`);
  console.log(`  to its next frame:    median ${median(frames).toFixed(1)} ms, worst ${worst(frames)} ms`);
}

// Chooses the first two switches in reading order with the plan's `s` key, as a keyboard does
// (the first zooms in to it), and answers the script's time and the time until the frame after
// each; then the same for showing every link at once.
function linkTimes(page) {
  return page.evaluate(() => {
    const framed = (started, script) =>
      new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve({ script, frame: performance.now() - started }))));
    const press = () => {
      const started = performance.now();
      document.getElementById('plan-view').dispatchEvent(new KeyboardEvent('keydown', { key: 's', bubbles: true }));
      return framed(started, performance.now() - started);
    };
    let started = 0;
    return press().then((first) => press().then((chosen) => {
      const lines = document.querySelectorAll('#plan-marks .chosen-links line').length;
      const toggle = document.getElementById('show-links');
      started = performance.now();
      toggle.click();
      return framed(started, performance.now() - started).then((all) => {
        const drawn = document.querySelectorAll('#plan-marks .all-links line').length;
        toggle.click();
        return { first, chosen, all, lines, drawn };
      });
    }));
  });
}

// One switch's links, and all of them, on the 8192 x 8192 plane with 1,000 switches and on a map
// of 100,000 switches, on the served page.
async function measureLinks() {
  const maps = [
    ['the 8192 x 8192 plane, 1,000 switches', planMap(folder, 'HugeWired.WWD', [...hugePlaneLines, 'switches 1000'])],
    ['100,000 switches on 500 x 400 tiles', planMap(folder, 'Wired.WWD', ['compressed', 'plane 500 400 0', 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1', 'switches 100000'])],
  ];
  const { page, context } = await openPage(chromium.browser, served.origin);
  for (const [label, map] of maps) {
    const taken = [];
    for (let i = 0; i < runs; i += 1) {
      await settle();
      await pageRun(page, map);
      await settle();
      taken.push(await linkTimes(page));
    }
    const of = (key, part) => median(taken.map((t) => t[key][part])).toFixed(1);
    const worst = (key) => Math.max(...taken.map((t) => t[key].frame)).toFixed(1);
    console.log(`${label} (${runs} runs; one switch's links, ${taken[0].lines} line(s), goal one frame)`);
    console.log(`  the first switch, zoomed to and brought into view: script ${of('first', 'script')} ms, to its next frame ${of('first', 'frame')} ms (worst ${worst('first')})`);
    console.log(`  the next switch's links: script ${of('chosen', 'script')} ms, to its next frame ${of('chosen', 'frame')} ms (worst ${worst('chosen')})`);
    console.log(`  Show all links (${taken[0].drawn} lines): script ${of('all', 'script')} ms, to its next frame ${of('all', 'frame')} ms (worst ${worst('all')})`);
  }
  await context.close();
}

if (!packOnly) {
  await measureZoom();
  await measureLinks();
}
console.log(`tovrik.wasm: ${statSync(join(webDir, 'tovrik.wasm')).size} bytes`);
await chromium.close();
served.server.close();
floorServed.server.close();
rmSync(folder, { recursive: true, force: true });
