// The plan in headless Chromium: the main plane's own tiles under the entries, the markers'
// shapes and contrast, the pointer's tile, planes and listings far larger than a screen, the
// keyboard, the heading and the plan's picture; every map also against the native program.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { describe, test } from 'node:test';

import { browserSuite, hugePlaneLines, nativeData, planMap, settledWidth, showMap, sourceDir } from './harness.mjs';

const demoPath = join(sourceDir, 'examples', 'Demo.WWD');
const MaxSide = 4096;
const MaxPixels = 16777216;

const { folder, withPage } = browserSuite('tovrik-plan-');

// Every canvas of the page keeps within the size limits.
async function assertCanvasesBounded(page) {
  const sizes = await page.$$eval('canvas', (canvases) => canvases.map((c) => [c.id, c.width, c.height]));
  for (const [id, width, height] of sizes) {
    assert.ok(width <= MaxSide && height <= MaxSide && width * height <= MaxPixels, `${id}: ${width} x ${height}`);
  }
}

// The RGBA values of canvas#tiles at these pixels, read back from a copy of it.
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

function hex(rgba) {
  return `#${rgba
    .slice(0, 3)
    .map((c) => c.toString(16).padStart(2, '0'))
    .join('')}`;
}

function contrast(a, b) {
  const luminance = (text) => {
    const value = parseInt(text.slice(1), 16);
    const channel = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * channel(value >> 16) + 0.7152 * channel((value >> 8) & 255) + 0.0722 * channel(value & 255);
  };
  const [x, y] = [luminance(a), luminance(b)];
  return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
}

// A map of 40 x 30 tiles: floor 5 almost everywhere, the values 100 to 117 on rows 0 and 1 with
// ever fewer tiles each, a block of 9, a few secret switch tiles and some entries on top.
function colourMapLines(floor = 5) {
  const lines = ['title Colours of the tiles', 'date 16 Dec 2026', 'tileset AREA3', `plane 40 30 ${floor}`];
  for (let v = 0; v < 18; v += 1) {
    lines.push(`rect ${v * 2} 0 2 ${v < 9 ? 2 : 1} ${100 + v}`);
  }
  lines.push('rect 10 10 6 4 9', 'rect 30 20 1 1 241', 'rect 31 20 1 1 241', 'rect 2 25 1 1 241');
  lines.push('object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 10 10', 'object InGameIcon GAME_INGAMEICONZ_POWERUPZ_COIN 30 20');
  lines.push('object CoveredPowerup LEVEL_COVEREDPOWERUP 12 11 80', 'object InGameIcon GAME_INGAMEICONZ_SECRETW 20 15');
  lines.push('object InGameIcon GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ 21 15 0 13');
  return lines;
}

