// Level packs in headless Chromium: several maps at once and a folder, the table and its
// sorting, both downloads against the native `--csv` and `--json` bytes, a row shown as a single
// map, a pack larger than the page hands over at once, failing maps among good ones, a map that
// needs more memory than the module may have, and markup in a map's texts shown as text.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  benchMap,
  cappedWebDir,
  choose,
  launch,
  nativeData,
  nativeRun,
  openPage,
  serve,
  sourceDir,
  withoutPause,
} from './harness.mjs';

const demoBytes = readFileSync(join(sourceDir, 'examples', 'Demo.WWD'));
const memoryLine = 'The map is too large to read: there is not enough memory for it.';
const authorMarkup = '<img src=x onerror=alert(1)>';
const planeMarkup = '<b>Action</b><img src=x onerror=alert(2)>';

// The demo map with other texts in its 64-byte author field and in its main plane's name field.
function demoWithTexts(author, plane) {
  const bytes = Buffer.from(demoBytes);
  const field = (at, text) => {
    const value = Buffer.from(text, 'latin1');
    assert.ok(value.length < 64);
    bytes.fill(0, at, at + 64);
    value.copy(bytes, at);
  };
  field(80, author);
  const name = bytes.indexOf('Action\0', 1524, 'latin1');
  assert.notEqual(name, -1);
  field(name, plane);
  return bytes;
}

let chromium;
let folder;
let packed;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tovrik-packs-'));
  packed = readFileSync(benchMap(folder, 'Packed.WWD', 40, true));
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  if (folder) {
    rmSync(folder, { recursive: true, force: true });
  }
});

// A page of the edition served from `dir`, closed when `body` ends; nothing may reach another
// host, report an error or open a dialog.
async function withPage(body, dir, options = {}) {
  const served = await serve(dir);
  const opened = await openPage(chromium.browser, served.origin, options);
  const dialogs = [];
  opened.page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss();
  });
  try {
    await body(opened.page);
    assert.deepEqual(opened.foreign, [], 'the page asked for something that is not its own');
    assert.deepEqual(opened.problems, [], 'the page reported errors');
    assert.deepEqual(dialogs, [], 'a map opened a dialog');
  } finally {
    await opened.context.close();
    served.server.close();
  }
}

// Writes `maps` ({name: bytes}) into a new folder; answers the folder.
function writeMaps(name, maps) {
  const dir = join(folder, name);
  for (const [file, bytes] of Object.entries(maps)) {
    mkdirSync(join(dir, file, '..'), { recursive: true });
    writeFileSync(join(dir, file), bytes);
  }
  return dir;
}

async function download(page, link) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(link)]);
  const saved = join(folder, `download-${Date.now()}`);
  await file.saveAs(saved);
  return readFileSync(saved);
}

