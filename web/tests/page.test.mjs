// The page as a map maker gets it, in headless Chromium: the one-file tovrik.html opened from
// disk, a page that cannot run saying why, each kind of failed map with its own status, and a
// read error told apart from memory that runs out.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { benchMap, choose, launch, nativeData, nativeRun, openPage, serve, sourceDir, webDir, withoutPause } from './harness.mjs';

const demoPath = join(sourceDir, 'examples', 'Demo.WWD');
const demoBytes = readFileSync(demoPath);
const expectedConsole = readFileSync(join(sourceDir, 'tests', 'expected', 'demo_console.txt'), 'utf8');
const expectedStats = readFileSync(join(sourceDir, 'tests', 'expected', 'demo_statz.txt'));
const onePage = join(webDir, 'tovrik.html');

// The demo map with every item's logic renamed, so that its objects are no item at all.
function demoWithoutItems() {
  let bytes = Buffer.from(demoBytes);
  for (const [from, to] of [
    ['InGameIcon', 'InGameXcon'],
    ['CoveredPowerup', 'CoveredPowerdn'],
    ['GiantRock', 'GiantRoxx'],
    ['SecretSwitch', 'SecretSwatch'],
    ['TileTriggerSwitch', 'TileTriggerSwatch'],
    ['SecretTeleporterTrigger', 'SecretTeleporterTrixxer'],
  ]) {
    bytes = Buffer.from(bytes.toString('latin1').replaceAll(from, to), 'latin1');
  }
  return bytes;
}

// The demo map whose main plane is not marked as the main plane.
function demoWithoutMainPlane() {
  const bytes = Buffer.from(demoBytes);
  const name = bytes.indexOf('Action\0', 1524, 'latin1');
  assert.notEqual(name, -1);
  // The plane's record starts 16 bytes before its name; its flags are 8 bytes in.
  bytes[name - 16 + 8] &= 0xfe;
  return bytes;
}

let chromium;
let folder;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tovrik-page-'));
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  if (folder) {
    rmSync(folder, { recursive: true, force: true });
  }
});

// A fresh page opened at `url`, with every request, failed request and error recorded; `setUp`
// may change the context before the page is opened.
async function openAt(url, { setUp = async () => {}, contextOptions = {} } = {}) {
  const context = await chromium.browser.newContext({ acceptDownloads: true, ...contextOptions });
  await setUp(context);
  const page = await context.newPage();
  const requests = [];
  const failed = [];
  const problems = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('requestfailed', (request) => failed.push(request.url()));
  page.on('response', (response) => response.status() >= 400 && failed.push(response.url()));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(url);
  return { context, page, requests, failed, problems };
}

async function downloadStats(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('a#stats')]);
  const file = join(folder, `download-${Date.now()}`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), bytes: readFileSync(file) };
}

const statusOf = (page) =>
  page.$eval('#status', (status) => ({
    text: status.textContent,
    role: status.getAttribute('role'),
    visible: status.checkVisibility(),
  }));