describe('the tiles', () => {
  test('are drawn one pixel a tile, coloured by their value alone', async () => {
    const file = planMap(folder, 'Colours.WWD', colourMapLines());
    const other = planMap(folder, 'Other.WWD', [
      'plane 12 10 1',
      'rect 3 3 2 2 9',
      'rect 0 0 1 1 241',
      'rect 6 6 1 1 5',
      'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 4 4',
    ]);
    await withPage(async (page) => {
      await showMap(page, file, 'Colours.WWD');
      assert.deepEqual(
        await page.$eval('canvas#tiles', (c) => [c.width, c.height, c.dataset.tilesPerPixel]),
        [40, 30, '1'],
      );
      assert.equal(await page.$eval('canvas#tiles', (c) => getComputedStyle(c).imageRendering), 'pixelated');
      const [floor, nine, nineAgain, secret, secretAgain, ...common] = await tilePixels(page, [
        [5, 5],
        [10, 10],
        [15, 13],
        [30, 20],
        [2, 25],
        ...Array.from({ length: 18 }, (_, v) => [v * 2, 0]),
      ]);
      // The commonest value is left transparent; the same value looks the same.
      assert.equal(floor[3], 0);
      assert.equal(nine[3], 255);
      assert.deepEqual(nine, nineAgain);
      assert.deepEqual(secret, secretAgain);
      // The secret switch tile has its own colour, named in the legend.
      const secretColour = await page.$eval('#terrain-legend .secret-tile .tile-swatch', (e) => getComputedStyle(e).backgroundColor);
      assert.equal(secretColour, `rgb(${secret.slice(0, 3).join(', ')})`);
      assert.match(await page.textContent('#terrain-legend .secret-tile'), /secret switch tile/);
      // The sixteen commonest values get sixteen colours, none of them the secret tile's.
      const colours = [nine, ...common].map(hex);
      assert.equal(new Set(colours).size, colours.length);
      assert.ok(!colours.includes(hex(secret)));
      for (const pixel of [nine, ...common]) {
        assert.equal(pixel[3], 255);
      }
      // The pointer's tile: its place, pixels, value and entries.
      const box = await page.$eval('#plan-stage', (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x, y: r.y, tile: r.width / 40 };
      });
      await page.mouse.move(box.x + box.tile * 10.5, box.y + box.tile * 10.5);
      await page.waitForFunction(() => /tile value 9;/.test(document.getElementById('tile-info').textContent));
      assert.equal(
        await page.textContent('#tile-info'),
        'Column 10, row 10: pixels 320 to 351 across, 320 to 351 down; tile value 9; 1 entry: #1  Bomb   |  Tile: (10,10).',
      );
      // The tiles can be hidden.
      await page.uncheck('#show-tiles');
      assert.equal(await page.isVisible('canvas#tiles'), false);
      await page.check('#show-tiles');
      assert.equal(await page.isVisible('canvas#tiles'), true);

      // On another map the same values keep their colours, and its own floor is the paper.
      await showMap(page, other, 'Other.WWD');
      const [otherFloor, otherNine, otherSecret, five] = await tilePixels(page, [
        [8, 8],
        [3, 3],
        [0, 0],
        [6, 6],
      ]);
      assert.equal(otherFloor[3], 0);
      assert.deepEqual(otherNine, nine);
      assert.deepEqual(otherSecret, secret);
      assert.equal(five[3], 255);
    });
  });

  test('a plane whose tile array is cut short ends as the native run does, with no plan', async () => {
    const bytes = readFileSync(planMap(folder, 'Whole.WWD', colourMapLines()));
    // The main plane's tile array starts after the header, two plane records and the 2 x 2
    // background tiles; the document ends halfway through it.
    const cut = bytes.subarray(0, 1524 + 320 + 16 + 40 * 15 * 4);
    const file = join(folder, 'Cut.WWD');
    writeFileSync(file, cut);
    await withPage(async (page) => {
      const native = await showMap(page, file, 'Cut.WWD');
      assert.match(native.console, /tile arrays end early/);
      assert.equal(await page.isVisible('#plan-area'), false);
    });
  });

  test('markers keep 3:1 against the paper and every tile colour', async () => {
    const file = planMap(folder, 'Contrast.WWD', colourMapLines());
    await withPage(async (page) => {
      await showMap(page, file, 'Contrast.WWD');
      const { fills, paper, edge } = await page.evaluate(() => {
        const style = getComputedStyle(document.documentElement);
        const marker = document.querySelector('#plane .marker .shape');
        return {
          fills: Array.from({ length: 6 }, (_, s) => style.getPropertyValue(`--colour-${s}`).trim()),
          paper: style.getPropertyValue('--plan-paper').trim(),
          edge: getComputedStyle(marker).stroke,
        };
      });
      assert.equal(edge, 'rgb(255, 255, 255)');
      const tiles = await page.$eval('canvas#tiles', (canvas) => {
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        copy.getContext('2d').drawImage(canvas, 0, 0);
        const data = copy.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const seen = new Set();
        for (let i = 0; i < data.length; i += 4) {
          if (data[i + 3] === 255) {
            seen.add(`#${[data[i], data[i + 1], data[i + 2]].map((c) => c.toString(16).padStart(2, '0')).join('')}`);
          }
        }
        return [...seen];
      });
      assert.ok(tiles.length >= 17);
      for (const fill of fills) {
        assert.ok(contrast(fill, paper) >= 3, `${fill} on the paper`);
        for (const tile of tiles) {
          assert.ok(Math.max(contrast(fill, tile), contrast('#ffffff', tile)) >= 3, `${fill} on ${tile}`);
        }
      }
    });
  });
});

