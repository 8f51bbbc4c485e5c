// The level's terrain in headless Chromium: the tiles coloured by the kind that the map's own
// tile-attribute table gives them, the kind under the pointer, the legend of kinds, the Grunt
// Machine's queue beside the listing and the level check's places on the plan; a map without a
// table, or with one that cannot be read, drawn by value as before.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserSuite, choose, nativeData, planMap, showMap, thumbnailPixels } from './harness.mjs';

const { folder, withPage } = browserSuite('tovrik-terrain-');

function tilePixels(page, points) {
  return page.$eval(
    'canvas#tiles',
    (canvas, wanted) => {
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      return wanted.map(([x, y]) => Array.from(data.subarray((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 4)));
    },
    points,
  );
}

// The whole tile canvas as RGBA bytes.
function allPixels(page) {
  return page.$eval('canvas#tiles', (canvas) => {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data);
  });
}

const luminance = ([r, g, b]) => 0.2126 * r + 0.7152 * g + 0.0722 * b;

// The attributes of the table, by tile index: what each value of the plane below is.
const Attributes = ['0', '1', '4', '0x0A', '0x20', '0x0E', '0x3D', '0x0B'];
const Kinds = ['clear ground', 'solid (wall)', 'death', 'water', 'spikes', 'arrow right', 'secret switch', 'arrow up'];

// A plane of 20 x 12 tiles of clear ground (0), a wall (1) round it, a pool (3, and 0x10003 that
// names the same record), a pit (2), spikes (4), a row of arrows (5, 7), "no tile" (-1) and a
// value past the table (50); megaphones out of order, an item on an arrow, an object of a logic the
// game does not know and a switch that works another tile.
function terrainLines(table = [`attributes ${Attributes.join(' ')}`]) {
  const lines = ['title Terrain', 'plane 20 12 0', ...table];
  lines.push('rect 0 0 20 1 1', 'rect 0 11 20 1 1', 'rect 0 0 1 12 1', 'rect 19 0 1 12 1');
  lines.push('rect 3 3 4 3 3', 'rect 5 5 2 1 65539', 'rect 9 3 2 2 2', 'rect 13 3 3 1 4', 'rect 3 8 6 1 5', 'rect 9 8 1 1 7');
  lines.push('rect 15 8 2 2 -1', 'rect 12 6 1 1 50', 'rect 17 2 1 1 6');
  lines.push('object InGameIcon GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ 2 2 0 54 0 0 3');
  lines.push('object InGameIcon GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ 12 9 0 99 0 0 1');
  lines.push('object CoveredPowerup LEVEL_COVEREDPOWERUP 14 9 50 13 0 0 2');
  lines.push('object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 4 8');
  lines.push('object NoSuchLogic LEVEL_NOTHING 8 6');
  lines.push('object TileTriggerSwitch LEVEL_SWITCHES_SECRET 17 2 0 0 10 9');
  return lines;
}

