// The browser edition in headless Chromium: the demo map's listing, download and markers, bad
// files against the native program, a dropped file, and the links between listing and plan.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { benchMap, browserSuite, choose, nativeRun, sourceDir, withoutPause } from './harness.mjs';

const demoPath = join(sourceDir, 'examples', 'Demo.WWD');
const demoBytes = readFileSync(demoPath);
const expectedConsole = readFileSync(join(sourceDir, 'tests', 'expected', 'demo_console.txt'), 'utf8');
const expectedStats = readFileSync(join(sourceDir, 'tests', 'expected', 'demo_statz.txt'));

// The demo map's entries as the expected console lists them: section, number, column, row.
function expectedEntries() {
  const entries = [];
  let section = '';
  for (const line of expectedConsole.split('\n')) {
    const heading = /^Counting (.+): $/.exec(line);
    if (heading) {
      section = heading[1];
    }
    const entry = /^#(\d+)  .*\|  Tile: \((\d+),(\d+)\)$/.exec(line);
    if (entry) {
      entries.push({ section, number: entry[1], column: entry[2], row: entry[3], line });
    }
  }
  return entries;
}

const { folder, withPage } = browserSuite('tovrik-maps-');

async function downloadStats(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('a#stats')]);
  const file = join(folder, `download-${Date.now()}`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), bytes: readFileSync(file) };
}

describe('the demo map', () => {
  test('shows the console text and offers the stats file byte for byte', async () => {
    await withPage(async (page) => {
      await choose(page, demoPath);
      assert.equal(await page.getAttribute('body', 'data-state'), 'done');
      assert.equal(await page.textContent('#console'), withoutPause(expectedConsole));
      assert.equal(await page.isVisible('a#stats'), true);
      const stats = await downloadStats(page);
      assert.equal(stats.name, 'Demo_statz.txt');
      assert.deepEqual(stats.bytes, expectedStats);
      if (process.env.TOVRIK_SCREENSHOT) {
        await page.hover('#plane [data-section="Secrets"][data-number="3"]');
        await page.screenshot({ path: process.env.TOVRIK_SCREENSHOT, fullPage: false });
      }
    });
  });

  test('draws one marker per entry on its tile', async () => {
    await withPage(async (page) => {
      await choose(page, demoPath);
      const markers = await page.$$eval('#plane [data-section]', (elements) =>
        elements.map((e) => ({
          section: e.dataset.section,
          number: e.dataset.number,
          column: e.dataset.column,
          row: e.dataset.row,
        })),
      );
      const expected = expectedEntries().map(({ line, ...entry }) => entry);
      assert.equal(expected.length, 26);
      assert.deepEqual(markers, expected);
      assert.equal(await page.isVisible('#outside-area'), false);
    });
  });

  test('a marker shows its entry line on hover and on focus', async () => {
    await withPage(async (page) => {
      await choose(page, demoPath);
      const entries = expectedEntries();
      for (const index of [0, 9, 25]) {
        const { section, number, line } = entries[index];
        const marker = `#plane [data-section="${section}"][data-number="${number}"]`;
        await page.hover(marker);
        assert.equal(await page.textContent('#tip'), line);
        await page.mouse.move(0, 0);
        await page.focus(marker);
        assert.equal(await page.isVisible('#tip'), true);
        assert.equal(await page.textContent('#tip'), line);
      }
    });
  });

  test('clicking an entry line highlights its marker and brings it into view', async () => {
    await withPage(async (page) => {
      await choose(page, demoPath);
      for (const { section, number, line } of [expectedEntries()[4], expectedEntries()[22]]) {
        const point = await page.evaluate((wanted) => {
          const walker = document.createTreeWalker(document.getElementById('console'), NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const at = node.data.indexOf(wanted);
            if (at !== -1) {
              const range = document.createRange();
              range.setStart(node, at + 2);
              range.setEnd(node, at + 4);
              const view = document.getElementById('console');
              view.scrollIntoView({ block: 'start' });
              const top = range.getBoundingClientRect().top - view.getBoundingClientRect().top;
              view.scrollTop += top - view.clientHeight / 2;
              const box = range.getBoundingClientRect();
              return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
            }
          }
          return null;
        }, line);
        assert.notEqual(point, null);
        await page.mouse.click(point.x, point.y);
        const marker = `#plane [data-section="${section}"][data-number="${number}"]`;
        assert.equal(await page.$eval(marker, (e) => e.classList.contains('highlight')), true);
        assert.equal(await page.$$eval('#plane .highlight', (e) => e.length), 1);
        const inView = await page.$eval(marker, (e) => {
          const box = e.getBoundingClientRect();
          const view = document.getElementById('plan-view').getBoundingClientRect();
          return box.top >= view.top && box.bottom <= view.bottom && box.top >= 0 && box.bottom <= innerHeight;
        });
        assert.equal(inView, true);
        assert.equal(await page.evaluate(() => String(getSelection())), line);
      }
    });
  });

  test('a dropped file is run like a chosen one', async () => {
    await withPage(async (page) => {
      const transfer = await page.evaluateHandle((bytes) => {
        const data = new DataTransfer();
        data.items.add(new File([new Uint8Array(bytes)], 'Demo.WWD'));
        return data;
      }, [...demoBytes]);
      await page.dispatchEvent('body', 'dragover', { dataTransfer: transfer });
      await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
      await page.waitForSelector('body[data-state="done"]');
      assert.equal(await page.textContent('#console'), withoutPause(expectedConsole));
      assert.equal(await page.$$eval('#plane [data-section]', (e) => e.length), 26);
    });
  });
});