describe('the markers', () => {
  test('have a shape per section, hollow when hidden, a badge from a megaphone', async () => {
    await withPage(async (page) => {
      await showMap(page, demoPath, 'Demo.WWD');
      const looks = await page.$$eval('#plane .marker', (markers) =>
        markers.map((m) => ({
          line: m.getAttribute('aria-label'),
          hollow: m.classList.contains('hollow'),
          badge: getComputedStyle(m.querySelector('.badge')).display !== 'none',
          shape: m.querySelector('.shape').getAttribute('d'),
          letter: m.querySelector('.letter').textContent,
        })),
      );
      assert.equal(looks.length, 26);
      for (const look of looks) {
        assert.equal(look.hollow, /\((hidden|hidden megaphone)\)/.test(look.line), look.line);
        assert.equal(look.badge, /megaphone\)/.test(look.line), look.line);
      }
      const letters = looks.filter((l) => /Letter/.test(l.line)).map((l) => l.letter);
      assert.deepEqual(letters, ['W', 'A', 'R', 'P']);
      const shapes = await page.$$eval('#plane .marker', (markers) => {
        const bySection = {};
        for (const m of markers) {
          bySection[m.dataset.section] = m.querySelector('.shape').getAttribute('d') ?? 'letter';
        }
        return Object.values(bySection);
      });
      assert.equal(new Set(shapes).size, 6);
    });
  });

  test('legend buttons show and hide a section', async () => {
    await withPage(async (page) => {
      await showMap(page, demoPath, 'Demo.WWD');
      const button = '#legend button[data-section="0"]';
      assert.equal(await page.getAttribute(button, 'aria-pressed'), 'true');
      // The plan shows its markers again at its next frame, not within the click.
      await page.click(button);
      assert.equal(await page.getAttribute(button, 'aria-pressed'), 'false');
      await page.waitForSelector('#plane [data-section="Tools"]', { state: 'hidden', timeout: 5000 });
      assert.equal(await page.isVisible('#plane [data-section="Tools"]'), false);
      assert.equal(await page.isVisible('#plane [data-section="Toys"]'), true);
      await page.click(button);
      assert.equal(await page.getAttribute(button, 'aria-pressed'), 'true');
      await page.waitForSelector('#plane [data-section="Tools"]', { state: 'visible', timeout: 5000 });
      assert.equal(await page.isVisible('#plane [data-section="Tools"]'), true);
    });
  });
});