describe('tovrik.html opened from disk', () => {
  test('lists the demo map with the native console text and stats file, and asks nothing of the net', async () => {
    const opened = await openAt(pathToFileURL(onePage).href);
    try {
      const { page } = opened;
      await page.waitForSelector('body[data-state="ready"]');
      await choose(page, demoPath);
      assert.equal(await page.getAttribute('body', 'data-state'), 'done');
      assert.equal(await page.textContent('#console'), withoutPause(expectedConsole));
      const stats = await downloadStats(page);
      assert.equal(stats.name, 'Demo_statz.txt');
      assert.deepEqual(stats.bytes, expectedStats);
      assert.deepEqual((await statusOf(page)).text, '26 entries listed.');
      assert.deepEqual(
        opened.requests.filter((url) => !/^(file|blob|data):/.test(url)),
        [],
        'the page asked for something that is not within it',
      );
      assert.deepEqual(
        opened.requests.filter((url) => url.startsWith('file:')),
        [pathToFileURL(onePage).href],
        'the page loaded a file beside it',
      );
      assert.deepEqual(opened.failed, []);
      assert.deepEqual(opened.problems, []);
    } finally {
      await opened.context.close();
    }
  });

  test('holds a strict policy: its inline script and style by hash, no connections, and its icon', () => {
    const html = readFileSync(onePage, 'utf8');
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html)[1];
    assert.match(policy, /(^|; )default-src 'none'(;|$)/);
    assert.match(policy, /(^|; )connect-src 'none'(;|$)/);
    assert.match(policy, /(^|; )script-src 'sha256-[A-Za-z0-9+/=]+' 'wasm-unsafe-eval'(;|$)/);
    assert.match(policy, /(^|; )style-src 'sha256-[A-Za-z0-9+/=]+'(;|$)/);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*|https?:/);
    assert.equal((html.match(/<script/g) ?? []).length, 1);
    const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
    const script = /<script type="module">([\s\S]*?)<\/script>/.exec(html)[1];
    const style = /<style>([\s\S]*?)<\/style>/.exec(html)[1];
    assert.ok(policy.includes(`script-src ${hash(script)} `));
    assert.ok(policy.includes(`style-src ${hash(style)};`));
    assert.doesNotMatch(html, /<script[^>]* src=|<link rel="stylesheet"/);
    assert.match(html, /<link rel="icon" type="image\/svg\+xml" href="data:image\/svg\+xml;base64,/);
  });

  test('says so on the page when there is no WebAssembly', async () => {
    const opened = await openAt(pathToFileURL(onePage).href, {
      setUp: (context) =>
        context.addInitScript(() => {
          delete globalThis.WebAssembly;
        }),
    });
    try {
      await opened.page.waitForSelector('body[data-state="unavailable"]');
      const status = await statusOf(opened.page);
      assert.equal(status.role, 'alert');
      assert.ok(status.visible);
      assert.match(status.text, /^This page cannot read maps in this browser: it has no WebAssembly/);
      assert.equal(await opened.page.isDisabled('#map'), true);
    } finally {
      await opened.context.close();
    }
  });

  test('says so on the page when scripts are blocked', async () => {
    const opened = await openAt(pathToFileURL(onePage).href, { contextOptions: { javaScriptEnabled: false } });
    try {
      assert.ok(await opened.page.isVisible('noscript p.blocked, p.blocked'));
      assert.match(await opened.page.textContent('#status'), /scripts or\s+WebAssembly are blocked in this browser/);
    } finally {
      await opened.context.close();
    }
  });
});

