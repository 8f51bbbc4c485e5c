// What the plan tells of the place under the pointer or the focus: the tip over a marker with its
// entry line, or over a tile with its start points, and the line above the plan about the tile
// there.
import { describeStarts } from './machinery.js';

// Entries named in the pointer's tile description.
const EntriesNamed = 4;

// Shows the entry line of the marker at `target` in the tip over it.
export function showTip(plan, target) {
  const marker = target.closest?.('.marker');
  if (!marker) {
    return;
  }
  tipAt(plan, plan.listing.line(plan.entries.line(Number(marker.dataset.entry))), Number(marker.dataset.column), Number(marker.dataset.row));
  delete plan.parts.tip.dataset.place;
}

// Shows `text` in the tip over tile (column, row).
function tipAt(plan, text, column, row) {
  const tip = plan.parts.tip;
  tip.textContent = text;
  tip.style.left = `${((column + 0.5) / plan.width) * 100}%`;
  tip.style.top = `${((row + 0.5) / plan.height) * 100}%`;
  // The further right the tile, the more of the tip lies to its left, so that it stays on the plan.
  tip.style.setProperty('--tip-shift', `${Math.round(((column + 0.5) / plan.width) * 100)}%`);
  tip.hidden = false;
}

// Shows the start points of tile (column, row) in the tip over it, or hides a tip of another
// tile's when it has none.
function showPlaceTip(plan, column, row) {
  const said = plan.machinery?.startCount > 0 ? describeStarts(plan.machinery, column, row) : '';
  if (said) {
    tipAt(plan, said, column, row);
    plan.parts.tip.dataset.place = `${column},${row}`;
  } else {
    hidePlaceTip(plan);
  }
}

// Hides the tip of a tile's start points.
export function hidePlaceTip(plan) {
  const tip = plan.parts.tip;
  if (tip.dataset.place !== undefined) {
    delete tip.dataset.place;
    hideTip(plan);
  }
}

// Hides the tip, or moves it back to the highlighted marker when that is not focused.
export function hideTip(plan) {
  const highlighted = plan.shown.get(plan.highlighted);
  if (highlighted && document.activeElement !== highlighted) {
    showTip(plan, highlighted);
    return;
  }
  plan.parts.tip.hidden = true;
}

// What lies on the tile under the pointer; `state` is the plan's PlanState.
export function describePoint(plan, state, event) {
  if (!plan.hasPlane) {
    return;
  }
  const box = plan.parts.stage.getBoundingClientRect();
  const column = Math.floor((event.clientX - box.left) / state.tile);
  const row = Math.floor((event.clientY - box.top) / state.tile);
  if (column >= 0 && row >= 0 && column < plan.width && row < plan.height) {
    describeTile(plan, state, column, row);
    if (!event.target.closest?.('.marker')) {
      showPlaceTip(plan, column, row);
    }
  }
}

// What lies on the tile of entry `index`, if it is on the plane.
export function describeEntry(plan, state, index) {
  if (index >= 0 && plan.onPlane[index]) {
    describeTile(plan, state, plan.entries.column(index), plan.entries.row(index));
  }
}

// The tile's place, its pixels, its value, its kind, its entries and its start points, in
// #tile-info; the tile told of is kept in `state`.
export function describeTile(plan, state, column, row) {
  if (state.described === `${column},${row}`) {
    return;
  }
  state.described = `${column},${row}`;
  const here = plan.entriesIn(column, row, column, row, Infinity).filter(
    (i) => plan.entries.column(i) === column && plan.entries.row(i) === row,
  );
  const lines = here.slice(0, EntriesNamed).map((i) => plan.listing.line(plan.entries.line(i)).trim());
  if (here.length > EntriesNamed) {
    lines.push(`and ${here.length - EntriesNamed} more`);
  }
  const place = `Column ${column}, row ${row}: pixels ${column * 32} to ${column * 32 + 31} across, ${row * 32} to ${row * 32 + 31} down`;
  const starts = plan.machinery?.startCount > 0 ? describeStarts(plan.machinery, column, row) : '';
  const said = (value, kind = '') =>
    `${place}; tile value ${value}${kind ? `, ${kind}` : ''}; ${here.length === 0 ? 'no entry' : here.length === 1 ? '1 entry' : `${here.length} entries`}${lines.length ? `: ${lines.join('; ')}` : ''}${starts ? `; ${starts}` : ''}.`;
  const info = plan.parts.tileInfo;
  info.textContent = said('\u2026');
  const asked = state.described;
  plan.askTile(column, row).then((answer) => {
    if (state.described === asked) {
      const value = answer?.value ?? null;
      // The kind is named where the map's own table tells it.
      const kind = value !== null && answer.kind >= 0 ? (plan.tileData?.kindNames?.[answer.kind] ?? '') : '';
      info.textContent = said(value === null ? 'not in the document' : String(value), kind);
      info.dataset.value = value === null ? '' : String(value);
      info.dataset.kind = kind;
    }
  });
}
