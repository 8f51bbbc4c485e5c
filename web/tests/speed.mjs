// Times the browser edition against the native program, side by side, run after run, by the
// page's own clock from the file input's change event to `done` (tables, plans and thumbnails
// drawn), on the served page and on the one-file tovrik.html opened from disk:
// - one generated map, against one whole native run in an empty folder; the page's time split
//   into reading the file, the module, taking its results and the page's own work once they
//   came, with the time it took to show the console text, which comes before them;
// - a level pack of small generated maps, against one native `--json` run over the same files;
// - the largest plane the page draws, 8192 x 8192 tiles: the plan's time and each zoom step's, in
//   and out, the script's time for the click and the time to the frame after it (goal: 100 ms).
// usage: node speed.mjs [objects [runs [maps]]]   (with the variables that the browser tests take)
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { benchMap, hugePlaneLines, launch, nativeExe, openPage, planMap, serve, webDir } from './harness.mjs';

const objects = Number(process.argv[2] ?? 100000);
const runs = Number(process.argv[3] ?? 5);
const packSize = Number(process.argv[4] ?? 100);
const folder = mkdtempSync(join(tmpdir(), 'tovrik-speed-'));
const file = benchMap(folder, 'Bench.WWD', objects, true);
const packFolder = join(folder, 'pack');
mkdirSync(packFolder);
const packNames = [];
for (let i = 0; i < packSize; i += 1) {
  const name = `Level${String(i + 1).padStart(3, '0')}.WWD`;
  benchMap(packFolder, name, 20 + ((i * 37) % 200), i % 2 === 0);
  packNames.push(name);
}

function timed(args, cwd) {
  const start = process.hrtime.bigint();
  const run = spawnSync(nativeExe, args, { cwd, stdio: ['ignore', 'ignore', 'inherit'] });
  if (run.status !== 0) {
    throw new Error(`tovrik ${args[0]} ended with ${run.status}`);
  }
  return Number(process.hrtime.bigint() - start) / 1e6;
}

function nativeOnce() {
  const work = mkdtempSync(join(folder, 'native-'));
  try {
    return timed([file], work);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// Chooses `files` on a page that is not busy, and answers the page's timings of the run.
async function pageRun(page, files) {
  await page.evaluate(() => {
    document.body.dataset.state = 'ready';
  });
  await page.setInputFiles('#map', files);
  await page.waitForSelector('body[data-state="done"]');
  return page.evaluate(() => window.tovrikTimings);
}

const served = await serve();
const chromium = await launch();
const packFiles = packNames.map((name) => join(packFolder, name));
const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
const list = (times) => times.map((t) => t.toFixed(0)).join(' ');

// Each run starts on a quiet machine: what the page does after a run (drawing, collecting garbage)
// is over before the next run of either side is timed.
const settle = () => new Promise((resolve) => setTimeout(resolve, 300));

// Times the page opened at `url` against native runs taken between its runs.
async function measure(label, open) {
  const { page, context } = await open();
  const native = [];
  const web = [];
  const nativePack = [];
  const webPack = [];
  for (let i = 0; i < runs; i += 1) {
    await settle();
    native.push(nativeOnce());
    await settle();
    web.push(await pageRun(page, file));
    await settle();
    nativePack.push(timed(['--json', ...packNames], packFolder));
    await settle();
    webPack.push((await pageRun(page, packFiles)).total);
  }
  await context.close();
  const part = (key) => median(web.map((t) => t[key])).toFixed(1);
  const webTotal = web.map((t) => t.total);
  console.log(`${label}`);
  console.log(`  one map: ${objects} objects, compressed, ${statSync(file).size} bytes (medians of ${runs} runs)`);
  console.log(`    native run:  ${median(native).toFixed(1)} ms  (${list(native)})`);
  console.log(
    `    browser run: ${median(webTotal).toFixed(1)} ms  (${list(webTotal)}); reading ${part('read')}, module ${part('module')},` +
      ` taking the results ${part('extract')}, page ${part('page')} (of which the plan ${part('plan')}); the console text` +
      ` shown meanwhile in ${part('listing')}`,
  );
  console.log(`    ratio: ${(median(webTotal) / median(native)).toFixed(2)} (goal 2.00)`);
  console.log(`    module / native run: ${(median(web.map((t) => t.module)) / median(native)).toFixed(2)}`);
  console.log(`  level pack: ${packSize} maps of 20 to 219 objects`);
  console.log(`    native --json: ${median(nativePack).toFixed(1)} ms  (${list(nativePack)})`);
  console.log(`    browser:       ${median(webPack).toFixed(1)} ms  (${list(webPack)})`);
  console.log(`    ratio: ${(median(webPack) / median(nativePack)).toFixed(2)} (goal 5.00)`);
}

await measure('the served page', () => openPage(chromium.browser, served.origin));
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

await measureZoom();
console.log(`tovrik.wasm: ${statSync(join(webDir, 'tovrik.wasm')).size} bytes`);
await chromium.close();
served.server.close();
rmSync(folder, { recursive: true, force: true });