describe('large planes and listings', () => {
  test('an 8192 x 8192 plane is drawn two tiles a pixel and zoomed through every step', async () => {
    const file = planMap(folder, 'Huge.WWD', hugePlaneLines);
    await withPage(async (page) => {
      await showMap(page, file, 'Huge.WWD');
      assert.deepEqual(await page.$eval('canvas#tiles', (c) => [c.width, c.height, c.dataset.tilesPerPixel]), [4096, 4096, '2']);
      await page.waitForSelector('#plane[data-complete="true"]', { state: 'attached' });
      let steps = 0;
      for (const button of ['#zoom-in', '#zoom-out']) {
        while (await page.isEnabled(button)) {
          await zoomOnce(page, button);
          await assertCanvasesBounded(page);
          steps += 1;
        }
      }
      assert.ok(steps >= 2, `${steps} zoom steps`);
      // Pixel (i, j) shows tile (2i, 2j): the wall of value 20 along the top, the block of 3 from
      // tile 100 to 3099, and the floor of 1 (the paper) beyond it.
      const [wall, block, blockEnd, paper] = await tilePixels(page, [
        [100, 1],
        [50, 50],
        [1549, 1549],
        [1550, 1550],
      ]);
      assert.equal(wall[3], 255);
      assert.equal(block[3], 255);
      assert.deepEqual(blockEnd, block);
      assert.notDeepEqual(wall, block);
      assert.equal(paper[3], 0);
    });
  });

  test('a 20,000 x 2 plane is drawn several tiles a pixel', async () => {
    const file = planMap(folder, 'Long.WWD', ['plane 20000 2 1', 'rect 0 0 10000 1 6', 'spread 500 InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ']);
    await withPage(async (page) => {
      await showMap(page, file, 'Long.WWD');
      assert.deepEqual(await page.$eval('canvas#tiles', (c) => [c.width, c.height, c.dataset.tilesPerPixel]), [4000, 1, '5']);
      for (const button of ['#zoom-in', '#zoom-in', '#zoom-out']) {
        await zoomOnce(page, button);
      }
      await assertCanvasesBounded(page);
      await page.waitForSelector('#plane[data-complete="true"]', { state: 'attached' });
      assert.equal(await page.$$eval('#plane .marker', (m) => m.length), 500);
    });
  });

  test('300,000 entries on a plane of width 0 are listed, 1,000 of them under the plan', async () => {
    const file = planMap(folder, 'Flat.WWD', ['compressed', 'plane 0 10 1', 'spread 300000 InGameIcon GAME_INGAMEICONZ_POWERUPZ_COIN']);
    await withPage(async (page) => {
      const native = await showMap(page, file, 'Flat.WWD');
      const items = await page.$$eval('#outside li', (list) => list.map((i) => [i.textContent, i.tabIndex]));
      assert.equal(items.length, 1001);
      assert.deepEqual(items[1000], ['and 299000 more', -1]);
      const lines = native.console.split('\n').filter((line) => /^#\d+  .*\|  Tile: \(/.test(line));
      assert.equal(lines.length, 300000);
      assert.deepEqual(
        items.slice(0, 1000).map(([text]) => text),
        lines.slice(0, 1000),
      );
      assert.ok(items.slice(0, 1000).every(([, tab]) => tab === 0));
      assert.equal(await page.$$eval('#plane .marker', (m) => m.length), 0);
    });
  });

  test('scrolling 200,000 entries over 30 places keeps the markers bounded', async () => {
    const file = planMap(folder, 'Crowded.WWD', ['compressed', 'plane 2000 2000 1', 'spread 200000 InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ']);
    await withPage(async (page) => {
      await showMap(page, file, 'Crowded.WWD');
      assert.equal(await page.getAttribute('#plane', 'data-complete'), 'in-view');
      while (await page.isEnabled('#zoom-in')) {
        await page.click('#zoom-in');
      }
      let most = 0;
      let least = Infinity;
      for (let place = 0; place < 30; place += 1) {
        await page.$eval(
          '#plan-view',
          (view, at) => {
            view.scrollLeft = (at * 997) % (view.scrollWidth - view.clientWidth);
            view.scrollTop = (at * 1531) % (view.scrollHeight - view.clientHeight);
          },
          place,
        );
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const count = await page.$$eval('#plane .marker', (m) => m.length);
        most = Math.max(most, count);
        least = Math.min(least, count);
      }
      assert.ok(most <= 2002, `${most} markers`);
      assert.ok(least > 0);
      await assertCanvasesBounded(page);
    });
  });
});

// One zoom step: a click on `button`, and the frame after it drawn.
function zoomOnce(page, button) {
  return page.$eval(button, (element) => {
    element.click();
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
}

describe('the keyboard', () => {
  test('the plan is one Tab stop; arrows go in reading order, Enter shows the line, + and - zoom', async () => {
    await withPage(async (page) => {
      await showMap(page, demoPath, 'Demo.WWD');
      assert.equal(await page.$$eval('#plane .marker[tabindex="0"]', (m) => m.length), 1);
      await page.focus('#plan-png');
      await page.keyboard.press('Tab');
      const first = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
      // The first entry in reading order: the leftmost of the top row that holds any.
      assert.equal(first, '#1  Coin   |  Tile: (11,2)');
      const order = [first];
      for (let i = 0; i < 3; i += 1) {
        await page.keyboard.press('ArrowRight');
        order.push(await page.evaluate(() => document.activeElement.getAttribute('aria-label')));
      }
      assert.deepEqual(order, [
        '#1  Coin   |  Tile: (11,2)',
        '#2  Coin (hidden)  |  Tile: (12,2)',
        '#3  Coin (megaphone)  |  Tile: (13,2)',
        '#1  Secret Teleporter  |  Tile: (22,2)',
      ]);
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => String(getSelection())), '#3  Coin (megaphone)  |  Tile: (13,2)');
      const zoom = await page.textContent('#zoom-level');
      await page.focus('#plane .marker[tabindex="0"]');
      await page.keyboard.press('-');
      assert.notEqual(await page.textContent('#zoom-level'), zoom);
      await page.keyboard.press('+');
      assert.equal(await page.textContent('#zoom-level'), zoom);
      // Tab leaves the plan at once.
      await page.focus('#plane .marker[tabindex="0"]');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => Boolean(document.activeElement.closest('#plane'))), false);
    });
  });

  test('listing lines are reached and chosen by keyboard', async () => {
    await withPage(async (page) => {
      await showMap(page, demoPath, 'Demo.WWD');
      await page.focus('#console');
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.evaluate(() => String(getSelection())), '#1  Bomb   |  Tile: (3,4)');
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.evaluate(() => String(getSelection())), '#2  Shovel (hidden)  |  Tile: (4,4)');
      await page.keyboard.press('Enter');
      assert.deepEqual(
        await page.$eval('#plane .highlight', (m) => [m.dataset.section, m.dataset.number]),
        ['Tools', '2'],
      );
    });
  });
});

