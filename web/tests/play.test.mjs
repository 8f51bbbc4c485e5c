// What starts and sends Grunts, on the plan in headless Chromium: a teleporter chosen by pointer
// and by keyboard with its line to its target and #tile-info naming it, a secret teleporter's
// three lines, the start points marked by player with the player in the tip; the layouts and the
// findings' fields the module tells the page, and the findings' places marked from them, a
// blocked teleporter's with a line to its target on the plane; and
// planes of no tiles but billions of rows or columns, listed one by one and in a pack.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserSuite, choose, nativeJson, planMap, showMap, thumbnailPixels } from './harness.mjs';

const { folder, withPage } = browserSuite('tovrik-play-');

// Clicks tile (column, row) of the plan, on a plane `across` tiles wide.
async function clickTile(page, across, column, row) {
  const tile = await page.$eval('#plan-stage', (e, tiles) => e.getBoundingClientRect().width / tiles, across);
  await page.click('#plan-stage', { position: { x: tile * (column + 0.5), y: tile * (row + 0.5) }, force: true });
}

// Moves the pointer over tile (column, row) of the plan, on a plane `across` tiles wide.
async function hoverTile(page, across, column, row) {
  const tile = await page.$eval('#plan-stage', (e, tiles) => e.getBoundingClientRect().width / tiles, across);
  await page.hover('#plan-stage', { position: { x: tile * (column + 0.5), y: tile * (row + 0.5) }, force: true });
}

// The facts that the module tells the page, from a worker of the page's own.
function moduleFacts(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const worker = new Worker('worker.js');
        worker.onmessage = ({ data }) => {
          if (data.type === 'loaded') {
            worker.terminate();
            resolve(data.facts);
          } else if (data.type === 'unavailable') {
            reject(new Error(data.reason));
          }
        };
      }),
  );
}

const chosenLinks = (page) =>
  page.$$eval('#plan-marks .chosen-links line', (lines) => lines.map((l) => [l.dataset.end, Number(l.dataset.column), Number(l.dataset.row)]));

// A plane of 30 x 20 tiles with a teleporter of colour 2 at (4,5) that sends to (12,3), a
// used-once one at (20,5) that sends off the plane, a secret teleporter's trigger at (8,2) whose
// teleporter opens at (3,4), leads to (10,10) and comes back at (12,12), and start points of
// players 0 to 3 and 7, two of them sharing (11,15).
const PlayLines = [
  'title Play',
  'plane 30 20 0',
  'attributes 0 1',
  'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1',
  'wired Teleporter 4 5 0 0 0 12 3',
  'with health 2',
  'wired Teleporter 20 5 0 0 1 70 3',
  'wired SecretTeleporterTrigger 8 2 0 12 0 10 10',
  'with score 3 points 4 powerup 12',
  'wired GruntStartingPoint 2 2 0 0 0 0 0',
  'wired GruntStartingPoint 3 15 0 0 1 0 0',
  'wired GruntStartingPoint 5 15 0 0 2 0 0',
  'wired GruntStartingPoint 7 15 0 0 3 0 0',
  'wired GruntStartingPoint 9 15 0 0 7 0 0',
  'wired GruntStartingPoint 11 15 0 0 0 0 0',
  'wired GruntStartingPoint 11 15 0 0 1 0 0',
];

const Said = {
  teleporter: 'column 4, row 5: teleporter of colour 2, sends to (12,3).',
  usedOnce: 'column 20, row 5: used-once teleporter of colour 0, sends to (70,3), off the plane.',
  secret: 'column 8, row 2: secret teleporter trigger: opens a teleporter at (3,4) that sends to (10,10); the way back appears at (12,12).',
};

// Every place on the main plane of every finding of `native`, from the field that `fields` names,
// as the plan marks them in the finding's group: [code, column, row].
function placesOnPlane(native, fields) {
  const { width, height } = native.mainPlane;
  const sections = native.sections;
  return native.findings.flatMap((finding) => {
    const field = fields[finding.finding];
    const places =
      field === 'entries'
        ? (finding.entries ?? []).map(({ section, number }) => sections.find((s) => s.section === section).entries.find((e) => e.number === number))
        : field
          ? (finding[field] ?? []).filter((place) => place.mainPlane !== false)
          : [];
    return places.filter(({ column, row }) => column < width && row < height).map(({ column, row }) => [finding.finding, column, row]);
  });
}

