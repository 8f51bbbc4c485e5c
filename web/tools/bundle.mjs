// Makes the one-file page: index.html with its styles, its scripts, the worker and the module
// (WebAssembly within it) inline, and its icon as a data address, so that the file works opened
// from disk as well as served. The CSP allows exactly the inline script and style by their hashes.
// usage: node bundle.mjs <tools dir> <web source dir> <one-file tovrik.js> <icon svg> <output html>
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const [toolsDir, webDir, moduleFile, iconFile, output] = process.argv.slice(2);
const esbuild = createRequire(join(toolsDir, 'package.json'))('esbuild');

const read = (name) => readFileSync(join(webDir, name), 'utf8');
const fail = (message) => {
  console.error(`bundle.mjs: ${message}`);
  process.exit(1);
};

// The worker as one script: the module's own script first, then the worker's without the line
// that would load the module from beside the page.
const moduleLoad = "importScripts('tovrik.js');\n";
const workerSource = read('worker.js');
if (!workerSource.includes(moduleLoad)) {
  fail(`worker.js does not load the module with ${moduleLoad.trim()}`);
}
const worker = `${readFileSync(moduleFile, 'utf8')}\n${workerSource.replace(moduleLoad, '')}`;

// The page's scripts as one, where the worker is made from its text instead of its file.
const inlineWorker = {
  name: 'inline-worker',
  setup(build) {
    build.onResolve({ filter: /^\.\/worker_url\.js$/ }, () => ({ path: 'worker_url', namespace: 'inline' }));
    build.onResolve({ filter: /^worker-text$/ }, () => ({ path: 'worker-text', namespace: 'inline' }));
    build.onLoad({ filter: /^worker_url$/, namespace: 'inline' }, () => ({
      contents: [
        "import text from 'worker-text';",
        'let url = null;',
        'export function workerScript() {',
        "  url ??= URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));",
        '  return url;',
        '}',
      ].join('\n'),
      loader: 'js',
    }));
    build.onLoad({ filter: /^worker-text$/, namespace: 'inline' }, () => ({ contents: worker, loader: 'text' }));
  },
};
const script = (
  await esbuild.build({
    entryPoints: [join(webDir, 'page.js')],
    bundle: true,
    format: 'esm',
    minify: true,
    write: false,
    charset: 'utf8',
    legalComments: 'none',
    target: 'es2022',
    plugins: [inlineWorker],
    logLevel: 'warning',
  })
).outputFiles[0].text;
const style = (
  await esbuild.build({
    entryPoints: [join(webDir, 'style.css')],
    bundle: true,
    minify: true,
    write: false,
    charset: 'utf8',
    logLevel: 'warning',
  })
).outputFiles[0].text;

// Inline text that would end its element early.
for (const [what, text, end] of [
  ['script', script, /<\/script|<!--/i],
  ['style', style, /<\/style/i],
]) {
  if (end.test(text)) {
    fail(`the ${what} holds text that would end its element`);
  }
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  'worker-src blob:',
  "connect-src 'none'",
  `style-src ${hash(style)}`,
  'img-src data:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const icon = `data:image/svg+xml;base64,${readFileSync(iconFile).toString('base64')}`;

let page = read('index.html');
const replace = (pattern, by, what) => {
  if (!pattern.test(page)) {
    fail(`index.html has no ${what}`);
  }
  page = page.replace(pattern, () => by);
};
replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/, `<meta http-equiv="Content-Security-Policy" content="${policy}">`, 'CSP');
replace(/<link rel="icon"[^>]*>/, `<link rel="icon" type="image/svg+xml" href="${icon}">`, 'icon');
replace(/<link rel="stylesheet" href="style\.css">/, `<style>${style}</style>`, 'style sheet');
replace(/<script type="module" src="page\.js"><\/script>/, `<script type="module">${script}</script>`, 'script');
writeFileSync(output, page);
