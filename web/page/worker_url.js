// Where the page's worker comes from: served, its own file beside the page.
export function workerScript() {
  return 'worker.js';
}
