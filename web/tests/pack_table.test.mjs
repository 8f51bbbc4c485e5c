// The level pack's table in headless Chromium: names in natural order with the downloads in the
// same order, the totals row, right-aligned numbers, thumbnails, a dropped folder with subfolders,
// a file that can no longer be read when its turn comes, a count and its flag on one line in a
// narrow window, and the table's scrolling box as high as the window gives.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, unlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';

import { benchMap, browserSuite, choose, nativeData, planMap, sourceDir, thumbnailPixels } from './harness.mjs';

const demoBytes = readFileSync(join(sourceDir, 'examples', 'Demo.WWD'));

const { folder, withPage } = browserSuite('tovrik-pack-table-');
let packed;

before(() => {
  packed = readFileSync(benchMap(folder, 'Packed.WWD', 300, true));
});

// Writes `maps` ({path: bytes}) into a new folder; answers the folder.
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

async function checkDownloads(page, dir, names) {
  assert.deepEqual(await download(page, 'a#pack-csv'), nativeData(['--csv', ...names], dir).output);
  assert.deepEqual(await download(page, 'a#pack-json'), nativeData(['--json', ...names], dir).output);
}

const rowMaps = (page) => page.$$eval('#pack tbody tr', (rows) => rows.map((row) => row.dataset.map));
const nativeLines = (dir, names) =>
  nativeData(['--json', ...names], dir)
    .output.toString('utf8')
    .trimEnd()
    .split('\n')
    .map((line) => JSON.parse(line));

