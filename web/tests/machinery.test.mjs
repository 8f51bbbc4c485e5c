// The level's machinery in headless Chromium: a switch's links to its triggers' tiles, by pointer
// and by keyboard, with #tile-info naming it; the level check by severity with its places on the
// plan, its texts those of --json; the legend by family, its counts adding up to the plane.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { browserSuite, nativeData, nativeJson, planMap, showMap } from './harness.mjs';

const { folder, withPage } = browserSuite('tovrik-machinery-');

// The table's records by tile index: clear ground, a wall, the switch kinds (toggle, hold,
// once-only, multi, up-down pressed, secret, time, checkpoint) and a white pyramid that triggers
// change.
const Attributes = ['0', '1', '0x33', '0x35', '0x39', '0x37', '0x3C', '0x3D', '0x3F', '0x41', '0x5F'];
const SwitchTiles = { toggle: 2, hold: 3, 'once-only': 4, multi: 5, 'up-down': 6, secret: 7, time: 8, checkpoint: 9 };
const Pyramid = 10;
const id = (column, row) => 256 * column + row;

// A plane of 50 x 64 tiles with a switch of each type on row 58, each found from its tile and
// running one trigger of the logic it needs two rows below it; the up-down switch at (41,58)
// runs three. A switch whose ID is not its tile's and two triggers that name no switch stand apart.
function wiredLines() {
  const lines = ['title Machinery', 'plane 50 64 0', `attributes ${Attributes.join(' ')}`, 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1'];
  let column = 2;
  for (const [type, tile] of Object.entries(SwitchTiles)) {
    const here = type === 'up-down' ? 41 : column;
    lines.push(`rect ${here} 58 1 1 ${tile}`);
    // An up-down switch lists its partners first: here itself.
    lines.push(`wired TileTriggerSwitch ${here} 58 ${id(here, 58)} 0 0 ${here} 58${type === 'up-down' ? ` ${id(here, 58)}` : ''}`);
    const logic = type === 'secret' ? 'TileSecretTrigger' : type === 'checkpoint' ? 'CheckpointTrigger' : 'TileTrigger';
    const triggers = type === 'up-down' ? [40, 42, 44] : [here];
    for (const at of triggers) {
      const row = type === 'up-down' ? 60 : 60;
      lines.push(`rect ${at} ${row} 1 1 ${Pyramid}`);
      lines.push(`wired ${logic} ${at} ${row} 0 500 ${Pyramid} 0 0 ${id(here, 58)}`);
    }
    column += 4;
  }
  lines.push(`rect 30 50 1 1 ${SwitchTiles.toggle}`, 'wired TileTriggerSwitch 30 50 999 0 0 30 50', `rect 30 52 1 1 ${Pyramid}`, 'wired TileTrigger 30 52 0 500 0 0 0 999');
  lines.push(`rect 34 50 1 1 ${Pyramid}`, 'wired TileTrigger 34 50 0 500 0 0 0 12345');
  lines.push(`rect 36 50 1 1 ${Pyramid}`, 'wired TileTrigger 36 50 0 500 0 0 0 12346');
  return lines;
}

// Clicks tile (column, row) of the plan, on a plane `across` tiles wide.
async function clickTile(page, across, column, row) {
  const tile = await page.$eval('#plan-stage', (e, tiles) => e.getBoundingClientRect().width / tiles, across);
  await page.click('#plan-stage', { position: { x: tile * (column + 0.5), y: tile * (row + 0.5) }, force: true });
}

const chosenLinks = (page) =>
  page.$$eval('#plan-marks .chosen-links line', (lines) => lines.map((l) => [Number(l.dataset.column), Number(l.dataset.row), l.getAttribute('class')]));

describe('the machinery', () => {
  test('choosing a switch draws one line to each trigger it runs and names it', async () => {
    const file = planMap(folder, 'Wired.WWD', wiredLines());
    const native = nativeJson(folder, 'Wired.WWD');
    assert.equal(native.switches.length, 9);
    await withPage(async (page) => {
      await page.setViewportSize({ width: 1400, height: 900 });
      await showMap(page, file, 'Wired.WWD');
      // Nothing is linked until asked.
      assert.equal(await page.$$eval('#plan-marks .all-links line', (l) => l.length), 0);
      assert.equal(await page.isVisible('#show-links'), true);
      for (const wired of native.switches) {
        await clickTile(page, 50, wired.column, wired.row);
        assert.deepEqual(
          await chosenLinks(page),
          wired.triggers.map((t) => [t.column, t.row, `link type-${wired.type ?? 'none'}`]),
          `${wired.type} at (${wired.column},${wired.row})`,
        );
      }
      await clickTile(page, 50, 41, 58);
      assert.equal(await page.textContent('#tile-info'), 'column 41, row 58: up-down switch 10554, starts pressed; runs 3 triggers: (40,60), (42,60), (44,60).');
      // A trigger's tile shows the switch that names it.
      await clickTile(page, 50, 42, 60);
      assert.equal(await page.textContent('#tile-info'), 'column 42, row 60: TileTrigger run by up-down switch 10554 at (41,58).');
      assert.deepEqual(await chosenLinks(page), [[42, 60, 'link type-up-down']]);
      // The switch not found from its tile and the triggers that name no switch stand out: the
      // marks of each kind one path, its tiles listed, a ring (one stroke) or a cross (two) drawn
      // on each tile.
      assert.deepEqual(
        await page.$$eval('#plan-marks .machinery-faults > *', (marks) =>
          marks.map((m) => {
            const box = m.getBBox();
            const drawn = [box.x, box.y, box.width, box.height].map((v) => Math.round(v * 1000) / 1000);
            return [m.getAttribute('class'), m.dataset.tiles, m.getAttribute('d').match(/M/g).length, drawn];
          }),
        ),
        [
          ['unfound-switch', '30,50', 1, [29.8, 49.8, 1.4, 1.4]],
          ['orphan-trigger', '34,50 36,50', 4, [34.15, 50.15, 2.7, 0.7]],
        ],
      );
      // By keyboard: the plan stays one Tab stop; S chooses the switches in reading order.
      await page.focus('#plane .marker[tabindex="0"]');
      const order = [...native.switches].sort((a, b) => a.row - b.row || a.column - b.column);
      for (const wired of order) {
        await page.keyboard.press('s');
        assert.equal(await page.getAttribute('#tile-info', 'data-switch'), String(native.switches.indexOf(wired)));
        assert.equal((await chosenLinks(page)).length, wired.triggers.length);
      }
      await page.keyboard.press('Shift+S');
      assert.equal(await page.getAttribute('#tile-info', 'data-switch'), String(native.switches.indexOf(order[order.length - 2])));
      assert.equal(await page.$$eval('#plane .marker[tabindex="0"]', (m) => m.length), 1);
      // Every link at once, when asked.
      await page.check('#show-links');
      const all = native.switches.reduce((sum, wired) => sum + wired.triggers.length, 0);
      assert.equal(await page.$$eval('#plan-marks .all-links line', (l) => l.length), all);
      await page.uncheck('#show-links');
      assert.equal(await page.$$eval('#plan-marks .all-links line', (l) => l.length), 0);
      // The listing shows whole lines at 1400 px.
      // The listing shows whole lines at 1400 px: no line is wider than the box that shows it.
      const widths = await page.$eval('#console', (box) => {
        const range = document.createRange();
        range.selectNodeContents(box);
        const text = range.getBoundingClientRect();
        return { text: text.width, box: box.clientWidth - parseFloat(getComputedStyle(box).paddingLeft) - parseFloat(getComputedStyle(box).paddingRight) };
      });
      assert.ok(widths.text <= widths.box, `the listing's lines are ${widths.text} px wide in a box of ${widths.box} px`);
    });
  });

  test('the level check by severity: heading, order, texts and places as --json and --check', async () => {
    // Errors: a switch on a tile that is no switch, an up-down switch without partners, a switch
    // tile no switch answers, a found switch no trigger names, a partner that is missing, a brickz
    // on a tile that is no brick; warnings besides.
    const lines = ['title Faults', 'plane 30 20 0', `attributes ${Attributes.join(' ')}`, 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 1 1'];
    lines.push('wired TileTriggerSwitch 3 3 771 0 0 3 3');
    lines.push(`rect 6 3 1 1 ${SwitchTiles['up-down']}`, `wired TileTriggerSwitch 6 3 ${id(6, 3)} 0 0 6 3 0`);
    lines.push(`rect 9 3 1 1 ${SwitchTiles.toggle}`);
    lines.push(`rect 12 3 1 1 ${SwitchTiles.toggle}`, `wired TileTriggerSwitch 12 3 ${id(12, 3)} 0 0 12 3`);
    lines.push(`rect 15 3 1 1 ${SwitchTiles['up-down']}`, `wired TileTriggerSwitch 15 3 ${id(15, 3)} 0 0 15 3 7842`);
    lines.push(`rect 15 5 1 1 ${Pyramid}`, `wired TileTrigger 15 5 0 500 0 0 0 ${id(15, 3)}`);
    lines.push('wired Brickz 18 3 0 0 0 0 0');
    lines.push(`rect 21 5 1 1 ${Pyramid}`, 'wired TileTrigger 21 5 0 500 0 0 0 4444');
    const file = planMap(folder, 'Faults.WWD', lines);
    const native = nativeJson(folder, 'Faults.WWD');
    const check = nativeData(['--check', 'Faults.WWD'], folder).output.toString('utf8').trimEnd().split('\n');
    const counts = check[check.length - 1].match(/: (\d+) errors?, (\d+) warnings?, (\d+) notes?$/).slice(1).map(Number);
    assert.ok(counts[0] >= 5, check.join('\n'));
    await withPage(async (page) => {
      await showMap(page, file, 'Faults.WWD');
      const said = `Level check: ${counts[0]} ${counts[0] === 1 ? 'error' : 'errors'}, ${counts[1]} ${counts[1] === 1 ? 'warning' : 'warnings'}${counts[2] ? `, ${counts[2]} ${counts[2] === 1 ? 'note' : 'notes'}` : ''}`;
      assert.equal(await page.textContent('#level-check-heading'), said);
      const items = await page.$$eval('#level-check li', (list) => list.map((item) => [item.dataset.finding, item.querySelector('.severity').textContent, item.querySelector('.finding-text').textContent]));
      const word = { error: 'Error: ', warning: 'Warning: ', note: 'Note: ' };
      assert.deepEqual(
        items,
        native.findings.map((f) => [f.finding, word[f.severity], f.text]),
      );
      // Errors first, then warnings, then notes.
      const ranks = native.findings.map((f) => ['error', 'warning', 'note'].indexOf(f.severity));
      assert.deepEqual(ranks, [...ranks].sort((a, b) => a - b));
      // Each error's places are marked on the plan.
      for (const finding of native.findings.filter((f) => f.severity === 'error')) {
        assert.deepEqual(
          await page.$$eval(`#plan-marks g.finding[data-finding="${finding.finding}"] rect.place`, (marks) => marks.map((m) => [Number(m.dataset.column), Number(m.dataset.row)])),
          finding.places.map((p) => [p.column, p.row]),
          finding.finding,
        );
      }
      // Choosing a finding shows its place on the plan.
      const missing = native.findings.find((f) => f.finding === 'up-down-partner-missing');
      await page.click('#level-check li[data-finding="up-down-partner-missing"]');
      await page.waitForFunction(([c, r]) => document.getElementById('tile-info').textContent.startsWith(`Column ${c}, row ${r}:`), [missing.places[0].column, missing.places[0].row]);
      assert.equal(await page.isVisible('#plan-spot'), true);
    });
  });

  test('the legend groups the tiles by family, their counts adding up to the plane', async () => {
    const file = planMap(folder, 'Families.WWD', [...wiredLines(), 'rect 0 0 50 1 1']);
    await withPage(async (page) => {
      await showMap(page, file, 'Families.WWD');
      const families = await page.$$eval('#terrain-legend .tile-family', (items) =>
        items.map((item) => [item.dataset.family, item.querySelector('summary').textContent, [...item.querySelectorAll('.tile-kind')].map((k) => k.textContent)]),
      );
      assert.deepEqual(
        families.map(([family]) => family),
        ['ground', 'walls', 'switches', 'pyramids'],
      );
      const total = families.reduce((sum, [, summary]) => sum + Number(summary.match(/\((\d+)\)$/)[1]), 0);
      assert.equal(total, 50 * 64);
      for (const [family, summary, kinds] of families) {
        const sum = kinds.reduce((s, text) => s + Number(text.match(/\((\d+)\)$/)[1]), 0);
        assert.equal(summary, `${family} (${sum})`);
      }
      assert.deepEqual(families[1][2], ['solid (wall) (50)']);
      // A family's kinds are one step away, and the sections' toggles stand apart from them.
      assert.equal(await page.isVisible('#terrain-legend .tile-kind >> nth=0'), false);
      await page.click('#terrain-legend .tile-family[data-family="switches"] summary');
      assert.equal(await page.isVisible('#terrain-legend .tile-family[data-family="switches"] .tile-kind >> nth=0'), true);
      assert.equal(await page.$$eval('#legend .tile-kind, #terrain-legend button[data-section]', (i) => i.length), 0);
    });
  });
});