const markedPlaces = (page) =>
  page.$$eval('#plan-marks g.finding [data-column]', (marks) => marks.map((m) => [m.closest('g.finding').dataset.finding, Number(m.dataset.column), Number(m.dataset.row)]));

describe('teleporters and start points', () => {
  test('a teleporter chosen by pointer or by key shows its line and names its target; a secret one its three', async () => {
    const file = planMap(folder, 'Play.WWD', PlayLines);
    await withPage(async (page) => {
      await page.setViewportSize({ width: 1400, height: 900 });
      await showMap(page, file, 'Play.WWD');
      await clickTile(page, 30, 4, 5);
      assert.equal(await page.textContent('#tile-info'), Said.teleporter);
      assert.deepEqual(await chosenLinks(page), [['target', 12, 3]]);
      // A target off the plane is said, and no line goes there.
      await clickTile(page, 30, 20, 5);
      assert.equal(await page.textContent('#tile-info'), Said.usedOnce);
      assert.deepEqual(await chosenLinks(page), []);
      await clickTile(page, 30, 8, 2);
      assert.equal(await page.textContent('#tile-info'), Said.secret);
      assert.deepEqual(await chosenLinks(page), [
        ['open', 3, 4],
        ['target', 10, 10],
        ['back', 12, 12],
      ]);
      // By keyboard, in reading order from the one chosen: the secret teleporter's trigger on row 2,
      // then the two on row 5; the plan stays one Tab stop.
      await page.focus('#plane .marker[tabindex="0"]');
      const said = [];
      for (let step = 0; step < 4; step += 1) {
        await page.keyboard.press('t');
        said.push([await page.textContent('#tile-info'), (await chosenLinks(page)).length]);
      }
      assert.deepEqual(said, [
        [Said.teleporter, 1],
        [Said.usedOnce, 0],
        [Said.secret, 3],
        [Said.teleporter, 1],
      ]);
      await page.keyboard.press('Shift+T');
      assert.equal(await page.textContent('#tile-info'), Said.secret);
      assert.equal(await page.getAttribute('#tile-info', 'data-teleporter'), '2');
      assert.equal(await page.isVisible('#plan-spot'), true);
      assert.equal(await page.$$eval('#plane .marker[tabindex="0"]', (m) => m.length), 1);
      // The chosen links are the teleporter's.
      assert.equal(await page.$$eval('#plan-marks .chosen-links[data-teleporter="2"]', (g) => g.length), 1);
    });
  });

  test('the start points are marked by player, the player named in the tip and the tile line', async () => {
    const file = planMap(folder, 'Starts.WWD', PlayLines);
    await withPage(async (page) => {
      await page.setViewportSize({ width: 1400, height: 900 });
      await showMap(page, file, 'Starts.WWD');
      const marks = await page.$$eval('#plan-marks .start-points path', (paths) =>
        paths.map((p) => {
          const box = p.getBBox();
          return [p.getAttribute('class'), p.dataset.tiles, p.getAttribute('d').match(/M/g).length, Math.round(box.x), Math.round(box.y)];
        }),
      );
      // One path a player, a shape a start point (the cross of an unknown player is two strokes).
      assert.deepEqual(marks, [
        ['start start-0', '2,2 11,15', 2, 2, 2],
        ['start start-1', '3,15 11,15', 2, 3, 15],
        ['start start-2', '5,15', 1, 5, 15],
        ['start start-3', '7,15', 1, 7, 15],
        ['start start-other', '9,15', 2, 9, 15],
      ]);
      // The players' marks differ in colour too.
      const fills = await page.$$eval('#plan-marks .start-points path', (paths) => paths.map((p) => getComputedStyle(p).fill));
      assert.equal(new Set(fills.slice(0, 4)).size, 4);
      await hoverTile(page, 30, 2, 2);
      await page.waitForSelector('#tip:not([hidden])');
      assert.equal(await page.textContent('#tip'), 'start point of player 0');
      await page.waitForFunction(() => document.getElementById('tile-info').textContent.endsWith('; start point of player 0.'));
      assert.match(await page.textContent('#tile-info'), /^Column 2, row 2: /);
      await hoverTile(page, 30, 11, 15);
      await page.waitForFunction(() => document.getElementById('tip').textContent === 'start point of player 0; start point of player 1');
      await hoverTile(page, 30, 9, 15);
      await page.waitForFunction(() => document.getElementById('tip').textContent === 'start point of player 7 (the game has players 0 to 3)');
      // A tile without a start point has no tip.
      await hoverTile(page, 30, 20, 10);
      await page.waitForSelector('#tip', { state: 'hidden' });
    });
  });

  test('the module tells the layouts and the findings\u2019 fields, which the page reads them by', async () => {
    const faults = planMap(folder, 'PlayFaults.WWD', [
      ...PlayLines,
      'wired TileTriggerSwitch 3 3 771 0 0 3 3',
      'wired Brickz 18 3 0 0 0 0 0',
      'object NoSuchLogic GAME_X 6 8',
      'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 40 40',
    ]);
    const native = nativeJson(folder, 'PlayFaults.WWD');
    await withPage(async (page) => {
      const facts = await moduleFacts(page);
      const layouts = facts.machineryLayout;
      assert.deepEqual(Object.keys(layouts), ['switches', 'triggers', 'teleporters', 'secretTeleporters', 'starts']);
      assert.deepEqual(layouts.switches.fields, ['id', 'column', 'row', 'targetColumn', 'targetRow', 'type', 'pressed', 'found', 'group']);
      assert.deepEqual(layouts.teleporters.fields, ['column', 'row', 'targetColumn', 'targetRow', 'kind', 'smarts', 'colour']);
      for (const { stride, fields } of Object.values(layouts)) {
        assert.equal(stride, fields.length);
      }
      // Every finding's field holds its places in the data forms, and a finding of none has none.
      const fields = facts.findingPlaces;
      assert.ok(native.findings.length >= 3, JSON.stringify(native.findings));
      for (const finding of native.findings) {
        const field = fields[finding.finding];
        assert.equal(typeof field, 'string', finding.finding);
        for (const name of ['entries', 'objects', 'switches', 'places']) {
          assert.equal(Array.isArray(finding[name]), name === field, `${finding.finding}: ${name}`);
        }
      }
      // The machinery is read by the names of its numbers, wherever the layout puts them.
      const read = await page.evaluate(async () => {
        const { Machinery, describeSwitch } = await import('./machinery.js');
        const names = ['group', 'found', 'pressed', 'type', 'targetRow', 'targetColumn', 'row', 'column', 'id'];
        const values = { id: 777, column: 3, row: 4, targetColumn: 5, targetRow: 6, type: 0, pressed: 1, found: 1, group: -1 };
        const empty = { stride: 2, fields: ['column', 'row'] };
        const parts = {
          layouts: { switches: { stride: names.length, fields: names }, triggers: empty, teleporters: empty, secretTeleporters: empty, starts: empty },
          types: ['toggle'],
          switches: Int32Array.from(names, (name) => values[name]),
          ...Object.fromEntries(['triggers', 'teleporters', 'secretTeleporters', 'starts'].map((name) => [name, new Int32Array(0)])),
          ...Object.fromEntries(['triggerGroupStarts', 'triggerGroups', 'groupSwitchStarts', 'groupSwitches', 'groupTriggerStarts', 'groupTriggers'].map((name) => [name, new Uint32Array(0)])),
        };
        const machinery = new Machinery(parts, 10);
        return [machinery.switchCount, describeSwitch(machinery, 0), machinery.switchesOn(3, 4)];
      });
      assert.deepEqual(read, [1, 'column 3, row 4: toggle switch 777, starts pressed; runs no trigger; changes the tile (5,6).', [0]]);
      // Each place of each finding on the main plane is marked in its finding's group, and listed.
      await showMap(page, faults, 'PlayFaults.WWD');
      const expected = placesOnPlane(native, fields);
      assert.ok(expected.length >= 3, JSON.stringify(expected));
      assert.deepEqual((await markedPlaces(page)).sort(), expected.sort());
      assert.deepEqual(
        await page.$$eval('#level-check li', (items) => items.map((item) => item.dataset.finding)),
        native.findings.map((finding) => finding.finding),
      );
    });
  });

  test('a teleporter that sends onto a wall is boxed with a line to its target; one that sends off the plane is boxed alone', async () => {
    // A wall at (12,3), where the teleporter at (4,5) sends; the ones at (20,5) and (8,8) send past
    // the plane's right and left edges.
    const file = planMap(folder, 'Blocked.WWD', [
      'title Blocked',
      'plane 30 20 0',
      'attributes 0 1',
      'rect 12 3 1 1 1',
      'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1',
      'wired Teleporter 4 5 0 0 0 12 3',
      'wired Teleporter 20 5 0 0 0 70 3',
      'wired Teleporter 8 8 0 0 0 -1 4',
    ]);
    const blocked = nativeJson(folder, 'Blocked.WWD').findings.find((f) => f.finding === 'teleporter-target-blocked');
    assert.deepEqual(
      blocked.places.map((p) => [p.column, p.row, p.targetColumn, p.targetRow]),
      [
        [4, 5, 12, 3],
        [20, 5, 70, 3],
        [8, 8, -1, 4],
      ],
    );
    await withPage(async (page) => {
      await showMap(page, file, 'Blocked.WWD');
      const marks = await page.$$eval('#plan-marks g.finding.teleporter-target-blocked', (groups) =>
        groups.map((group) => ({
          places: [...group.querySelectorAll('rect.place')].map((r) => [r.dataset.column, r.dataset.row].map(Number)),
          lines: [...group.querySelectorAll('line')].map((l) => [
            ...['x1', 'y1', 'x2', 'y2'].map((end) => l[end].baseVal.value),
            ...[l.dataset.targetColumn, l.dataset.targetRow].map(Number),
          ]),
          targets: [...group.querySelectorAll('rect.works-target')].map((r) => [r.x.baseVal.value, r.y.baseVal.value].map((v) => Math.round(v * 10) / 10)),
          named: [...group.querySelectorAll('[data-column]')].length,
        })),
      );
      assert.deepEqual(marks, [
        {
          places: [
            [4, 5],
            [20, 5],
            [8, 8],
          ],
          lines: [[4.5, 5.5, 12.5, 3.5, 12, 3]],
          targets: [[12.1, 3.1]],
          named: 3,
        },
      ]);
    });
  });

  test('a plane of no tiles, billions of rows high or columns wide, is listed at once, alone and in a pack', async () => {
    const files = [
      ['Tall.WWD', 'plane 0 2147483647 0'],
      ['Wide.WWD', 'plane 2147483647 0 0'],
    ].map(([name, plane]) => [name, planMap(folder, name, [plane, 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1', 'wired GruntStartingPoint 2 2 0 0 0 0 0'])]);
    await withPage(async (page) => {
      for (const [name, file] of files) {
        const native = nativeJson(folder, name);
        assert.deepEqual([native.mainPlane.width, native.mainPlane.height].sort(), [0, 2147483647], name);
        await showMap(page, file, name);
        assert.equal(await page.textContent('#plan-size'), 'The main plane has no tiles to draw.', name);
        assert.equal(await page.$$eval('#plan-marks', (layers) => layers.length), 0, name);
      }
      await choose(
        page,
        files.map(([, file]) => file),
      );
      assert.deepEqual(
        await page.$$eval('#pack tbody tr', (rows) => rows.map((row) => row.dataset.map)),
        files.map(([name]) => name),
      );
      assert.deepEqual(await thumbnailPixels(page), [null, null]);
    });
  });
});