// The demo map with its bomb moved to pixel column -1, whose tile column is 2^27 - 1.
function demoWithBombOffThePlane() {
  const bytes = Buffer.from(demoBytes);
  const texts = bytes.indexOf('InGameIconGAME_INGAMEICONZ_TOOLZ_BOMBZ');
  // An object record is 284 fixed bytes and then its texts, the name (here empty) first.
  const record = texts - 284;
  assert.equal(bytes.readUInt32LE(record + 4), 0);
  assert.equal(bytes.readUInt32LE(record + 8), 'InGameIcon'.length);
  assert.equal(bytes.readUInt32LE(record + 20), 112);
  bytes.writeUInt32LE(0xffffffff, record + 20);
  return bytes;
}

describe('an entry whose tile lies outside the plane', () => {
  test('is listed under the plan and not drawn', async () => {
    const bytes = demoWithBombOffThePlane();
    const file = join(folder, 'Demo.WWD');
    writeFileSync(file, bytes);
    const native = nativeRun(bytes, 'Demo.WWD');
    const line = '#1  Bomb   |  Tile: (134217727,4)';
    assert.ok(native.console.includes(`${line}\n`));
    await withPage(async (page) => {
      await choose(page, file);
      assert.equal(await page.textContent('#console'), withoutPause(native.console));
      assert.deepEqual(await page.$$eval('#outside li', (items) => items.map((i) => i.textContent)), [line]);
      assert.equal(await page.$$eval('#plane [data-section]', (e) => e.length), 25);
      assert.equal(await page.$$eval('#plane [data-column="134217727"]', (e) => e.length), 0);
      await page.click('#outside li');
      assert.equal(await page.evaluate(() => String(getSelection())), line);
    });
  });
});

describe('bad files', () => {
  test('show exactly the native console text, and a stats file only where it writes one', async () => {
    const compressed = readFileSync(benchMap(folder, 'Packed.WWD', 40, true));
    const damaged = Buffer.from(compressed);
    for (let i = 1700; i < 1760; i += 1) {
      damaged[i] ^= 0x5a;
    }
    const cases = [
      { name: 'Empty.WWD', bytes: Buffer.alloc(0) },
      { name: 'One.WWD', bytes: Buffer.from([0xf4]) },
      { name: 'Unrecognised.WWD', bytes: Buffer.from('This is not a map at all.\n') },
      { name: 'NoExtension', bytes: Buffer.from([0x05, 0xf4, 0, 0]) },
      { name: 'CutInHeader.WWD', bytes: demoBytes.subarray(0, 700) },
      { name: 'CutInPlanes.WWD', bytes: demoBytes.subarray(0, 1700) },
      { name: 'CutInObjects.WWD', bytes: demoBytes.subarray(0, demoBytes.length - 300) },
      { name: 'CutCompressed.WWD', bytes: compressed.subarray(0, compressed.length / 2) },
      { name: 'Damaged.WWD', bytes: damaged },
    ];
    await withPage(async (page) => {
      for (const { name, bytes } of cases) {
        const native = nativeRun(bytes, name);
        const file = join(folder, name);
        writeFileSync(file, bytes);
        await choose(page, file);
        assert.equal(await page.getAttribute('body', 'data-state'), 'done', name);
        assert.equal(await page.textContent('#console'), withoutPause(native.console), name);
        assert.equal(await page.isVisible('a#stats'), native.stats !== null, name);
        if (native.stats !== null) {
          const stats = await downloadStats(page);
          assert.equal(stats.name, native.statsName, name);
          assert.deepEqual(stats.bytes, native.stats, name);
        }
      }
    });
  });
});

