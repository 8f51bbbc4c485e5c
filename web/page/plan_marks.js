// What the plan draws over the tiles besides the entries: the direction of each arrow tile, once
// a tile is large enough to hold it, and the places that the level check names: a ring round an
// entry on an arrow tile, a box round an object of unknown logic, a line from a switch to the tile
// that it works. One SVG layer in tile units covers the stage, so that a zoom step redraws
// nothing.

import { CurrentRadius, arrowPath, turnDegrees } from './arrows.js';

const SvgNs = 'http://www.w3.org/2000/svg';

function svg(name, attributes) {
  const element = document.createElementNS(SvgNs, name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, String(value));
  }
  return element;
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

// The places that each finding names on the plane, as { column, row } and, for a switch, the
// tile it works as { targetColumn, targetRow }.
export function findingPlaces(finding, entries, sections) {
  if (finding.finding === 'on-arrow') {
    return (finding.entries ?? [])
      .map(({ section, number }) => entryNamed(entries, sections, section, number))
      .filter((i) => i >= 0)
      .map((i) => ({ column: entries.column(i), row: entries.row(i), entry: i }));
  }
  if (finding.finding === 'unknown-logic') {
    return (finding.objects ?? []).map(({ column, row, logic }) => ({ column, row, logic }));
  }
  if (finding.finding === 'switch-tile') {
    return finding.switches ?? [];
  }
  return [];
}

// The layer of `plan` over its tiles, kept in `state`: the arrows of `tiles` and the places of
// `findings`; none when there is nothing to draw.
export function drawMarks(plan, state, tiles, findings) {
  state.marks?.remove();
  state.marks = null;
  const arrows = plan.tileData?.byKind ? (tiles?.arrows ?? []) : [];
  const places = findings.map((finding) => [finding.finding, findingPlaces(finding, plan.entries, plan.sections)]);
  if (arrows.length === 0 && places.every(([, list]) => list.length === 0)) {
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
    for (let at = 0; at + 2 < arrows.length; at += 3) {
      const [column, row, direction] = [arrows[at], arrows[at + 1], arrows[at + 2]];
      const turn = turnDegrees(direction);
      const mark = svg('use', {
        href: turn === undefined ? '#current-mark' : '#arrow-mark',
        transform: `translate(${column + 0.5} ${row + 0.5})${turn ? ` rotate(${turn})` : ''}`,
      });
      group.append(mark);
    }
    group.hidden = !plan.parts.showTiles.checked;
    layer.append(group);
  }
  for (const [code, list] of places) {
    const group = svg('g', { class: `finding ${code}`, 'data-finding': code });
    for (const place of list) {
      const x = place.column + 0.5;
      const y = place.row + 0.5;
      if (code === 'on-arrow') {
        group.append(svg('circle', { cx: x, cy: y, r: 0.75, 'vector-effect': 'non-scaling-stroke', 'data-column': place.column, 'data-row': place.row }));
      } else if (code === 'unknown-logic') {
        const box = svg('rect', { x: place.column + 0.05, y: place.row + 0.05, width: 0.9, height: 0.9, 'vector-effect': 'non-scaling-stroke', 'data-column': place.column, 'data-row': place.row });
        const title = svg('title', {});
        title.textContent = place.logic;
        box.append(title);
        group.append(box);
      } else if (code === 'switch-tile') {
        const tx = place.targetColumn + 0.5;
        const ty = place.targetRow + 0.5;
        group.append(
          svg('line', { x1: x, y1: y, x2: tx, y2: ty, 'vector-effect': 'non-scaling-stroke', 'data-column': place.column, 'data-row': place.row, 'data-target-column': place.targetColumn, 'data-target-row': place.targetRow }),
          svg('rect', { x: place.targetColumn + 0.1, y: place.targetRow + 0.1, width: 0.8, height: 0.8, 'vector-effect': 'non-scaling-stroke' }),
        );
      }
    }
    layer.append(group);
  }
  plan.parts.stage.insertBefore(layer, plan.parts.plane.nextSibling);
  state.marks = layer;
}