describe('the served page', () => {
  let served;
  before(async () => {
    served = await serve();
  });
  after(() => served?.server.close());

  test('whose module cannot be loaded shows the reason on the page', async () => {
    const opened = await openAt(`${served.origin}/index.html`, {
      setUp: (context) => context.route('**/tovrik.wasm', (route) => route.fulfill({ status: 404, body: '' })),
    });
    try {
      await opened.page.waitForSelector('body[data-state="unavailable"]');
      const status = await statusOf(opened.page);
      assert.equal(status.role, 'alert');
      assert.ok(status.visible);
      assert.match(status.text, /^This page cannot read maps in this browser: its WebAssembly module could not be loaded \(.+\)\.$/);
    } finally {
      await opened.context.close();
    }
  });

  test('has its icon, and no request fails', async () => {
    const opened = await openAt(`${served.origin}/index.html`);
    try {
      await opened.page.waitForSelector('body[data-state="ready"]');
      await choose(opened.page, demoPath);
      const icon = await opened.page.$eval('link[rel="icon"]', (link) => link.href);
      assert.equal(icon, `${served.origin}/tovrik.svg`);
      const response = await opened.page.request.get(icon);
      assert.equal(response.status(), 200);
      assert.deepEqual(await response.body(), readFileSync(join(sourceDir, 'tools', 'icon', 'tovrik.svg')));
      assert.deepEqual(opened.failed, []);
      assert.deepEqual(opened.problems, []);
    } finally {
      await opened.context.close();
    }
  });

  describe('a map that stops before its listing, or has no items', () => {
    test('shows its own status: the stop line as an alert, or that there are no items', async () => {
      const cases = [
        { name: 'Unrecognised.WWD', bytes: Buffer.from('This is not a map at all.\n'), code: 'not-a-map' },
        { name: 'Damaged.WWD', bytes: demoBytes.subarray(0, 1700), code: 'damaged' },
        { name: 'NoMainPlane.WWD', bytes: demoWithoutMainPlane(), code: 'no-main-plane' },
        { name: 'NoObjects.WWD', bytes: readFileSync(benchMap(folder, 'NoObjects.WWD', 0, false)), code: 'no-objects' },
        { name: 'NoItems.WWD', bytes: demoWithoutItems(), items: false },
      ];
      const opened = await openPage(chromium.browser, served.origin);
      try {
        for (const { name, bytes, items, code } of cases) {
          const native = nativeRun(bytes, name);
          const file = join(folder, name);
          writeFileSync(file, bytes);
          await choose(opened.page, file);
          assert.equal(await opened.page.textContent('#console'), withoutPause(native.console), name);
          const status = await statusOf(opened.page);
          assert.ok(status.visible, name);
          assert.doesNotMatch(status.text, /0 entries listed|Ready/, name);
          if (items === false) {
            assert.match(native.console, /Total number of Secrets: 0\n/);
            assert.deepEqual(status, { text: 'No items on this map.', role: 'status', visible: true }, name);
          } else {
            const lines = withoutPause(native.console).trimEnd().split('\n');
            assert.deepEqual(status, { text: lines[lines.length - 1].trim(), role: 'alert', visible: true }, name);
            // The stop comes as data: its line and the data forms' code of its reason.
            assert.equal(await opened.page.$eval('#status', (s) => s.dataset.errorCode), code, name);
            assert.equal(await opened.page.$eval('#status', (s) => getComputedStyle(s).color), 'rgb(176, 0, 32)');
          }
        }
        assert.deepEqual(opened.foreign, []);
        assert.deepEqual(opened.problems, []);
      } finally {
        await opened.context.close();
      }
    });
  });

  describe('a file larger than the reader takes', () => {
    test('is refused by its size with the native line, without being read', async () => {
      // A sparse file of a map's header and 1.1 GiB of nothing: the page has no room for it and
      // must not try to make any.
      const name = 'Huge.WWD';
      const file = join(folder, name);
      writeFileSync(file, demoBytes.subarray(0, 1524));
      truncateSync(file, 1100 * 1024 * 1024);
      const native = withoutPause(nativeData([name], folder).output.toString('utf8'));
      assert.match(native, / The map is too large to read: it holds more than 1024 MiB\.\n\n$/);
      const opened = await openPage(chromium.browser, served.origin);
      try {
        await choose(opened.page, file);
        assert.equal(await opened.page.textContent('#console'), native);
        assert.deepEqual(await statusOf(opened.page), {
          text: 'The map is too large to read: it holds more than 1024 MiB.',
          role: 'alert',
          visible: true,
        });
        assert.deepEqual(opened.problems, []);
      } finally {
        await opened.context.close();
        rmSync(file);
      }
    });
  });

  describe('a run that fails in the worker', () => {
    test('is told by its kind: a file that cannot be read, an abort and memory are not one line', async () => {
      const cases = [
        { thrown: ['NotReadableError', 'The requested file could not be read.'], status: /^This map's file can no longer be read \(NotReadableError: The requested file could not be read\.\)/ },
        { thrown: ['NotFoundError', 'A requested file could not be found.'], status: /^This map's file can no longer be read \(NotFoundError/ },
        { thrown: ['AbortError', 'The operation was aborted.'], status: /^This map could not be read \(AbortError: The operation was aborted\.\)\. Another map can be chosen\.$/ },
        { thrown: ['Error', 'abort() was called'], status: /^This map could not be read \(Error: abort\(\) was called\)/ },
        { thrown: ['RangeError', 'out of memory'], status: /^This map needs more memory than this browser tab can give/ },
      ];
      for (const { thrown, status } of cases) {
        const opened = await openPage(chromium.browser, served.origin);
        try {
          const [worker] = opened.page.workers().length ? opened.page.workers() : [await opened.page.waitForEvent('worker')];
          await worker.evaluate(
            ([name, message]) =>
              ready.then((module) => {
                module._TovrikRun = () => {
                  throw name === 'RangeError'
                    ? new RangeError(message)
                    : name === 'Error'
                      ? new Error(message)
                      : new DOMException(message, name);
                };
              }),
            thrown,
          );
          await choose(opened.page, demoPath);
          assert.equal(await opened.page.getAttribute('body', 'data-state'), 'error', thrown[0]);
          const shown = await statusOf(opened.page);
          assert.match(shown.text, status, thrown[0]);
          assert.equal(shown.role, 'alert', thrown[0]);
          await choose(opened.page, demoPath);
          assert.equal(await opened.page.textContent('#console'), withoutPause(expectedConsole));
        } finally {
          await opened.context.close();
        }
      }
    });
  });
});