describe('a run that the module ends without an error of its own', () => {
  test('is a failed run told by the code the module left, never by words, and the page takes the next map', async () => {
    const cases = [
      // The module ends on its way out of a call in which memory ran out: it left the code.
      { thrown: 'memory', status: /^This map needs more memory than this browser tab can give/ },
      // An end whose message speaks of memory, without the code, is not taken for memory.
      { thrown: 'abort', status: /^This map could not be read \(RuntimeError: Aborted\(OOM\)\)\. Another map can be chosen\.$/ },
      // A C++ exception let out as a bare number.
      { thrown: 'number', status: /^This map could not be read \(the run failed\)\. Another map can be chosen\.$/ },
    ];
    for (const { thrown, status } of cases) {
      await withPage(async (page) => {
        const [worker] = page.workers().length ? page.workers() : [await page.waitForEvent('worker')];
        await worker.evaluate(
          (kind) =>
            ready.then((module) => {
              if (kind === 'memory') {
                const reason = facts.errorCodes.indexOf('out-of-memory');
                module._TovrikFailure = () => reason;
              }
              const value =
                kind === 'number'
                  ? 20361024
                  : new WebAssembly.RuntimeError(kind === 'memory' ? 'Aborted(native code called abort())' : 'Aborted(OOM)');
              module._TovrikRun = () => {
                throw value;
              };
            }),
          thrown,
        );
        await choose(page, demoPath);
        assert.equal(await page.getAttribute('body', 'data-state'), 'error', thrown);
        assert.match(await page.textContent('#status'), status, thrown);
        assert.equal(await page.isVisible('#console'), false);
        assert.equal(await page.isVisible('a#stats'), false);
        await choose(page, demoPath);
        assert.equal(await page.getAttribute('body', 'data-state'), 'done');
        assert.equal(await page.textContent('#console'), withoutPause(expectedConsole));
      });
    }
  });
});

describe('a large map', () => {
  test('lists every entry and ends with every marker made', async () => {
    const file = benchMap(folder, 'Large.WWD', 20000, true);
    const native = nativeRun(readFileSync(file), 'Large.WWD');
    await withPage(async (page) => {
      await choose(page, file);
      assert.equal(await page.textContent('#console'), withoutPause(native.console));
      await page.waitForSelector('#plane[data-complete="true"]');
      const drawn = await page.$$eval('#plane [data-section]', (e) => e.length);
      const outside = await page.$$eval('#outside li', (e) => e.length);
      const listed = native.console.split('\n').filter((line) => /^#\d+  .*\|  Tile: \(/.test(line)).length;
      assert.equal(drawn + outside, listed);
    });
  });

  test('of more than 10,000 entries gets markers for the entries in view', async () => {
    const file = benchMap(folder, 'Larger.WWD', 40000, true);
    const native = nativeRun(readFileSync(file), 'Larger.WWD');
    const lines = native.console.split('\n');
    const firstSecret = lines[lines.indexOf('Counting Secrets: ') + 1];
    const [, column, row] = /Tile: \((\d+),(\d+)\)$/.exec(firstSecret);
    await withPage(async (page) => {
      await choose(page, file);
      assert.equal(await page.textContent('#console'), withoutPause(native.console));
      assert.equal(await page.getAttribute('#plane', 'data-complete'), 'in-view');
      await page.click('#sections button:has-text("Secrets")');
      const marker = '#plane .highlight';
      assert.deepEqual(await page.$eval(marker, (e) => [e.dataset.section, e.dataset.number, e.dataset.column, e.dataset.row]), [
        'Secrets',
        '1',
        column,
        row,
      ]);
      assert.equal(await page.evaluate(() => String(getSelection())), firstSecret);
      while (await page.isEnabled('#zoom-in')) {
        await page.click('#zoom-in');
      }
      await page.waitForFunction(() => document.querySelectorAll('#plane [data-section]').length > 50);
      assert.equal(await page.isVisible('#plan-hint'), false);
    });
  });
});