describe('the terrain', () => {
  for (const compressed of [false, true]) {
    test(`a map with a table is coloured by kind${compressed ? ' (compressed)' : ''}`, async () => {
      const name = compressed ? 'TerrainZ.WWD' : 'Terrain.WWD';
      const file = planMap(folder, name, [...(compressed ? ['compressed'] : []), ...terrainLines()]);
      await withPage(async (page) => {
        await showMap(page, file, name);
        const [clear, wall, pool, poolAgain, pit, spikes, arrow, noTile, unknown, secret] = await tilePixels(page, [
          [1, 1],
          [0, 0],
          [3, 3],
          [5, 5],
          [9, 3],
          [13, 3],
          [3, 8],
          [15, 8],
          [12, 6],
          [17, 2],
        ]);
        // Clear ground and "no tile" leave the paper; the wall is darker than the paper.
        assert.equal(clear[3], 0);
        assert.equal(noTile[3], 0);
        const paper = await page.$eval('#plan-stage', (e) => getComputedStyle(e).backgroundColor.match(/\d+/g).map(Number));
        assert.equal(wall[3], 255);
        assert.ok(luminance(wall) < luminance(paper) / 2, `wall ${wall}`);
        // Water is blue, a value naming the same record by its low 16 bits the same.
        assert.ok(pool[2] > pool[0] + 80 && pool[2] > pool[1] + 40, `water ${pool}`);
        assert.deepEqual(poolAgain, pool);
        // Death near black, spikes red, arrows a light blue apart from the water.
        assert.ok(Math.max(...pit.slice(0, 3)) < 40, `death ${pit}`);
        assert.ok(spikes[0] > 180 && spikes[1] < 80 && spikes[2] < 80, `spikes ${spikes}`);
        assert.ok(arrow[2] > 200 && luminance(arrow) > luminance(pool) + 60, `arrow ${arrow}`);
        assert.equal(unknown[3], 255);
        assert.equal(new Set([wall, pool, pit, spikes, arrow, unknown, secret].map(String)).size, 7);

        // The pointer's tile names its kind.
        const box = await page.$eval('#plan-stage', (e) => {
          const r = e.getBoundingClientRect();
          return { x: r.x, y: r.y, tile: r.width / 20 };
        });
        await page.mouse.move(box.x + box.tile * 5.5, box.y + box.tile * 5.5);
        await page.waitForFunction(() => /tile value 65539, water;/.test(document.getElementById('tile-info').textContent));
        assert.equal(
          await page.textContent('#tile-info'),
          'Column 5, row 5: pixels 160 to 191 across, 160 to 191 down; tile value 65539, water; no entry.',
        );
        await page.mouse.move(box.x + box.tile * 12.5, box.y + box.tile * 6.5);
        await page.waitForFunction(() => /tile value 50, unknown;/.test(document.getElementById('tile-info').textContent));

        // The legend names the kinds the plane holds, most tiles first, with their counts.
        const legend = await page.$$eval('#terrain-legend .tile-kind', (items) => items.map((item) => [item.dataset.kind, item.textContent]));
        const counts = { 'solid (wall)': 60, water: 12, 'no tile': 4, 'arrow right': 6, spikes: 3, death: 4, 'secret switch': 1, 'arrow up': 1, unknown: 1 };
        counts['clear ground'] = 240 - Object.values(counts).reduce((a, b) => a + b, 0);
        assert.deepEqual(Object.fromEntries(legend.map(([kind, text]) => [kind, Number(text.match(/\((\d+)\)$/)[1])])), counts);
        const shown = legend.map(([kind]) => kind);
        // Within each family the kinds come most tiles first.
        const families = await page.$$eval('#terrain-legend .tile-family', (items) => items.map((item) => [...item.querySelectorAll('.tile-kind')].map((k) => k.dataset.kind)));
        assert.deepEqual(families.flat(), shown);
        for (const kinds of families) {
          assert.deepEqual(
            kinds,
            [...kinds].sort((a, b) => counts[b] - counts[a]),
          );
        }
        for (const kind of Kinds) {
          assert.ok(shown.includes(kind), kind);
        }
        assert.equal(await page.$$eval('#terrain-legend .secret-tile', (items) => items.length), 0);
        // One toggle shows and hides the tiles.
        await page.uncheck('#show-tiles');
        assert.equal(await page.isVisible('canvas#tiles'), false);
        await page.check('#show-tiles');
        assert.equal(await page.isVisible('canvas#tiles'), true);

        // The arrows show their direction once a tile can hold it.
        while (await page.isEnabled('#zoom-in')) {
          await page.click('#zoom-in');
        }
        assert.equal(await page.$$eval('#plan-marks .arrow-marks use', (marks) => marks.length), 7);
        assert.equal(await page.isVisible('#plan-marks .arrow-marks use >> nth=0'), true);
      });
    });
  }

  test('the Grunt Machine\u2019s queue and the level check are the data forms\u2019 own, and show their places', async () => {
    const file = planMap(folder, 'Queue.WWD', terrainLines());
    const native = JSON.parse(nativeData(['--json', 'Queue.WWD'], folder).output.toString('utf8'));
    assert.deepEqual(
      native.megaphones.map((m) => m.order),
      [1, 2, 3],
    );
    // The switch that works another tile lies on a secret switch tile whose ID it does not have:
    // the error comes first, after the tiles past the table's records.
    assert.deepEqual(
      native.findings.map((f) => f.finding),
      ['tile-past-table', 'no-switch-logic', 'switch-tile', 'unknown-logic', 'on-arrow', 'switch-id-not-own-tile'],
    );
    await withPage(async (page) => {
      await showMap(page, file, 'Queue.WWD');
      assert.equal(await page.isVisible('table#grunt-machine'), true);
      const rows = await page.$$eval('#grunt-machine tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
      assert.deepEqual(
        rows,
        native.megaphones.map((m) => [String(m.order), m.item ?? `item code ${m.itemCode}`, `(${m.column},${m.row})`, m.hidden ? 'hidden' : '']),
      );
      assert.ok(rows.some(([, item]) => item === 'item code 99'), JSON.stringify(rows));
      // A row shows its tile: the megaphone's entry where the listing has one, else the tile.
      for (const [at, m] of native.megaphones.entries()) {
        await page.click(`#grunt-machine tbody tr >> nth=${at}`);
        await page.waitForFunction(
          ([column, row]) => document.getElementById('tile-info').textContent.startsWith(`Column ${column}, row ${row}:`),
          [m.column, m.row],
        );
      }
      // The level check: the data forms' texts, each finding's places on the plan.
      assert.deepEqual(
        await page.$$eval('#level-check li .finding-text', (items) => items.map((item) => item.textContent)),
        native.findings.map((f) => f.text),
      );
      const marks = await page.$eval('#plan-marks', (layer) => ({
        onArrow: [...layer.querySelectorAll('.on-arrow circle')].map((c) => [c.dataset.column, c.dataset.row].map(Number)),
        unknown: [...layer.querySelectorAll('.unknown-logic rect')].map((r) => [r.dataset.column, r.dataset.row, r.textContent]),
        switches: [...layer.querySelectorAll('.switch-tile line')].map((l) =>
          [l.dataset.column, l.dataset.row, l.dataset.targetColumn, l.dataset.targetRow].map(Number),
        ),
      }));
      assert.deepEqual(marks.onArrow, [[4, 8]]);
      assert.deepEqual(marks.unknown, [['8', '6', 'NoSuchLogic']]);
      assert.deepEqual(marks.switches, [[17, 2, 10, 9]]);
      await page.click('#level-check li[data-finding="unknown-logic"]');
      await page.waitForFunction(() => document.getElementById('tile-info').textContent.startsWith('Column 8, row 6:'));
      assert.equal(await page.isVisible('#plan-spot'), true);
    });
  });

  test('a long queue shows its first hundred megaphones in Score order, then how many more', async () => {
    // 103 megaphones placed in the reverse of their order; the two that the queue calls first share a Score.
    const lines = ['plane 20 12 0'];
    for (let i = 0; i < 103; i += 1) {
      lines.push(`object InGameIcon GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ ${i % 20} ${Math.floor(i / 20)} 0 54 0 0 ${Math.max(1, 102 - i)}`);
    }
    const file = planMap(folder, 'LongQueue.WWD', lines);
    const native = JSON.parse(nativeData(['--json', 'LongQueue.WWD'], folder).output.toString('utf8'));
    assert.equal(native.megaphones.length, 103);
    await withPage(async (page) => {
      await showMap(page, file, 'LongQueue.WWD');
      const rows = await page.$$eval('#grunt-machine tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
      assert.deepEqual(
        rows.slice(0, 100),
        native.megaphones.slice(0, 100).map((m) => [String(m.order), m.item ?? `item code ${m.itemCode}`, `(${m.column},${m.row})`, '']),
      );
      assert.deepEqual(rows.slice(100), [['and 3 more']]);
    });
  });

  test('a map without a table, and one whose table cannot be read, are drawn by value alike', async () => {
    const plain = planMap(folder, 'NoTable.WWD', terrainLines([]));
    const broken = planMap(folder, 'Broken.WWD', terrainLines([`attributes ${Attributes.join(' ')}`, 'attributes-count 100000']));
    const noMegaphone = planMap(folder, 'Quiet.WWD', ['plane 8 8 0', 'attributes 0 1', 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 4 4']);
    for (const name of ['NoTable.WWD', 'Broken.WWD']) {
      const native = JSON.parse(nativeData(['--json', name], folder).output.toString('utf8'));
      assert.ok(!native.findings.some((f) => f.finding === 'on-arrow'), name);
    }
    await withPage(async (page) => {
      await showMap(page, plain, 'NoTable.WWD');
      const byValue = await allPixels(page);
      assert.equal(await page.$$eval('#terrain-legend .tile-kind', (items) => items.length), 0);
      assert.equal(await page.$$eval('#terrain-legend .secret-tile', (items) => items.length), 1);
      await showMap(page, broken, 'Broken.WWD');
      assert.deepEqual(await allPixels(page), byValue);
      assert.equal(await page.$$eval('#terrain-legend .tile-kind', (items) => items.length), 0);
      assert.equal(await page.$$eval('#plan-marks .arrow-marks', (marks) => marks.length), 0);
      const box = await page.$eval('#plan-stage', (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x, y: r.y, tile: r.width / 20 };
      });
      await page.mouse.move(box.x + box.tile * 3.5, box.y + box.tile * 3.5);
      await page.waitForFunction(() => /tile value 3;/.test(document.getElementById('tile-info').textContent));
      await showMap(page, noMegaphone, 'Quiet.WWD');
      assert.equal(await page.isVisible('table#grunt-machine'), false);
      assert.deepEqual(await page.$$eval('#terrain-legend .tile-kind', (items) => items.map((item) => item.textContent)), ['clear ground (64)']);
    });
  });

  test('a pack\u2019s thumbnails use the plan\u2019s colours by kind', async () => {
    const terrain = planMap(folder, 'PackTerrain.WWD', terrainLines());
    const plain = planMap(folder, 'PackPlain.WWD', terrainLines([]));
    // Tiles of the wall, of water, of spikes and of clear ground.
    const tiles = [
      [0, 0],
      [3, 3],
      [13, 3],
      [1, 1],
    ];
    await withPage(async (page) => {
      await showMap(page, plain, 'PackPlain.WWD');
      // Without a table the tiles are coloured by value, the commonest left as paper.
      const plainColours = await tilePixels(page, tiles);
      await showMap(page, terrain, 'PackTerrain.WWD');
      const planColours = await tilePixels(page, tiles);
      await choose(page, [terrain, plain]);
      const thumbnails = (await thumbnailPixels(page)).map(({ width, pixels }) =>
        tiles.map(([x, y]) => pixels.slice((y * width + x) * 4, (y * width + x) * 4 + 4)),
      );
      // The rows come in order of name: the plain map first.
      assert.deepEqual(thumbnails[1], planColours);
      assert.deepEqual(thumbnails[0], plainColours);
      assert.notDeepEqual(thumbnails[0], planColours);
    });
  });
});