describe('the heading and the picture', () => {
  test('the heading names the map, its author, title, date and tile set', async () => {
    const file = planMap(folder, 'Named.WWD', ['author J\u00fcrgen', ...colourMapLines()]);
    await withPage(async (page) => {
      await showMap(page, file, 'Named.WWD');
      assert.equal(await page.textContent('#plan-heading'), 'Named by J\u00fcrgen');
      assert.deepEqual(await page.$$eval('#plan-facts div', (d) => d.map((e) => e.textContent)), [
        'TitleColours of the tiles',
        'Date16 Dec 2026',
        'Tile setAREA3',
      ]);
    });
  });

  test('the level check beside the listing says what the data forms find, and nothing where they find nothing', async () => {
    // The same letter twice is what the level check finds of WARP letters.
    const file = planMap(folder, 'Letters.WWD', [...colourMapLines(), 'object InGameIcon GAME_INGAMEICONZ_SECRETW 22 15']);
    const quiet = planMap(folder, 'Quiet.WWD', ['plane 12 10 1', 'object InGameIcon GAME_INGAMEICONZ_TOOLZ_BOMBZ 4 4']);
    const native = JSON.parse(nativeData(['--json', 'Letters.WWD'], folder).output.toString('utf8'));
    const demo = JSON.parse(nativeData(['--json', demoPath], folder).output.toString('utf8'));
    assert.deepEqual(JSON.parse(nativeData(['--json', 'Quiet.WWD'], folder).output.toString('utf8')).findings, []);
    assert.deepEqual(
      native.findings.map((finding) => finding.finding),
      // The title names no level, so it is drawn in area 1, not its tile set's area 3.
      ['warp-letters', 'title-area-mismatch'],
    );
    await withPage(async (page) => {
      await showMap(page, file, 'Letters.WWD');
      assert.equal(await page.isVisible('#level-check-area'), true);
      assert.deepEqual(
        await page.$$eval('#level-check li .finding-text', (items) => items.map((item) => item.textContent)),
        native.findings.map((finding) => finding.text),
      );
      await showMap(page, demoPath, 'Demo.WWD');
      assert.deepEqual(
        await page.$$eval('#level-check li .finding-text', (items) => items.map((item) => item.textContent)),
        demo.findings.map((finding) => finding.text),
      );
      await showMap(page, quiet, 'Quiet.WWD');
      assert.equal(await page.isVisible('#level-check-area'), false);
      assert.equal(await page.$$eval('#level-check li', (items) => items.length), 0);
    });
  });

  test('the plan downloads as a PNG with the plane\u2019s proportions', async () => {
    const file = planMap(folder, 'Level.WWD', levelLines(true));
    await withPage(async (page) => {
      await showMap(page, file, 'Level.WWD');
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('a#plan-png')]);
      assert.equal(download.suggestedFilename(), 'Level_plan.png');
      const saved = join(folder, 'plan.png');
      await download.saveAs(saved);
      const bytes = readFileSync(saved);
      assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
      const [width, height] = await page.evaluate(async (data) => {
        const bitmap = await createImageBitmap(new Blob([new Uint8Array(data)], { type: 'image/png' }));
        return [bitmap.width, bitmap.height];
      }, [...bytes]);
      assert.equal(width, 64 * 16);
      assert.equal(height, 40 * 16);
      if (process.env.TOVRIK_SCREENSHOT) {
        // The README's picture: the level with its toggle switch chosen, its links drawn.
        await page.setViewportSize({ width: 1400, height: 900 });
        const tile = (await settledWidth(page, '#plan-stage')) / 64;
        await page.click('#plan-stage', { position: { x: tile * 26.5, y: tile * 16.5 }, force: true });
        assert.match(await page.textContent('#tile-info'), /^column 26, row 16: toggle switch 6672/);
        await page.screenshot({ path: join(dirname(process.env.TOVRIK_SCREENSHOT), 'plan-level.png') });
      }
    });
  });
});

