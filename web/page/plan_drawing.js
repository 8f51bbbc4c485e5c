// The plan's drawing: the tile picture and the entries' dots on their canvases, and the stage laid
// out at the zoom's tile size.

// Below this many CSS pixels a tile, markers would only hide each other: the dots show the
// entries instead.
export const SmallestMarked = 2;
// From this many CSS pixels a tile, the arrow tiles show their direction.
const ArrowMarked = 8;
// The dots' canvas has at most this many pixels a side: a dot then stands for several tiles.
const DotsSide = 1024;

// The tile picture, one canvas pixel for `tilesPerPixel` tiles each way.
export function drawTiles(plan, picture) {
  const canvas = plan.parts.tiles;
  const tiles = plan.tileData;
  const k = tiles?.tilesPerPixel ?? 1;
  canvas.dataset.tilesPerPixel = String(k);
  if (!plan.hasPlane || !picture) {
    canvas.getContext('bitmaprenderer').transferFromImageBitmap(null);
    canvas.width = 0;
    canvas.height = 0;
    return;
  }
  const { width, height } = picture;
  canvas.width = width;
  canvas.height = height;
  // The picture is handed to the canvas as it is, without drawing it again.
  canvas.getContext('bitmaprenderer').transferFromImageBitmap(picture);
  // The canvas covers the tiles that its last pixels stand for, also beyond the plane's edge.
  canvas.style.width = `${((width * k) / plan.width) * 100}%`;
  canvas.style.height = `${((height * k) / plan.height) * 100}%`;
  canvas.hidden = !plan.parts.showTiles.checked;
}

// Every entry on the plane as a dot, of the sections shown: what a plan zoomed out too far for
// markers shows, and a plan whose markers are made in view only shows beneath them.
export function drawDots(plan) {
  const canvas = plan.parts.dots;
  if (!plan.hasPlane) {
    canvas.width = 0;
    canvas.height = 0;
    return;
  }
  const k = Math.max(1, Math.ceil(plan.width / DotsSide), Math.ceil(plan.height / DotsSide));
  const across = Math.ceil(plan.width / k);
  const down = Math.ceil(plan.height / k);
  canvas.width = across;
  canvas.height = down;
  canvas.style.width = `${((across * k) / plan.width) * 100}%`;
  canvas.style.height = `${((down * k) / plan.height) * 100}%`;
  // One pass writes the dots' pixels: where entries of several sections meet, the last section
  // shown is drawn, as the legend lists them.
  const { image, top } = dotsRoom(across, down);
  const pixels = new Uint32Array(image.data.buffer);
  const words = plan.colours.map((colour, s) => (plan.hiddenSections.has(s) ? 0 : pixelWord(colour)));
  const { entries } = plan;
  for (const i of plan.drawn) {
    const s = entries.section(i);
    const at = Math.floor(entries.row(i) / k) * across + Math.floor(entries.column(i) / k);
    if (words[s] !== 0 && s + 1 >= top[at]) {
      top[at] = s + 1;
      pixels[at] = words[s];
    }
  }
  canvas.getContext('2d').putImageData(image, 0, 0);
}

// The room the dots are drawn in, cleared, kept from one drawing to the next while the size stays:
// memory that is new to the tab costs more to touch the first time than to clear.
let dots = null;
function dotsRoom(across, down) {
  if (dots?.image.width === across && dots.image.height === down) {
    dots.image.data.fill(0);
    dots.top.fill(0);
  } else {
    dots = { image: new ImageData(across, down), top: new Uint8Array(across * down) };
  }
  return dots;
}

// A colour written as #rrggbb as one opaque pixel of an ImageData seen as 32-bit words, whose bytes
// are red, green, blue and alpha in memory order.
function pixelWord(colour) {
  const value = parseInt(colour.slice(1), 16);
  const bytes = new Uint8Array([value >> 16, (value >> 8) & 255, value & 255, 255]);
  return new Uint32Array(bytes.buffer)[0];
}

// Lays the stage out at the zoom's tile size, kept in `state`, and says what the zoom is.
export function layOut(plan, state) {
  const { width, height, hasPlane } = plan;
  plan.parts.area.classList.toggle('no-plane', !hasPlane);
  const tile = plan.steps[plan.zoom];
  state.tile = tile;
  const stage = plan.parts.stage;
  stage.style.width = hasPlane ? `${width * tile}px` : '0';
  stage.style.height = hasPlane ? `${height * tile}px` : '0';
  stage.style.setProperty('--tile', `${tile}px`);
  stage.classList.toggle('gridded', tile >= 6);
  // An arrow's direction is drawn once its tile can hold the mark.
  stage.classList.toggle('arrowed', tile >= ArrowMarked);
  const tiny = tile < SmallestMarked;
  stage.classList.toggle('tiny', tiny);
  stage.classList.toggle('dotted', tiny || !plan.allAtOnce);
  // While the markers are not shown the plan itself is the Tab stop.
  plan.parts.view.tabIndex = tiny && plan.drawn.length > 0 ? 0 : -1;
  const shown = tile >= 1 ? `${Math.round(tile * 100) / 100} px per tile` : `${Math.round(100 / tile) / 100} tiles per px`;
  plan.parts.zoomLevel.textContent = shown;
  plan.parts.zoomOut.disabled = plan.zoom === 0;
  plan.parts.zoomIn.disabled = plan.zoom === plan.steps.length - 1;
}