describe('a level pack', () => {
  const maps = {
    'Level10.WWD': demoBytes,
    'level3.WWD': packed,
    'Level2.WWD': demoBytes.subarray(0, 1700),
    'b.WWD': packed,
    'A.WWD': Buffer.from('Not a map.\n'),
    'Level1.WWD': Buffer.alloc(0),
  };
  const names = ['A.WWD', 'b.WWD', 'Level1.WWD', 'Level2.WWD', 'level3.WWD', 'Level10.WWD'];
  let dir;
  before(() => {
    dir = writeMaps('natural', maps);
  });

  test('is listed in natural order of name without regard to case, and downloaded in that order', async () => {
    await withPage(async (page) => {
      await choose(page, Object.keys(maps).map((name) => join(dir, name)));
      assert.deepEqual(await rowMaps(page), names);
      await checkDownloads(page, dir, names);
      // Sorting by the map column again gives the same order, and the other way round.
      await page.click('#pack th button:text-is("Map")');
      assert.deepEqual(await rowMaps(page), names);
      await page.click('#pack th button:text-is("Map")');
      assert.deepEqual(await rowMaps(page), [...names].reverse());
    });
  });

  test('has a totals row of the six counts, and its numbers are right-aligned', async () => {
    await withPage(async (page) => {
      await choose(page, Object.keys(maps).map((name) => join(dir, name)));
      const lines = nativeLines(dir, names);
      const sums = [0, 1, 2, 3, 4, 5].map((s) =>
        lines.reduce((sum, line) => sum + (line.sections.length ? line.sections[s].total : 0), 0),
      );
      assert.ok(sums.some((sum) => sum > 0));
      const foot = await page.$$eval('#pack tfoot tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
      assert.equal(foot.length, 1);
      assert.equal(foot[0][0], `Total of ${names.length} maps`);
      assert.deepEqual(foot[0].slice(1, 7), sums.map(String));
      const headings = await page.$$eval('#pack thead th', (cells) => cells.map((cell) => cell.textContent));
      const tools = headings.indexOf('Tools');
      const alignments = await page.$$eval(
        '#pack tbody tr',
        (rows, column) => rows.map((row) => [column, 1, 2].map((c) => getComputedStyle(row.cells[c]).textAlign)),
        tools,
      );
      for (const [count, map, author] of alignments) {
        assert.equal(count, 'right');
        assert.notEqual(map, 'right');
        assert.notEqual(author, 'right');
      }
      const footAlign = await page.$$eval('#pack tfoot td.number', (cells) => cells.map((c) => getComputedStyle(c).textAlign));
      assert.ok(footAlign.length >= 6 && footAlign.every((a) => a === 'right'));
      assert.ok(headings.includes('Title') && headings.includes('Findings'));
    });
  });

  test('shows a thumbnail of each map with a main plane, at most 64 pixels on its longer side', async () => {
    await withPage(async (page) => {
      await choose(page, Object.keys(maps).map((name) => join(dir, name)));
      const lines = nativeLines(dir, names);
      const pictures = (await thumbnailPixels(page)).map((thumbnail) => {
        if (thumbnail === null) {
          return null;
        }
        const { width, height, pixels } = thumbnail;
        const colours = new Set();
        for (let i = 0; i < pixels.length; i += 4) {
          colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        }
        return { width, height, colours: colours.size };
      });
      for (const [i, line] of lines.entries()) {
        const plane = line.mainPlane;
        if (plane === null || plane.width <= 0 || plane.height <= 0) {
          assert.equal(pictures[i], null, line.map);
          continue;
        }
        const longer = Math.max(plane.width, plane.height);
        const side = Math.min(longer, 64);
        const expected = {
          width: Math.max(1, Math.floor((plane.width * side) / longer)),
          height: Math.max(1, Math.floor((plane.height * side) / longer)),
        };
        assert.deepEqual({ width: pictures[i].width, height: pictures[i].height }, expected, line.map);
        assert.ok(Math.max(pictures[i].width, pictures[i].height) <= 64, line.map);
        assert.ok(pictures[i].colours > 1, `${line.map} is drawn in one colour`);
      }
      assert.ok(pictures.filter((picture) => picture !== null).length >= 3);
    });
  });
});

describe('a dropped folder', () => {
  test('lists every .wwd in it and its subfolders, as the folder button does', async () => {
    const tree = {
      'b.wwd': demoBytes,
      'A.WWD': packed,
      'readme.txt': Buffer.from('Not a map.\n'),
      'Levels/Level10.WWD': demoBytes,
      'Levels/Level9.wwd': demoBytes.subarray(0, 1700),
      'Levels/Deeper/C.Wwd': packed,
    };
    const dir = writeMaps('dropped-folder', tree);
    const names = ['A.WWD', 'b.wwd', 'Levels/Deeper/C.Wwd', 'Levels/Level9.wwd', 'Levels/Level10.WWD'];
    await withPage(async (page) => {
      // The drop's folder as the browser hands it over: entries that are read a batch at a time.
      await page.evaluate(
        (files) => {
          const root = { isDirectory: true, isFile: false, name: 'Pack', fullPath: '/Pack', children: [] };
          for (const [path, bytes] of Object.entries(files)) {
            let within = root;
            const parts = path.split('/');
            for (const part of parts.slice(0, -1)) {
              let next = within.children.find((child) => child.name === part);
              if (!next) {
                next = { isDirectory: true, isFile: false, name: part, fullPath: `${within.fullPath}/${part}`, children: [] };
                within.children.push(next);
              }
              within = next;
            }
            const name = parts[parts.length - 1];
            const file = new File([new Uint8Array(bytes)], name);
            within.children.push({
              isDirectory: false,
              isFile: true,
              name,
              fullPath: `${within.fullPath}/${name}`,
              file: (resolve) => setTimeout(() => resolve(file), 0),
            });
          }
          const withReaders = (entry) => {
            if (entry.isDirectory) {
              entry.children.forEach(withReaders);
              entry.createReader = () => {
                let given = false;
                return {
                  // One entry a batch, then an empty batch, as long folders are handed out.
                  readEntries(resolve) {
                    const left = given ? [] : [...entry.children];
                    given = true;
                    setTimeout(() => resolve(left), 0);
                  },
                };
              };
            }
          };
          withReaders(root);
          const transfer = {
            items: [{ kind: 'file', webkitGetAsEntry: () => root }],
            files: [],
          };
          const drop = new Event('drop', { bubbles: true, cancelable: true });
          Object.defineProperty(drop, 'dataTransfer', { value: transfer });
          document.body.dataset.state = 'chosen';
          document.body.dispatchEvent(drop);
        },
        Object.fromEntries(Object.entries(tree).map(([path, bytes]) => [path, [...bytes]])),
      );
      await page.waitForSelector('body[data-state="done"]');
      assert.deepEqual(await rowMaps(page), names);
      await checkDownloads(page, dir, names);
    });
  });
});

describe('a file that can no longer be read when its turn comes', () => {
  test('is reported as a file that cannot be opened, and the other maps are listed', async () => {
    const names = ['Alpha.WWD', 'Beta.WWD', 'Gamma.WWD'];
    const dir = writeMaps('unreadable', { 'Alpha.WWD': demoBytes, 'Beta.WWD': packed, 'Gamma.WWD': demoBytes });
    await withPage(async (page) => {
      // The chosen files are held back from the page, one of them is deleted, and then they are
      // dropped as they were chosen.
      await page.evaluate(() => {
        window.held = null;
        document.getElementById('map').addEventListener(
          'change',
          (event) => {
            event.stopImmediatePropagation();
            window.held = [...event.target.files];
          },
          { capture: true, once: true },
        );
      });
      await page.setInputFiles('#map', names.map((name) => join(dir, name)));
      await page.waitForFunction(() => window.held !== null);
      unlinkSync(join(dir, 'Beta.WWD'));
      await page.evaluate(() => {
        const transfer = new DataTransfer();
        for (const file of window.held) {
          transfer.items.add(file);
        }
        document.body.dataset.state = 'chosen';
        document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      });
      await page.waitForSelector('body[data-state="done"]');
      assert.deepEqual(await rowMaps(page), names);
      const errors = await page.$$eval('#pack tbody tr', (rows) => rows.map((row) => row.cells[row.cells.length - 1].textContent));
      assert.deepEqual(errors, ['', 'The file cannot be opened: No such file or directory', '']);
      // The lines are those of the command line over the same files, the deleted one missing.
      await checkDownloads(page, dir, names);
      assert.doesNotMatch(await page.textContent('#status'), /memory/);
    });
  });

  test('gives each map its errors and warnings, and marks a map with an error in its row', async () => {
    const dir = join(folder, 'checked');
    mkdirSync(dir, { recursive: true });
    // A switch tile that no switch answers is an error; a trigger that names no switch a warning.
    const table = 'attributes 0 0x33 0x5F';
    planMap(dir, 'Broken.WWD', ['plane 8 8 0', table, 'rect 2 2 1 1 1', 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1']);
    planMap(dir, 'Warned.WWD', ['plane 8 8 0', table, 'rect 4 4 1 1 2', 'wired TileTrigger 4 4 0 500 0 0 0 77', 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1']);
    writeFileSync(join(dir, 'Demo.WWD'), demoBytes);
    const names = ['Broken.WWD', 'Demo.WWD', 'Warned.WWD'];
    const csv = nativeData(['--csv', ...names], dir).output.toString('utf8').trim().split('\r\n').slice(1);
    const expected = csv.map((line) => line.split(',').slice(-2).map(Number));
    assert.ok(expected[0][0] > 0 && expected[2][0] === 0 && expected[2][1] > 0, csv.join('\n'));
    await withPage(async (page) => {
      await choose(page, names.map((name) => join(dir, name)));
      const headings = await page.$$eval('#pack thead th', (cells) => cells.map((cell) => cell.textContent));
      const [errors, warnings] = [headings.indexOf('Errors'), headings.indexOf('Warnings')];
      assert.deepEqual([errors + 1, warnings + 1, headings.length], [warnings, headings.indexOf('Error'), headings.indexOf('Error') + 1]);
      const rows = await page.$$eval(
        '#pack tbody tr',
        (list, [e, w]) => list.map((row) => [row.cells[e].textContent, row.cells[w].textContent, row.classList.contains('level-error')]),
        [errors, warnings],
      );
      assert.deepEqual(
        rows,
        expected.map(([e, w]) => [e > 0 ? `${e} (broken)` : String(e), String(w), e > 0]),
      );
      await checkDownloads(page, dir, names);
    });
  });
});

describe('the pack table in the window', () => {
  test('keeps a count and its flag on one line, the flag whole, in a narrow window', async () => {
    const dir = join(folder, 'narrow');
    mkdirSync(dir, { recursive: true });
    // A switch tile that no switch answers is an error.
    planMap(dir, 'Broken.WWD', ['plane 8 8 0', 'attributes 0 0x33 0x5F', 'rect 2 2 1 1 1', 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1']);
    writeFileSync(join(dir, 'Demo.WWD'), demoBytes);
    await withPage(async (page) => {
      await page.setViewportSize({ width: 480, height: 800 });
      await choose(page, ['Broken.WWD', 'Demo.WWD'].map((name) => join(dir, name)));
      const headings = await page.$$eval('#pack thead th', (cells) => cells.map((cell) => cell.textContent));
      const cell = await page.$eval(
        '#pack tbody tr.level-error',
        (row, column) => {
          const errors = row.cells[column];
          // Each piece of the cell's text in the boxes it is laid out in, one a line it stands on.
          const walker = document.createTreeWalker(errors, NodeFilter.SHOW_TEXT);
          const pieces = [];
          for (let text = walker.nextNode(); text; text = walker.nextNode()) {
            const range = document.createRange();
            range.selectNodeContents(text);
            const boxes = [...range.getClientRects()].filter((box) => box.width > 0);
            pieces.push({ text: text.data, boxes: boxes.map((box) => ({ top: box.top, bottom: box.bottom })) });
          }
          // The cell's content, stretched to the row's height, against one line of its text.
          const whole = document.createRange();
          whole.selectNodeContents(errors);
          const { top, bottom } = whole.getBoundingClientRect();
          const line = parseFloat(getComputedStyle(errors).fontSize) * 1.5;
          return { text: errors.textContent, pieces, content: bottom - top, line, windowWidth: innerWidth };
        },
        headings.indexOf('Errors'),
      );
      assert.equal(cell.windowWidth, 480);
      assert.match(cell.text, /^[1-9]\d* \(broken\)$/);
      assert.ok(cell.pieces.some((piece) => piece.text.includes('(broken)')), JSON.stringify(cell));
      for (const piece of cell.pieces) {
        assert.equal(piece.boxes.length, 1, `"${piece.text}" is laid out on ${piece.boxes.length} lines`);
      }
      const [first] = cell.pieces[0].boxes;
      for (const piece of cell.pieces) {
        assert.ok(Math.abs(piece.boxes[0].top - first.top) < 1, `"${piece.text}" is on a line of its own`);
      }
      // The cell's text is one line high, however high the row around it is.
      assert.ok(cell.content > 0 && cell.content < cell.line, JSON.stringify(cell));
    });
  });

  test('scrolls in a box that takes the window\'s height, not a few rows of it', async () => {
    const dir = join(folder, 'tall');
    mkdirSync(dir, { recursive: true });
    const names = Array.from({ length: 60 }, (_, i) => `Level${i + 1}.WWD`);
    for (const name of names) {
      writeFileSync(join(dir, name), demoBytes);
    }
    await withPage(async (page) => {
      await page.setViewportSize({ width: 1280, height: 1000 });
      await choose(page, names.map((name) => join(dir, name)));
      assert.equal((await rowMaps(page)).length, names.length);
      const view = await page.$eval('#pack-area', (area) => {
        area.scrollIntoView({ block: 'start' });
        const box = area.querySelector('.pack-view');
        const { top, bottom, height } = box.getBoundingClientRect();
        const { overflowY } = getComputedStyle(box);
        return { top, bottom, height, overflowY, scrolls: box.scrollHeight > box.clientHeight, windowHeight: innerHeight };
      });
      assert.equal(view.windowHeight, 1000);
      assert.ok(view.scrolls && ['auto', 'scroll'].includes(view.overflowY), JSON.stringify(view));
      assert.ok(view.height > 600, JSON.stringify(view));
      assert.ok(view.bottom <= view.windowHeight + 1 && view.bottom >= 0.9 * view.windowHeight, JSON.stringify(view));
    });
  });
});
