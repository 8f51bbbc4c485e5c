// What the plan draws over the tiles besides the entries: the direction of each arrow tile, once
// a tile is large enough to hold it, and the places that the level check names: a ring round an
// entry (on an arrow tile), a box round an object (of unknown logic), a line from a switch to the
// tile that it works, a box round any other place, with a line to where it sends a Grunt when that
// lies on the plane. One SVG layer in tile units covers the stage, so that a zoom step redraws
// nothing.

import { CurrentRadius, arrowPath, turnDegrees } from './arrows.js';

const SvgNs = 'http://www.w3.org/2000/svg';

// Gives `element` each of `attributes`; answers it.
function withAttributes(element, attributes) {
  for (const key of Object.keys(attributes)) {
    element.setAttribute(key, attributes[key]);
  }
  return element;
}

export function svg(name, attributes) {
  return withAttributes(document.createElementNS(SvgNs, name), attributes);
}

// A maker of marks named `name` that share `shared`, with what they hold: each a copy of one
// element that has them, given its own `attributes`. Copying costs less than setting them anew.
export function marksLike(name, shared, ...children) {
  const model = svg(name, shared);
  model.append(...children);
  return (attributes) => withAttributes(model.cloneNode(true), attributes);
}

// The entry numbered `number` in the section named `section`, or -1.
export function entryNamed(entries, sections, section, number) {
  const s = sections.indexOf(section);
  if (s < 0 || entries.firstOf[s] < 0) {
    return -1;
  }
  const guess = entries.firstOf[s] + number - 1;
  if (guess >= 0 && guess < entries.count && entries.section(guess) === s && entries.number(guess) === number) {
    return guess;
  }
  for (let i = entries.firstOf[s]; i < entries.count && entries.section(i) === s; i += 1) {
    if (entries.number(i) === number) {
      return i;
    }
  }
  return -1;
}

// The places that `finding` names on the main plane, from the field of its data that `fields`
// (the module's facts: the field by each finding's code) names: an entry's as { column, row, entry },
// the others as they come, each with its column and row; a place on another plane is left out.
export function findingPlaces(finding, entries, sections, fields) {
  const field = fields?.[finding.finding] ?? '';
  const named = field === '' ? [] : (finding[field] ?? []);
  if (field === 'entries') {
    return named
      .map(({ section, number }) => entryNamed(entries, sections, section, number))
      .filter((i) => i >= 0)
      .map((i) => ({ column: entries.column(i), row: entries.row(i), entry: i }));
  }
  return named.filter((place) => place.mainPlane !== false && Number.isInteger(place.column) && Number.isInteger(place.row));
}

// How the places of a finding are marked, by the field that holds them: a ring round an entry, a
// box round an object named by its logic, a line from a switch to the tile it works, a box round
// any other place (and a line to its target on the plane, if it has one).
const MarkStyles = { entries: 'ring', objects: 'box', switches: 'line' };

// The layer of `plan` over its tiles, kept in `state`: the arrows of `tiles`, the places on the
// plane of `findings` (their fields named by `fields`) and, with `machinery` that holds switches,
// triggers, teleporters or start points, room for their marks and links; none when there is
// nothing to draw.
export function drawMarks(plan, state, tiles, findings, machinery, fields) {
  state.marks?.remove();
  state.marks = null;
  const arrows = plan.tileData?.byKind ? (tiles?.arrows ?? []) : [];
  const onPlane = ({ column, row }) => column >= 0 && row >= 0 && column < plan.width && row < plan.height;
  const places = findings.map((finding) => [finding.finding, MarkStyles[fields?.[finding.finding]] ?? 'place', findingPlaces(finding, plan.entries, plan.sections, fields).filter(onPlane)]);
  const held = machinery ? machinery.switchCount + machinery.triggerCount + machinery.teleporterCount + machinery.secretTeleporterCount + machinery.startCount : 0;
  const wired = held > 0;
  if (arrows.length === 0 && !wired && places.every(([, , list]) => list.length === 0)) {
    return;
  }
  const { width, height } = plan;
  const layer = svg('svg', { id: 'plan-marks', viewBox: `0 0 ${width} ${height}`, preserveAspectRatio: 'none', 'aria-hidden': 'true' });
  const defs = svg('defs', {});
  defs.append(svg('path', { id: 'arrow-mark', d: arrowPath }));
  defs.append(svg('circle', { id: 'current-mark', r: CurrentRadius }));
  layer.append(defs);
  if (arrows.length > 0) {
    const group = svg('g', { class: 'arrow-marks' });
    const arrow = marksLike('use', { href: '#arrow-mark' });
    const current = marksLike('use', { href: '#current-mark' });
    for (let at = 0; at + 2 < arrows.length; at += 3) {
      const [column, row, direction] = [arrows[at], arrows[at + 1], arrows[at + 2]];
      const turn = turnDegrees(direction);
      const transform = `translate(${column + 0.5} ${row + 0.5})${turn ? ` rotate(${turn})` : ''}`;
      group.append((turn === undefined ? current : arrow)({ transform }));
    }
    group.hidden = !plan.parts.showTiles.checked;
    layer.append(group);
  }
  const ring = marksLike('circle', { class: 'ring', r: 0.75 });
  const box = marksLike('rect', { class: 'box', width: 0.9, height: 0.9 }, svg('title', {}));
  const line = marksLike('line', { class: 'works' });
  const target = marksLike('rect', { class: 'works-target', width: 0.8, height: 0.8 });
  const place = marksLike('rect', { class: 'place', width: 1.3, height: 1.3 });
  for (const [at, [code, style, list]] of places.entries()) {
    const group = svg('g', { class: `finding ${code} ${findings[at].severity ?? ''}`, 'data-finding': code });
    for (const { column, row, logic, targetColumn, targetRow } of list) {
      if (style === 'ring') {
        group.append(ring({ cx: column + 0.5, cy: row + 0.5, 'data-column': column, 'data-row': row }));
      } else if (style === 'box') {
        const mark = box({ x: column + 0.05, y: row + 0.05, 'data-column': column, 'data-row': row });
        mark.firstChild.textContent = logic ?? '';
        group.append(mark);
      } else if (style === 'line' && Number.isInteger(targetColumn) && Number.isInteger(targetRow)) {
        group.append(
          line({ x1: column + 0.5, y1: row + 0.5, x2: targetColumn + 0.5, y2: targetRow + 0.5, 'data-column': column, 'data-row': row, 'data-target-column': targetColumn, 'data-target-row': targetRow }),
          target({ x: targetColumn + 0.1, y: targetRow + 0.1 }),
        );
      } else {
        group.append(place({ x: column - 0.15, y: row - 0.15, 'data-column': column, 'data-row': row }));
        // A place that sends somewhere on the plane (a teleporter) has a line there too; the box alone
        // names the place, so that each place is one mark.
        if (Number.isInteger(targetColumn) && Number.isInteger(targetRow) && onPlane({ column: targetColumn, row: targetRow })) {
          group.append(
            line({ x1: column + 0.5, y1: row + 0.5, x2: targetColumn + 0.5, y2: targetRow + 0.5, 'data-target-column': targetColumn, 'data-target-row': targetRow }),
            target({ x: targetColumn + 0.1, y: targetRow + 0.1 }),
          );
        }
      }
    }
    layer.append(group);
  }
  plan.parts.stage.insertBefore(layer, plan.parts.plane.nextSibling);
  state.marks = layer;
}
