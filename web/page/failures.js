// What the page says of a run that failed in the worker, by the data forms' error code the
// worker gave, from the codes the module tells the page.

// The status of a run that failed with `failure` (what was thrown) for the error code `code`; a
// code without a line of its own, or none, gets the general one. `reasons` are the codes the page
// tells apart, by name, as the module's facts give them.
export function failureStatus(failure, code, reasons) {
  if (code !== '' && code === reasons?.outOfMemory) {
    return 'This map needs more memory than this browser tab can give; nothing was listed. Another map can be chosen.';
  }
  if (code !== '' && code === reasons?.cannotRead) {
    return `This map's file can no longer be read (${failure}): it may have been moved or deleted. Another map can be chosen.`;
  }
  return `This map could not be read (${failure}). Another map can be chosen.`;
}
