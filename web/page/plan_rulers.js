// The rulers along the plan's top and left edges: canvases as long as the view, drawn again
// as it is scrolled and zoomed.
import { inkColours } from './style_colours.js';

// No canvas of the page gets more pixels than this on a side.
const MaxCanvasSide = 4096;

// The column numbers along the top and the row numbers along the left of `plan`, at the zoom of
// its `state`.
export function drawRulers(plan, state) {
  const { view, rulerTop, rulerLeft } = plan.parts;
  if (!plan.hasPlane || !state.tile) {
    return;
  }
  const ratio = Math.min(2, window.devicePixelRatio || 1);
  const across = Math.min(MaxCanvasSide, Math.max(1, Math.round(view.clientWidth * ratio)));
  const down = Math.min(MaxCanvasSide, Math.max(1, Math.round(view.clientHeight * ratio)));
  const thickness = Math.round(20 * ratio);
  const step = rulerStep(state.tile);
  const { ruler: paper, ink } = inkColours();
  const ruler = (canvas, length, offset, count, vertical) => {
    canvas.width = vertical ? thickness : length;
    canvas.height = vertical ? length : thickness;
    const context = canvas.getContext('2d');
    context.fillStyle = paper;
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = ink;
    context.strokeStyle = ink;
    context.font = `${Math.round(10 * ratio)}px sans-serif`;
    context.textBaseline = 'top';
    const first = Math.max(0, Math.floor(offset / state.tile / step) * step);
    for (let at = first; at <= count; at += step) {
      const position = Math.round((at * state.tile - offset) * ratio);
      if (position > length) {
        break;
      }
      context.beginPath();
      if (vertical) {
        context.moveTo(thickness * 0.6, position + 0.5);
        context.lineTo(thickness, position + 0.5);
        context.stroke();
        context.save();
        context.translate(2 * ratio, position + 2 * ratio);
        context.rotate(Math.PI / 2);
        context.fillText(String(at), 0, -thickness * 0.55);
        context.restore();
      } else {
        context.moveTo(position + 0.5, thickness * 0.6);
        context.lineTo(position + 0.5, thickness);
        context.stroke();
        context.fillText(String(at), position + 2 * ratio, 2 * ratio);
      }
    }
  };
  ruler(rulerTop, across, view.scrollLeft, plan.width, false);
  ruler(rulerLeft, down, view.scrollTop, plan.height, true);
  rulerTop.style.width = `${across / ratio}px`;
  rulerLeft.style.height = `${down / ratio}px`;
  rulerTop.dataset.step = String(step);
}

// The columns between two ruler labels: 1, 2 or 5 times a power of ten, at least 40 pixels apart.
function rulerStep(tile) {
  const least = 40 / tile;
  for (let power = 1; ; power *= 10) {
    for (const step of [1, 2, 5]) {
      if (step * power >= least) {
        return step * power;
      }
    }
  }
}
