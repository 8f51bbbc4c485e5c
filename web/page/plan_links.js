// The links of the level's machinery on the plan's layer of marks: a line from a switch to the
// tile of each trigger it runs, in the colour of the switch's type, and a box on the tile its
// Speed X/Y names when that is not its own; the switches not found from their own tiles and the
// triggers that name no switch, marked so that they stand out; and, when asked, every link at once.

import { svg } from './plan_marks.js';

// The most links and marks drawn at once, so that no map makes a frame longer than a real level's.
const LinksAtOnce = 5000;
const FaultsMarked = 2000;

// The link from (column, row) to (toColumn, toRow) in the colour of switch type `type`.
function link(column, row, toColumn, toRow, type, attributes = {}) {
  return svg('line', {
    x1: column + 0.5,
    y1: row + 0.5,
    x2: toColumn + 0.5,
    y2: toRow + 0.5,
    class: `link type-${type ?? 'none'}`,
    ...attributes,
  });
}

// The group of the layer named `name`, made empty.
export function group(layer, name) {
  let found = layer.querySelector(`g.${name}`);
  if (!found) {
    found = svg('g', { class: name });
    layer.append(found);
  }
  found.replaceChildren();
  return found;
}

// Draws the links of switch `s` in the layer; `triggersOnly`, when given, the triggers of it
// drawn instead of them all (a trigger's tile chosen shows the switches naming it).
export function drawSwitchLinks(layer, machinery, s, triggersOnly = null) {
  const chosen = group(layer, 'chosen-links');
  const wired = machinery.switchAt(s);
  const triggers = triggersOnly ?? machinery.triggersOf(s);
  const lines = [];
  for (const t of triggers.slice(0, LinksAtOnce)) {
    const { column, row } = machinery.triggerAt(t);
    lines.push(link(wired.column, wired.row, column, row, wired.type, { 'data-column': column, 'data-row': row }));
  }
  chosen.append(...lines);
  if (wired.targetColumn !== wired.column || wired.targetRow !== wired.row) {
    chosen.append(svg('rect', { class: `target type-${wired.type ?? 'none'}`, x: wired.targetColumn + 0.1, y: wired.targetRow + 0.1, width: 0.8, height: 0.8, 'data-column': wired.targetColumn, 'data-row': wired.targetRow }));
  }
  chosen.append(svg('rect', { class: 'chosen-switch', x: wired.column, y: wired.row, width: 1, height: 1 }));
  chosen.dataset.switch = String(s);
  delete chosen.dataset.teleporter;
}

// Draws the switches of `switches` linked to trigger `t`, each in its type's colour.
export function drawTriggerLinks(layer, machinery, t, switches) {
  const chosen = group(layer, 'chosen-links');
  const { column, row } = machinery.triggerAt(t);
  chosen.append(
    ...switches.slice(0, LinksAtOnce).map((s) => {
      const wired = machinery.switchAt(s);
      return link(wired.column, wired.row, column, row, wired.type, { 'data-column': column, 'data-row': row, 'data-switch-column': wired.column, 'data-switch-row': wired.row });
    }),
    svg('rect', { class: 'chosen-switch', x: column, y: row, width: 1, height: 1 }),
  );
  delete chosen.dataset.switch;
  delete chosen.dataset.teleporter;
}

// Every link of the level, up to LinksAtOnce of them; none when `shown` is false.
export function drawAllLinks(layer, machinery, shown) {
  const all = group(layer, 'all-links');
  if (!shown) {
    return;
  }
  const lines = [];
  for (let s = 0; s < machinery.switchCount && lines.length < LinksAtOnce; s += 1) {
    const wired = machinery.switchAt(s);
    for (const t of machinery.triggersOf(s)) {
      if (lines.length >= LinksAtOnce) {
        break;
      }
      const { column, row } = machinery.triggerAt(t);
      lines.push(link(wired.column, wired.row, column, row, wired.type));
    }
  }
  all.append(...lines);
  all.dataset.links = String(lines.length);
}

// The switches that a Grunt never finds from their own tiles, and the triggers that name no
// switch: a dashed ring and a cross, the first FaultsMarked of each. The marks of each kind are
// one path, its tiles listed as "column,row" in its data-tiles, so that thousands of them cost the
// page one element.
export function drawMachineryFaults(layer, machinery) {
  const faults = group(layer, 'machinery-faults');
  const rings = { d: [], tiles: [] };
  for (let s = 0; s < machinery.switchCount && rings.tiles.length < FaultsMarked; s += 1) {
    if (!machinery.found(s)) {
      const { column, row } = machinery.switchAt(s);
      // Four quarters clockwise from the right, as a circle of radius 0.7 is drawn.
      rings.d.push(`M${column + 1.2} ${row + 0.5}a.7 .7 0 0 1-.7 .7a.7 .7 0 0 1-.7-.7a.7 .7 0 0 1 .7-.7a.7 .7 0 0 1 .7 .7z`);
      rings.tiles.push(`${column},${row}`);
    }
  }
  const crosses = { d: [], tiles: [] };
  for (let t = 0; t < machinery.triggerCount && crosses.tiles.length < FaultsMarked; t += 1) {
    if (machinery.namesNone(t)) {
      const { column, row } = machinery.triggerAt(t);
      crosses.d.push(`M${column + 0.15} ${row + 0.15}l.7 .7M${column + 0.85} ${row + 0.15}l-.7 .7`);
      crosses.tiles.push(`${column},${row}`);
    }
  }
  for (const [name, { d, tiles }] of [['unfound-switch', rings], ['orphan-trigger', crosses]]) {
    if (tiles.length > 0) {
      faults.append(svg('path', { class: name, d: d.join(''), 'data-tiles': tiles.join(' ') }));
    }
  }
}
