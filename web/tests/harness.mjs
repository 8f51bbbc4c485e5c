// What the browser tests share: a static server for the built page on 127.0.0.1, headless
// Chromium, and native runs of the same bytes to compare with.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { after, before } from 'node:test';

// playwright-core is installed by `npm ci` into the build folder that TOVRIK_TEST_TOOLS names.
const { chromium } = createRequire(join(process.env.TOVRIK_TEST_TOOLS, 'package.json'))('playwright-core');

export const webDir = process.env.TOVRIK_WEB_DIR;
// The same page with a module whose memory cannot grow past 64 MiB.
export const cappedWebDir = process.env.TOVRIK_CAPPED_WEB_DIR;
export const nativeExe = process.env.TOVRIK_EXE;
export const sourceDir = process.env.TOVRIK_SOURCE_DIR;
export const makeBenchMap = process.env.TOVRIK_MAKE_BENCH_MAP;
export const makePlanMap = process.env.TOVRIK_MAKE_PLAN_MAP;
export const pausePrompt = 'Press any key to continue . . . \n';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// Serves `dir` on a free port of 127.0.0.1; answers the server and its address.
export async function serve(dir = webDir) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(dir, path === '/' ? 'index.html' : path);
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

export async function launch() {
  // Playwright starts Chromium with a fresh user-data-dir of its own and removes it afterwards.
  const browser = await chromium.launch({
    executablePath: process.env.TOVRIK_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
    },
  };
}

// A fresh page on the served edition that records every request, console error and CSP report;
// `options` are more of its context's (such as its locale).
export async function openPage(browser, origin, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 }, ...options });
  const page = await context.newPage();
  const foreign = [];
  const problems = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(origin) || url.startsWith('blob:')) {
      return route.continue();
    }
    foreign.push(url);
    return route.abort();
  });
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push(message.text());
    }
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(`${origin}/index.html`);
  await page.waitForSelector('body[data-state="ready"]');
  return { context, page, foreign, problems };
}

// Runs `body` on a fresh page of the edition served at `origin`, which must ask for nothing that is
// not its own and report no error.
export async function withOpenPage(browser, origin, body) {
  const opened = await openPage(browser, origin);
  try {
    await body(opened.page);
    assert.deepEqual(opened.foreign, [], 'the page asked for something that is not its own');
    assert.deepEqual(opened.problems, [], 'the page reported errors');
  } finally {
    await opened.context.close();
  }
}

// Chooses `file` (or several) with the file button, or a folder with the folder button, and
// waits until the run has ended.
export async function choose(page, file, button = '#map') {
  await page.evaluate(() => {
    document.body.dataset.state = 'chosen';
  });
  await page.setInputFiles(button, file);
  await page.waitForSelector('body[data-state="done"], body[data-state="error"]');
}

// The width `selector` is laid out at once it has stayed the same over several frames: a plan
// is fitted again after the window changes size, one frame or more later.
export async function settledWidth(page, selector) {
  return page.$eval(selector, async (element) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    let width = element.getBoundingClientRect().width;
    for (let same = 0; same < 3; ) {
      await frame();
      const now = element.getBoundingClientRect().width;
      same = now === width ? same + 1 : 0;
      width = now;
    }
    return width;
  });
}

// What the native program prints and writes for `bytes` stored as `name` in an empty folder.
export function nativeRun(bytes, name) {
  const folder = mkdtempSync(join(tmpdir(), 'tovrik-native-'));
  try {
    writeFileSync(join(folder, name), bytes);
    const run = spawnSync(nativeExe, [name], { cwd: folder, stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 30 });
    const statsNames = readdirSync(folder).filter((file) => file !== name);
    const stats = statsNames.length === 1 ? readFileSync(join(folder, statsNames[0])) : null;
    return { console: run.stdout.toString('utf8'), statsName: statsNames[0] ?? null, stats };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The standard output of the native program run with `args` in `folder`, and its exit code.
export function nativeData(args, folder) {
  const run = spawnSync(nativeExe, args, { cwd: folder, stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 30 });
  return { output: run.stdout, status: run.status };
}

// The native console text without the closing wait, which the page does not have.
export function withoutPause(text) {
  return text.endsWith(pausePrompt) ? text.slice(0, -pausePrompt.length) : text;
}

// The one JSON line of the native program on the map `name` in `folder`.
export function nativeJson(folder, name) {
  return JSON.parse(nativeData(['--json', name], folder).output.toString('utf8'));
}

// Chooses the map `file`, stored as `name`, and checks that the page listed it with the native
// program's console text; answers the native run.
export async function showMap(page, file, name) {
  await choose(page, file);
  assert.equal(await page.getAttribute('body', 'data-state'), 'done', name);
  const native = nativeRun(readFileSync(file), name);
  assert.equal(await page.textContent('#console'), withoutPause(native.console), name);
  return native;
}

// A generated map of `objects` objects, compressed or not.
export function benchMap(folder, name, objects, compressed) {
  const file = join(folder, name);
  execFileSync(makeBenchMap, [file, String(objects), ...(compressed ? ['--compressed'] : [])], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return file;
}

// A map written by the plan tests' document writer from its description, one line a step.
export function planMap(folder, name, lines) {
  const file = join(folder, name);
  execFileSync(makePlanMap, [file], { input: `${lines.join('\n')}\n`, stdio: ['pipe', 'ignore', 'inherit'] });
  return file;
}

// The thumbnails of the pack's rows, in the order shown: each { width, height, pixels } (RGBA,
// row after row), or null for a row without one. They are read from a copy, since a thumbnail's
// canvas shows a bitmap and has no 2D context.
export function thumbnailPixels(page) {
  return page.$$eval('#pack tbody tr', (rows) =>
    rows.map((row) => {
      const canvas = row.cells[0].querySelector('canvas');
      if (!canvas) {
        return null;
      }
      const { width, height } = canvas;
      const context = Object.assign(document.createElement('canvas'), { width, height }).getContext('2d');
      context.drawImage(canvas, 0, 0);
      return { width, height, pixels: Array.from(context.getImageData(0, 0, width, height).data) };
    }),
  );
}

// The largest plane the page draws, for the plan's tests and the speed script: 8192 x 8192 tiles
// of 1 (the paper), with a wall of 20 along the top and the left, a block of 3 from tile 100 to
// 3099, a block of 241 at 5000 and 2000 coins spread over it.
export const hugePlaneLines = [
  'compressed',
  'plane 8192 8192 1',
  'rect 0 0 8192 4 20',
  'rect 0 0 4 8192 20',
  'rect 100 100 3000 3000 3',
  'rect 5000 5000 40 40 241',
  'spread 2000 InGameIcon GAME_INGAMEICONZ_POWERUPZ_COIN',
];

// What a suite of browser tests shares: a temporary folder named from `prefix`, made at once, and
// the served edition in Chromium, started before the suite's tests; all of it is gone after them.
// `withPage(body)` runs `body` on a fresh page of the served edition, as withOpenPage does.
export function browserSuite(prefix) {
  const folder = mkdtempSync(join(tmpdir(), prefix));
  let served = null;
  let launched = null;
  before(async () => {
    served = await serve();
    launched = await launch();
  });
  after(async () => {
    await launched?.close();
    served?.server.close();
    rmSync(folder, { recursive: true, force: true });
  });
  return { folder, withPage: (body) => withOpenPage(launched.browser, served.origin, body) };
}
