// The plan's picture to share: drawn at up to 16 pixels a tile, within the canvas limits.
import { ArrowPoints, ArrowTurns, CurrentRadius } from './arrows.js';
import { drawShape } from './plan_markers.js';
import { inkColours } from './style_colours.js';

// No canvas of the page gets more pixels than this on a side, nor more than MaxCanvasPixels.
const MaxCanvasSide = 4096;
const MaxCanvasPixels = 16777216;
// The legend's shapes, drawn as an entry without a note.
const SwatchLook = { hidden: false, megaphone: false };

// The plan as seen: the paper, the tiles if shown, the markers of the shown sections and the
// legend, with the plane's proportions, as a PNG file.
export function planPicture(plan) {
  const { width, height, entries } = plan;
  const { paper } = inkColours();
  const perTile = Math.min(16, MaxCanvasSide / Math.max(width, height), Math.sqrt(MaxCanvasPixels / (width * height)));
  const across = Math.max(1, Math.round(width * perTile));
  const down = Math.max(1, Math.round(height * perTile));
  const canvas = document.createElement('canvas');
  canvas.width = across;
  canvas.height = down;
  const context = canvas.getContext('2d');
  context.fillStyle = paper;
  context.fillRect(0, 0, across, down);
  const tiles = plan.parts.tiles;
  if (plan.parts.showTiles.checked && tiles.width > 0) {
    const k = plan.tileData.tilesPerPixel;
    context.imageSmoothingEnabled = false;
    context.drawImage(tiles, 0, 0, tiles.width * k * perTile, tiles.height * k * perTile);
  }
  if (plan.parts.showTiles.checked && perTile >= 8) {
    drawArrows(plan, context, perTile);
  }
  const size = Math.max(3, Math.min(20, perTile * 0.9));
  for (const i of plan.drawn) {
    const section = entries.section(i);
    if (plan.hiddenSections.has(section)) {
      continue;
    }
    const x = (entries.column(i) + 0.5) * perTile;
    const y = (entries.row(i) + 0.5) * perTile;
    if (size < 6) {
      context.fillStyle = plan.colours[section];
      context.fillRect(Math.round(x - size / 2), Math.round(y - size / 2), Math.ceil(size), Math.ceil(size));
    } else {
      drawShape(context, section, entries.look(i), entries.item(i), x, y, size, plan.colours[section]);
    }
  }
  drawLegend(plan, context, across);
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the picture could not be made'))), 'image/png');
  });
}

// The direction of each arrow tile, as the plan marks it.
function drawArrows(plan, context, perTile) {
  const arrows = plan.tileData?.byKind ? (plan.tileData.arrows ?? []) : [];
  context.fillStyle = inkColours().arrow;
  for (let at = 0; at + 2 < arrows.length; at += 3) {
    context.save();
    context.translate((arrows[at] + 0.5) * perTile, (arrows[at + 1] + 0.5) * perTile);
    context.scale(perTile, perTile);
    context.beginPath();
    if (arrows[at + 2] < ArrowTurns.length) {
      context.rotate(ArrowTurns[arrows[at + 2]]);
      const [[x0, y0], ...rest] = ArrowPoints;
      context.moveTo(x0, y0);
      for (const [x, y] of rest) {
        context.lineTo(x, y);
      }
      context.closePath();
    } else {
      context.arc(0, 0, CurrentRadius, 0, 2 * Math.PI);
    }
    context.fill();
    context.restore();
  }
}

// The tiles named in the legend: the kinds of ground the plane holds, or the secret switch tile
// of a plan coloured by value.
function tileNames(plan) {
  if (plan.tileData?.byKind) {
    const { paper } = inkColours();
    return plan.tileData.kinds.map(({ kind, colour }) => [plan.tileData.kindNames[kind], colour === 'transparent' ? paper : colour]);
  }
  return [['secret switch tile', plan.tileData?.secretColour ?? '#000']];
}

function drawLegend(plan, context, across) {
  const { ink, edge } = inkColours();
  const scale = Math.max(0.6, Math.min(2, across / 800));
  const line = 18 * scale;
  const names = plan.sections.map((name, s) => [name, s]).filter(([, s]) => !plan.hiddenSections.has(s));
  const tiles = plan.parts.showTiles.checked || !plan.tileData?.byKind ? tileNames(plan) : [];
  context.font = `${Math.round(12 * scale)}px sans-serif`;
  const textWidth = Math.max(...names.map(([name]) => context.measureText(name).width), ...tiles.map(([name]) => context.measureText(name).width));
  const boxWidth = textWidth + line * 2;
  const boxHeight = line * (names.length + tiles.length) + line * 0.5;
  context.fillStyle = 'rgba(255, 255, 255, 0.88)';
  context.fillRect(line * 0.4, line * 0.4, boxWidth, boxHeight);
  context.textBaseline = 'middle';
  names.forEach(([name, s], at) => {
    const y = line * (at + 1.1);
    drawShape(context, s, SwatchLook, '"W" Letter', line * 1.1, y, line * 0.8, plan.colours[s]);
    context.fillStyle = ink;
    context.fillText(name, line * 1.8, y);
  });
  tiles.forEach(([name, colour], at) => {
    const y = line * (names.length + at + 1.1);
    context.fillStyle = colour;
    context.fillRect(line * 0.75, y - line * 0.35, line * 0.7, line * 0.7);
    context.strokeStyle = edge;
    context.strokeRect(line * 0.75, y - line * 0.35, line * 0.7, line * 0.7);
    context.fillStyle = ink;
    context.fillText(name, line * 1.8, y);
  });
}
