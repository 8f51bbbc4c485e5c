// The objects the game starts and sends Grunts with, on the plan's layer of marks: each start
// point marked by its player (a shape and a colour for each of players 0 to 3, a cross for any
// other), and the links of a chosen teleporter: a line to the tile it sends a Grunt to, or from a
// secret teleporter's trigger a line to each of its three tiles.

import { group } from './plan_links.js';
import { svg } from './plan_marks.js';

// The most start points marked, so that no map makes a frame longer than a real level's.
const StartsMarked = 2000;

// The mark of a start point on tile (column, row), by its player's shape: a circle, a square, a
// triangle, a diamond, and a cross for a player the game has no place for.
const StartShapes = [
  (c, r) => `M${c + 0.85} ${r + 0.5}a.35 .35 0 1 1-.7 0a.35 .35 0 1 1 .7 0z`,
  (c, r) => `M${c + 0.2} ${r + 0.2}h.6v.6h-.6z`,
  (c, r) => `M${c + 0.5} ${r + 0.12}l.4 .72h-.8z`,
  (c, r) => `M${c + 0.5} ${r + 0.08}l.42 .42l-.42 .42l-.42-.42z`,
];
const OtherStart = (c, r) => `M${c + 0.2} ${r + 0.2}l.6 .6M${c + 0.8} ${r + 0.2}l-.6 .6`;

// Marks the start points, the first StartsMarked of them: those of each player one path, its
// tiles listed as "column,row" in its data-tiles, so that they cost the page one element a player.
export function drawStartPoints(layer, machinery) {
  const starts = group(layer, 'start-points');
  const byPlayer = new Map();
  for (let g = 0; g < Math.min(machinery.startCount, StartsMarked); g += 1) {
    const { column, row, player } = machinery.startAt(g);
    const known = Number.isInteger(player) && player >= 0 && player < StartShapes.length;
    const key = known ? String(player) : 'other';
    if (!byPlayer.has(key)) {
      byPlayer.set(key, { d: [], tiles: [] });
    }
    const marks = byPlayer.get(key);
    marks.d.push((known ? StartShapes[player] : OtherStart)(column, row));
    marks.tiles.push(`${column},${row}`);
  }
  for (const key of [...StartShapes.keys()].map(String).concat('other')) {
    const marks = byPlayer.get(key);
    if (marks) {
      starts.append(svg('path', { class: `start start-${key}`, d: marks.d.join(''), 'data-player': key, 'data-tiles': marks.tiles.join(' ') }));
    }
  }
}

// The tiles teleporter `which` works with (see Machinery.teleportersInReadingOrder): its own, and
// each of the others as [what, column, row].
export function teleporterTiles(machinery, which) {
  if (which < machinery.teleporterCount) {
    const t = machinery.teleporterAt(which);
    return { column: t.column, row: t.row, ends: [['target', t.targetColumn, t.targetRow]] };
  }
  const q = machinery.secretTeleporterAt(which - machinery.teleporterCount);
  return {
    column: q.column,
    row: q.row,
    ends: [
      ['open', q.openColumn, q.openRow],
      ['target', q.targetColumn, q.targetRow],
      ['back', q.backColumn, q.backRow],
    ],
  };
}

// Draws the links of teleporter `which`: a line to each of its tiles that `holds(column, row)`
// says is on the plane, with a box on that tile, and its own tile marked.
export function drawTeleporterLinks(layer, machinery, which, holds) {
  const chosen = group(layer, 'chosen-links');
  const { column, row, ends } = teleporterTiles(machinery, which);
  for (const [end, toColumn, toRow] of ends) {
    if (holds(toColumn, toRow)) {
      chosen.append(
        svg('line', { class: `link teleport teleport-${end}`, x1: column + 0.5, y1: row + 0.5, x2: toColumn + 0.5, y2: toRow + 0.5, 'data-end': end, 'data-column': toColumn, 'data-row': toRow }),
        svg('rect', { class: `target teleport-${end}`, x: toColumn + 0.1, y: toRow + 0.1, width: 0.8, height: 0.8 }),
      );
    }
  }
  chosen.append(svg('rect', { class: 'chosen-switch', x: column, y: row, width: 1, height: 1 }));
  delete chosen.dataset.switch;
  chosen.dataset.teleporter = String(which);
}