const rowMaps = (page) => page.$$eval('#pack tbody tr', (rows) => rows.map((row) => row.dataset.map));
const rowCells = (page) =>
  page.$$eval('#pack tbody tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));

// The table's cells as the native JSON of each map gives them, in the order of `names`: the
// thumbnail's cell (no text), map, author, title, the six totals, the findings, the places of its
// errors (marked when there are any) and warnings as the native CSV counts them, and the error.
function expectedCells(dir, names) {
  const lines = nativeData(['--json', ...names], dir).output.toString('utf8').trimEnd().split('\n');
  const csv = nativeData(['--csv', ...names], dir).output.toString('utf8').trimEnd().split('\r\n').slice(1);
  return lines.map((line, at) => {
    const data = JSON.parse(line);
    const totals = data.sections.length ? data.sections.map((s) => String(s.total)) : new Array(6).fill('');
    const listed = Array.isArray(data.findings) && data.error === null;
    const findings = listed ? String(data.findings.length) : '';
    const [errors, warnings] = csv[at].split(',').slice(-2);
    const marked = listed ? [Number(errors) > 0 ? `${errors} (broken)` : errors, warnings] : ['', ''];
    return ['', data.map, data.author ?? '', data.title ?? '', ...totals, findings, ...marked, data.error ?? ''];
  });
}

// The tip of each row's findings cell, in the order shown, and the same as the native JSON of each
// map in the order of `names` gives it: the findings' texts, a line each.
const findingsTips = (page) => page.$$eval('#pack tbody tr', (rows) => rows.map((row) => row.cells[10].title));
function expectedTips(dir, names) {
  const lines = nativeData(['--json', ...names], dir).output.toString('utf8').trimEnd().split('\n');
  return lines.map((line) => {
    const data = JSON.parse(line);
    return data.error === null ? data.findings.map((finding) => finding.text).join('\n') : '';
  });
}

// Checks both downloads against the native forms over `names`, run in `dir`.
async function checkDownloads(page, dir, names) {
  const csv = nativeData(['--csv', ...names], dir);
  const json = nativeData(['--json', ...names], dir);
  assert.deepEqual(await download(page, 'a#pack-csv'), csv.output);
  assert.deepEqual(await download(page, 'a#pack-json'), json.output);
  return { csv, json };
}

describe('a level pack', () => {
  const maps = {
    'Unrecognised.WWD': Buffer.from('This is not a map at all.\n'),
    'Demo.WWD': demoBytes,
    'Packed.WWD': null,
    'Empty.WWD': Buffer.alloc(0),
    'CutInObjects.WWD': demoBytes.subarray(0, demoBytes.length - 300),
    'Jürgen.WWD': demoWithTexts('J\xfcrgen', 'Action'),
    'Markup.WWD': demoWithTexts(authorMarkup, planeMarkup),
  };
  const names = Object.keys(maps).sort();
  let dir;
  before(() => {
    maps['Packed.WWD'] = packed;
    dir = writeMaps('pack', maps);
  });

  test('is listed in order of name, one row a map, with both downloads byte for byte', async () => {
    await withPage(async (page) => {
      await page.evaluate(() => {
        window.shownStatus = [];
        const status = document.getElementById('status');
        new MutationObserver(() => window.shownStatus.push(status.textContent)).observe(status, { childList: true });
      });
      await choose(page, Object.keys(maps).map((name) => join(dir, name)));
      assert.equal(await page.getAttribute('body', 'data-state'), 'done');
      const shown = (await page.evaluate(() => window.shownStatus)).filter((text) => text !== '');
      assert.deepEqual(shown, [await page.textContent('#status')]);
      assert.deepEqual(await rowMaps(page), names);
      assert.deepEqual(await rowCells(page), expectedCells(dir, names));
      assert.equal(await page.isVisible('#listing-area'), false);
      const { csv, json } = await checkDownloads(page, dir, names);
      assert.equal(csv.status, 1);
      assert.equal(json.status, 1);
    });
  });

  test('sorts by any column, and the other way round on a second click', async () => {
    await withPage(async (page) => {
      await choose(page, names.map((name) => join(dir, name)));
      const cells = expectedCells(dir, names);
      const tools = (row) => (row[4] === '' ? null : Number(row[4]));
      const order = (descending) =>
        cells
          .map((row, index) => ({ row, index }))
          .sort((a, b) => {
            const [x, y] = [tools(a.row), tools(b.row)];
            if (x === null || y === null) {
              return (x === null) - (y === null) || a.index - b.index;
            }
            return (descending ? y - x : x - y) || a.index - b.index;
          })
          .map(({ row }) => row[1]);
      await page.click('#pack th button:text-is("Tools")');
      assert.deepEqual(await rowMaps(page), order(false));
      assert.equal(await page.getAttribute('#pack th:has(button:text-is("Tools"))', 'aria-sort'), 'ascending');
      await page.click('#pack th button:text-is("Tools")');
      assert.deepEqual(await rowMaps(page), order(true));
      await page.click('#pack th button:text-is("Map")');
      assert.deepEqual(await rowMaps(page), names);
    });
  });

  test('shows a row that is clicked as a single map, and keeps the table', async () => {
    await withPage(async (page) => {
      await choose(page, names.map((name) => join(dir, name)));
      for (const name of ['Packed.WWD', 'Unrecognised.WWD', 'Demo.WWD']) {
        const native = nativeRun(maps[name], name);
        await page.evaluate(() => {
          document.body.dataset.state = 'chosen';
        });
        await page.click(`#pack tbody tr[data-map="${name}"]`);
        await page.waitForSelector('body[data-state="done"]');
        assert.equal(await page.textContent('#console'), withoutPause(native.console), name);
        assert.equal(await page.isVisible('a#stats'), native.stats !== null, name);
        if (native.stats !== null) {
          assert.deepEqual(await download(page, 'a#stats'), native.stats, name);
        }
        assert.deepEqual(await page.$$eval('#pack tbody tr.chosen', (rows) => rows.map((r) => r.dataset.map)), [name]);
      }
      assert.equal(await page.isVisible('table#pack'), true);
      assert.deepEqual(await rowMaps(page), names);
    });
  });
});

// Makes the page list its packs on `workers` workers, as a machine of as many processors would.
async function useWorkers(page, workers) {
  await page.evaluate((count) => Object.defineProperty(navigator, 'hardwareConcurrency', { value: count, configurable: true }), workers);
}

describe('a pack of more maps than the page hands over at once', () => {
  // 120 maps, among them failing ones and one larger than a worker reads at once, which it reads
  // a piece at a time into the module.
  const maps = {};
  for (let i = 1; i <= 120; i += 1) {
    maps[`Level${String(i).padStart(3, '0')}.WWD`] = i % 3 === 0 ? demoBytes : i % 17 === 0 ? demoBytes.subarray(0, 900) : packed;
  }
  const names = Object.keys(maps);
  let dir;
  before(() => {
    maps['Level070.WWD'] = readFileSync(benchMap(folder, 'Large.WWD', 20000, false));
    assert.ok(maps['Level070.WWD'].length > 1 << 20);
    dir = writeMaps('many', maps);
  });

  for (const workers of [1, 3, 8]) {
    test(`is listed whole on ${workers} worker(s), with the same rows and downloads byte for byte`, async () => {
      await withPage(async (page) => {
        await useWorkers(page, workers);
        await choose(page, names.map((name) => join(dir, name)));
        assert.equal(await page.getAttribute('body', 'data-state'), 'done');
        assert.deepEqual(await rowCells(page), expectedCells(dir, names));
        assert.deepEqual(await findingsTips(page), expectedTips(dir, names));
        await checkDownloads(page, dir, names);
        // A second pack on the same workers, the maps in another order, is listed alike.
        const some = names.filter((name, at) => at % 7 === 0).reverse();
        await choose(page, some.map((name) => join(dir, name)));
        assert.deepEqual(await rowCells(page), expectedCells(dir, [...some].reverse()));
      });
    });
  }

  test('can be sorted and a row chosen while it is listed, and its status counts its maps in the user\'s locale', async () => {
    const locale = 'ar-EG';
    const failed = expectedCells(dir, names).filter((cells) => cells[cells.length - 1] !== '').length;
    assert.ok(failed > 0);
    const numbers = new Intl.NumberFormat(locale);
    await withPage(
      async (page) => {
        await useWorkers(page, 1);
        // At the first rows shown, the table is sorted by Tools, the other way round, and its
        // first row chosen.
        await page.evaluate(() => {
          document.body.dataset.state = 'chosen';
          window.shownRows = [];
          const body = document.getElementById('pack-body');
          new MutationObserver(() => {
            window.shownRows.push(body.rows.length);
            if (window.shownRows.length === 1) {
              const tools = [...document.querySelectorAll('#pack th button')].find((button) => button.textContent === 'Tools');
              tools.click();
              tools.click();
              body.querySelector('tr[data-map="Level001.WWD"]').click();
            }
          }).observe(body, { childList: true });
        });
        await page.setInputFiles('#map', names.map((name) => join(dir, name)));
        await page.waitForFunction(() => document.getElementById('console').textContent.length > 0);
        await page.waitForFunction((count) => document.getElementById('pack-body').rows.length === count, names.length);
        const cells = await rowCells(page);
        const tools = (row) => (row[4] === '' ? -1 : Number(row[4]));
        const expected = expectedCells(dir, names)
          .map((row, index) => ({ row, index }))
          .sort((a, b) => (tools(a.row) === -1 || tools(b.row) === -1 ? (tools(a.row) === -1) - (tools(b.row) === -1) : tools(b.row) - tools(a.row)) || a.index - b.index)
          .map(({ row }) => row);
        assert.deepEqual(cells, expected);
        const shownRows = await page.evaluate(() => window.shownRows);
        assert.ok(shownRows[0] < names.length, `the first rows are shown while the rest are listed: ${shownRows}`);
        assert.equal(await page.textContent('#console'), withoutPause(nativeRun(packed, 'Level001.WWD').console));
        assert.deepEqual(await page.$$eval('#pack tbody tr.chosen', (rows) => rows.map((row) => row.dataset.map)), ['Level001.WWD']);
        await page.click('#pack th button:text-is("Map")');
        assert.deepEqual(await rowMaps(page), names);
        const summary = `${numbers.format(names.length - failed)} maps listed; ${numbers.format(failed)} could not be. Choose a row to see its map.`;
        assert.equal(await page.textContent('#progress-text'), summary);
        await choose(page, names.map((name) => join(dir, name)));
        assert.equal(await page.textContent('#status'), summary);
      },
      undefined,
      { locale },
    );
  });
});

describe('maps dropped together', () => {
  test('are a level pack as well', async () => {
    await withPage(async (page) => {
      const transfer = await page.evaluateHandle(
        ([demo, damaged]) => {
          const data = new DataTransfer();
          data.items.add(new File([new Uint8Array(demo)], 'Zeta.WWD'));
          data.items.add(new File([new Uint8Array(damaged)], 'Alpha.WWD'));
          return data;
        },
        [[...demoBytes], [...demoBytes.subarray(0, 700)]],
      );
      await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
      await page.waitForSelector('body[data-state="done"]');
      assert.deepEqual(await rowMaps(page), ['Alpha.WWD', 'Zeta.WWD']);
      const dir = writeMaps('dropped', { 'Zeta.WWD': demoBytes, 'Alpha.WWD': demoBytes.subarray(0, 700) });
      assert.deepEqual(await rowCells(page), expectedCells(dir, ['Alpha.WWD', 'Zeta.WWD']));
    });
  });
});

describe('a folder', () => {
  test('lists every .wwd file in it and its subfolders, of any case, and nothing else', async () => {
    const dir = writeMaps('folder', {
      'b.wwd': demoBytes,
      'A.WWD': packed,
      'C.Wwd': demoWithTexts('J\xfcrgen', 'Action'),
      'readme.txt': Buffer.from('Not a map.\n'),
      'Levels/D.WWD': demoBytes.subarray(0, 1700),
    });
    const names = ['A.WWD', 'b.wwd', 'C.Wwd', 'Levels/D.WWD'];
    await withPage(async (page) => {
      await choose(page, dir, '#folder');
      assert.equal(await page.getAttribute('body', 'data-state'), 'done');
      assert.deepEqual(await rowMaps(page), names);
      assert.deepEqual(await rowCells(page), expectedCells(dir, names));
      await checkDownloads(page, dir, names);
    });
  });
});

describe('markup in a map\'s texts', () => {
  test('is shown as text, on its own and in a pack', async () => {
    const bytes = demoWithTexts(authorMarkup, planeMarkup);
    const dir = writeMaps('markup', { 'Markup.WWD': bytes, 'Demo.WWD': demoBytes });
    const native = nativeRun(bytes, 'Markup.WWD');
    assert.ok(native.console.includes(`  Author: ${authorMarkup}\n`));
    assert.ok(native.console.includes(`Plane is named: "${planeMarkup}"`));
    await withPage(async (page) => {
      await choose(page, join(dir, 'Markup.WWD'));
      assert.equal(await page.textContent('#console'), withoutPause(native.console));
      await choose(page, [join(dir, 'Markup.WWD'), join(dir, 'Demo.WWD')]);
      const cells = await rowCells(page);
      assert.equal(cells[1][2], authorMarkup);
      await page.click('#pack tbody tr[data-map="Markup.WWD"]');
      await page.waitForSelector('body[data-state="done"]');
      assert.equal(await page.textContent('#console'), withoutPause(native.console));
      assert.equal(await page.$$eval('main img, main b', (elements) => elements.length), 0);
    });
  });
});

describe('a map that needs more memory than the module may have', () => {
  test('is one row with the memory line, and the maps after it are listed', async () => {
    const big = readFileSync(benchMap(folder, 'Big.WWD', 200000, true));
    const dir = writeMaps('memory', { 'Alpha.WWD': demoBytes, 'Big.WWD': big, 'Omega.WWD': packed });
    const names = ['Alpha.WWD', 'Big.WWD', 'Omega.WWD'];
    const native = nativeData(['--json', ...names], dir).output.toString('utf8').trimEnd().split('\n');
    await withPage(async (page) => {
      await choose(page, names.map((name) => join(dir, name)));
      assert.equal(await page.getAttribute('body', 'data-state'), 'done');
      const cells = await rowCells(page);
      assert.deepEqual(cells[1].slice(4), ['', '', '', '', '', '', '', '', '', memoryLine]);
      const expected = expectedCells(dir, names);
      assert.deepEqual([cells[0], cells[2]], [expected[0], expected[2]]);
      const lines = (await download(page, 'a#pack-json')).toString('utf8').trimEnd().split('\n');
      assert.deepEqual([lines[0], lines[2]], [native[0], native[2]]);
      const failed = JSON.parse(lines[1]);
      assert.equal(failed.error, memoryLine);
      assert.deepEqual(failed.sections, []);

      await choose(page, join(dir, 'Big.WWD'));
      assert.equal(await page.getAttribute('body', 'data-state'), 'done');
      const text = await page.textContent('#console');
      assert.ok(text.endsWith(`\n\n ${memoryLine}\n\n`), text);
      assert.equal(await page.isVisible('a#stats'), false);
      await choose(page, join(dir, 'Alpha.WWD'));
      assert.equal(await page.textContent('#console'), withoutPause(nativeRun(demoBytes, 'Alpha.WWD').console));
    }, cappedWebDir);
  });
});
