// How an entry looks on the plan: a shape for each section (the letter itself for WARP letters),
// drawn dark with a white edge so that it reads on the paper and on every tile colour; hollow for
// a hidden entry, with a badge for one a megaphone gives. The same shapes are drawn as marker
// elements and onto canvases. An entry's `look` is what its note means, as the module tells it:
// { hidden, megaphone }.
import { inkColours } from './style_colours.js';

const Svg = 'http://www.w3.org/2000/svg';
// The shapes in a box of 12 by 12 units, by section: square, triangle, diamond, circle, (letter),
// star.
function starPath() {
  const points = [];
  for (let i = 0; i < 10; i += 1) {
    const radius = i % 2 === 0 ? 5.6 : 2.4;
    const angle = -Math.PI / 2 + (i * Math.PI) / 5;
    points.push(`${(6 + radius * Math.cos(angle)).toFixed(2)} ${(6.4 + radius * Math.sin(angle)).toFixed(2)}`);
  }
  return `M${points.join('L')}Z`;
}
export const ShapePaths = [
  'M2 2H10V10H2Z',
  'M6 1L11.2 10.6H0.8Z',
  'M6 0.6L11.4 6L6 11.4L0.6 6Z',
  'M6 1.4A4.6 4.6 0 1 1 6 10.6A4.6 4.6 0 1 1 6 1.4Z',
  null,
  starPath(),
];
export const LetterSection = 4;

// The letter of a WARP letter's item name ("W" Letter).
export function letterOf(itemName) {
  const found = /"(.)"/.exec(itemName ?? '');
  return found ? found[1] : '?';
}

let template = null;

// A marker element for the pool, a copy of one made once; `dressMarker` gives it an entry.
export function makeMarker() {
  template ??= newMarker();
  return template.cloneNode(true);
}

function newMarker() {
  const marker = document.createElement('div');
  marker.className = 'marker';
  marker.setAttribute('role', 'button');
  marker.tabIndex = -1;
  const svg = document.createElementNS(Svg, 'svg');
  svg.setAttribute('viewBox', '0 0 12 12');
  svg.setAttribute('aria-hidden', 'true');
  const shape = document.createElementNS(Svg, 'path');
  shape.setAttribute('class', 'shape');
  const letter = document.createElementNS(Svg, 'text');
  letter.setAttribute('class', 'letter');
  letter.setAttribute('x', '6');
  letter.setAttribute('y', '10.4');
  const badge = document.createElementNS(Svg, 'circle');
  badge.setAttribute('class', 'badge');
  badge.setAttribute('cx', '10.2');
  badge.setAttribute('cy', '1.8');
  badge.setAttribute('r', '1.8');
  svg.append(shape, letter, badge);
  marker.append(svg);
  return marker;
}

// Gives `marker` the look of an entry of section `section` with this look and item name.
export function dressMarker(marker, section, { hidden, megaphone }, itemName) {
  marker.className = `marker s${section}${hidden ? ' hollow' : ''}${megaphone ? ' megaphone' : ''}`;
  const [svg] = marker.children;
  const [shape, letter] = svg.children;
  if (section === LetterSection) {
    shape.removeAttribute('d');
    letter.textContent = letterOf(itemName);
  } else {
    shape.setAttribute('d', ShapePaths[section]);
    letter.textContent = '';
  }
}

const paths = ShapePaths.map((d) => (d ? new Path2D(d) : null));

// Draws an entry's shape onto `context`, centred at (x, y), `size` pixels across.
export function drawShape(context, section, { hidden, megaphone }, itemName, x, y, size, colour) {
  const { edge, ink } = inkColours();
  const scale = size / 12;
  context.save();
  context.translate(x - size / 2, y - size / 2);
  context.scale(scale, scale);
  context.lineJoin = 'round';
  if (section === LetterSection) {
    context.font = 'bold 11px sans-serif';
    context.textAlign = 'center';
    context.textBaseline = 'alphabetic';
    context.lineWidth = 3;
    context.strokeStyle = hidden ? colour : edge;
    context.fillStyle = hidden ? edge : colour;
    context.strokeText(letterOf(itemName), 6, 10.4);
    context.fillText(letterOf(itemName), 6, 10.4);
  } else {
    const path = paths[section];
    context.lineWidth = 2.4;
    context.strokeStyle = hidden ? colour : edge;
    context.stroke(path);
    context.fillStyle = hidden ? edge : colour;
    context.fill(path);
  }
  if (megaphone) {
    context.beginPath();
    context.arc(10.2, 1.8, 1.8, 0, 2 * Math.PI);
    context.fillStyle = ink;
    context.fill();
    context.lineWidth = 0.8;
    context.strokeStyle = edge;
    context.stroke();
  }
  context.restore();
}

// A legend swatch: the section's shape as a small inline picture.
export function swatch(section) {
  const svg = document.createElementNS(Svg, 'svg');
  svg.setAttribute('viewBox', '0 0 12 12');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('class', 'swatch');
  if (section === LetterSection) {
    const letter = document.createElementNS(Svg, 'text');
    letter.setAttribute('class', 'letter');
    letter.setAttribute('x', '6');
    letter.setAttribute('y', '10.4');
    letter.textContent = 'W';
    svg.append(letter);
  } else {
    const shape = document.createElementNS(Svg, 'path');
    shape.setAttribute('class', 'shape');
    shape.setAttribute('d', ShapePaths[section]);
    svg.append(shape);
  }
  return svg;
}
