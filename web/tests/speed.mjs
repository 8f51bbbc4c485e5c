// Times the browser edition against the native program on the same generated map, side by side:
// from choosing the file to `done` in the page, and one whole native run in an empty folder.
// usage: node speed.mjs [objects [runs]]   (with the variables that the browser tests take)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';

import { benchMap, choose, launch, nativeExe, openPage, serve, webDir } from './harness.mjs';

const objects = Number(process.argv[2] ?? 100000);
const runs = Number(process.argv[3] ?? 5);
const folder = mkdtempSync(join(tmpdir(), 'tovrik-speed-'));
const file = benchMap(folder, 'Bench.WWD', objects, true);

function nativeOnce() {
  const work = mkdtempSync(join(folder, 'native-'));
  const start = process.hrtime.bigint();
  spawnSync(nativeExe, [file], { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
  rmSync(work, { recursive: true, force: true });
  return elapsed;
}

const served = await serve();
const chromium = await launch();
const { page, context } = await openPage(chromium.browser, served.origin);
const native = [];
const web = [];
for (let i = 0; i < runs; i += 1) {
  native.push(nativeOnce());
  await page.evaluate(() => {
    document.body.dataset.state = 'ready';
  });
  await choose(page, file);
  web.push(await page.evaluate(() => window.tovrikTimings));
}
const best = (times) => Math.min(...times);
const fastest = web.reduce((a, b) => (b.total < a.total ? b : a));
console.log(`map: ${basename(file)} in ${basename(dirname(file))}, ${objects} objects, ${statSync(file).size} bytes`);
console.log(`native run:  best ${best(native).toFixed(1)} ms  (${native.map((t) => t.toFixed(0)).join(' ')})`);
console.log(
  `browser run: best ${fastest.total.toFixed(1)} ms (module ${fastest.module.toFixed(1)} ms, page ${fastest.page.toFixed(1)} ms)` +
    `  (${web.map((t) => t.total.toFixed(0)).join(' ')})`,
);
console.log(`ratio: ${(fastest.total / best(native)).toFixed(2)}`);
console.log(`tovrik.wasm: ${statSync(join(webDir, 'tovrik.wasm')).size} bytes`);
await context.close();
await chromium.close();
served.server.close();
rmSync(folder, { recursive: true, force: true });
