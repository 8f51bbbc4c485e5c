// What the plan tells of the place under the pointer or the focus: the tip over a marker with its
// entry line, and the line above the plan about the tile there.

// Entries named in the pointer's tile description.
const EntriesNamed = 4;

// Shows the entry line of the marker at `target` in the tip over it.
export function showTip(plan, target) {
  const marker = target.closest?.('.marker');
  if (!marker) {
    return;
  }
  const tip = plan.parts.tip;
  tip.textContent = plan.listing.line(plan.entries.line(Number(marker.dataset.entry)));
  tip.style.left = `${((Number(marker.dataset.column) + 0.5) / plan.width) * 100}%`;
  tip.style.top = `${((Number(marker.dataset.row) + 0.5) / plan.height) * 100}%`;
  // The further right the marker, the more of the tip lies to its left, so that it stays on the plan.
  tip.style.setProperty('--tip-shift', `${Math.round(((Number(marker.dataset.column) + 0.5) / plan.width) * 100)}%`);
  tip.hidden = false;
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
  }
}

// What lies on the tile of entry `index`, if it is on the plane.
export function describeEntry(plan, state, index) {
  if (index >= 0 && plan.onPlane[index]) {
    describeTile(plan, state, plan.entries.column(index), plan.entries.row(index));
  }
}

// The tile's place, its pixels, its value, its kind and its entries, in #tile-info; the tile
// told of is kept in `state`.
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
  const said = (value, kind = '') =>
    `${place}; tile value ${value}${kind ? `, ${kind}` : ''}; ${here.length === 0 ? 'no entry' : here.length === 1 ? '1 entry' : `${here.length} entries`}${lines.length ? `: ${lines.join('; ')}` : ''}.`;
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