// A level as a map maker makes one: a floor, walls round the edge and across, paths, water with
// arrows in it, a pit, spikes, secret switch tiles, and items of every section on them; its own
// tile-attribute table tells what each tile is. With `wired`, a toggle switch at (26,16) raises
// three white pyramids across the path.
function levelLines(wired = false) {
  const lines = ['title The Walls of Tovrik', 'date 16.12.2026', 'tileset AREA2', 'author Map Maker', 'plane 64 40 1'];
  // Floor 1 is clear ground; 3 paths (ground), 20 walls, 40 water, 41 arrows, 42 spikes, 55 a pit
  // and 241 the secret switch.
  const attributes = new Array(242).fill('0');
  for (const [index, attribute] of [[3, '2'], [20, '1'], [40, '0x0A'], [41, '0x0E'], [42, '0x20'], [55, '4'], [60, '0x33'], [61, '0x5F'], [241, '0x3D']]) {
    attributes[index] = attribute;
  }
  lines.push(`attributes ${attributes.join(' ')}`, 'rect 34 30 4 2 42');
  lines.push('rect 0 0 64 2 20', 'rect 0 38 64 2 20', 'rect 0 0 2 40 20', 'rect 62 0 2 40 20');
  lines.push('rect 20 2 2 24 20', 'rect 40 14 2 24 20', 'rect 20 30 12 2 20');
  lines.push('rect 4 6 14 2 3', 'rect 10 6 2 28 3', 'rect 24 10 14 2 3', 'rect 44 24 16 2 3', 'rect 30 10 2 20 3');
  lines.push('rect 46 4 12 8 40', 'rect 48 6 8 4 41', 'rect 5 28 3 3 55', 'rect 54 30 1 1 241', 'rect 14 20 1 1 241');
  if (wired) {
    lines.push('rect 26 16 1 1 60', 'wired TileTriggerSwitch 26 16 6672 0 0 26 16', 'rect 30 22 2 1 61', 'rect 33 16 1 1 61');
    lines.push('wired TileTrigger 30 22 0 500 0 0 0 6672', 'wired TileTrigger 31 22 0 500 0 0 0 6672', 'wired TileTrigger 33 16 0 500 0 0 0 6672');
  }
  const items = [
    ['InGameIcon', 'GAME_INGAMEICONZ_TOOLZ_SHOVELZ', 6, 6],
    ['InGameIcon', 'GAME_INGAMEICONZ_TOOLZ_BOMBZ', 12, 12],
    ['CoveredPowerup', 'LEVEL_COVEREDPOWERUP', 16, 7, 4],
    ['InGameIcon', 'GAME_INGAMEICONZ_TOYZ_YOYOZ', 26, 10],
    ['InGameIcon', 'GAME_INGAMEICONZ_TOYZ_GOKARTZ', 33, 20],
    ['InGameIcon', 'GAME_INGAMEICONZ_POWERUPZ_ROIDZ', 45, 25],
    ['InGameIcon', 'GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ', 50, 25, 0, 54],
    ['InGameIcon', 'GAME_INGAMEICONZ_POWERUPZ_COIN', 24, 4],
    ['InGameIcon', 'GAME_INGAMEICONZ_POWERUPZ_COIN', 26, 4],
    ['InGameIcon', 'GAME_INGAMEICONZ_POWERUPZ_COIN', 28, 4],
    ['GiantRock', 'LEVEL_GIANTROCK', 36, 34, 80],
    ['InGameIcon', 'GAME_INGAMEICONZ_SECRETW', 8, 34],
    ['CoveredPowerup', 'LEVEL_COVEREDPOWERUP', 56, 34, 91],
    ['InGameIcon', 'GAME_INGAMEICONZ_POWERUPZ_MEGAPHONEZ', 58, 18, 0, 92],
    ['InGameIcon', 'GAME_INGAMEICONZ_SECRETP', 25, 28],
    ['SecretTeleporterTrigger', 'LEVEL_TELEPORTER', 52, 8],
    ['TileTriggerSwitch', 'LEVEL_SWITCHES_SECRET', 50, 30, 0, 0, 54, 30],
    ['TileTriggerSwitch', 'LEVEL_SWITCHES_SECRET', 14, 16, 0, 0, 14, 20],
  ];
  for (const [logic, imageSet, column, row, held = 0, megaphone = 0, tx = 0, ty = 0] of items) {
    lines.push(`object ${logic} ${imageSet} ${column} ${row} ${held} ${megaphone} ${tx} ${ty}`);
  }
  return lines;
}
