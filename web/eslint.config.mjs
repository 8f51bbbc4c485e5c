// ESLint's settings for the page, its worker, its build script and its tests. ESLint and its rule
// sets are installed by `npm ci` into the emscripten build folder; TOVRIK_PAGE_TOOLS names it.
import { createRequire } from 'node:module';
import { join } from 'node:path';

const tools = process.env.TOVRIK_PAGE_TOOLS;
if (!tools) {
  throw new Error('TOVRIK_PAGE_TOOLS must name the folder where npm installed the page tools');
}
const require = createRequire(join(tools, 'package.json'));
const js = require('@eslint/js');
const globals = require('globals');

const rules = {
  ...js.configs.recommended.rules,
  'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none', ignoreRestSiblings: true }],
  // The console's texts have runs of two spaces, written as they are printed.
  'no-regex-spaces': 'off',
  eqeqeq: 'error',
  'no-var': 'error',
  'prefer-const': 'error',
  'no-shadow': 'error',
  curly: 'error',
};

export default [
  {
    files: ['**/*.js'],
    ignores: ['**/worker.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.browser },
    rules,
  },
  {
    files: ['**/worker.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      // The module's script, loaded before the worker's own, gives it createTovrik.
      globals: { ...globals.worker, createTovrik: 'readonly' },
    },
    rules,
  },
  {
    files: ['**/*.mjs'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      // The tests' functions run in Node, in the page and in its worker, which holds `ready`
      // and `facts`.
      globals: { ...globals.node, ...globals.browser, ready: 'readonly', facts: 'readonly' },
    },
    rules,
  },
];
