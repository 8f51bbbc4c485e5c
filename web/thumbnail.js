// A small picture of a map's main plane for its row in a pack: a pixel a tile, the tiles sampled
// so that the longer side has at most 64 pixels.

export const ThumbnailSide = 64;

// A tile value's colour: empty tiles (0 and -1) are paper, every other value a steady colour of
// its own, mixed from the value's bits.
function colourOf(tile) {
  if (tile === 0 || tile === -1) {
    return 0xfff7fafb;
  }
  let h = Math.imul(tile ^ (tile >>> 16), 0x45d9f3b);
  h = Math.imul(h ^ (h >>> 16), 0x45d9f3b);
  h ^= h >>> 16;
  // Opaque, little-endian RGBA as the canvas holds its pixels.
  return (0xff000000 | (h & 0x00ffffff)) >>> 0;
}

// The canvas of `thumbnail`: its `width` and `height` in pixels and its `tiles`, row after row.
export function drawThumbnail({ width, height, tiles }) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.setAttribute('aria-hidden', 'true');
  // Shown with its longer side at the full 64 pixels, a tile a block of pixels.
  const scale = ThumbnailSide / Math.max(width, height, 1);
  canvas.style.width = `${width * scale}px`;
  canvas.style.height = `${height * scale}px`;
  if (width > 0 && height > 0) {
    const context = canvas.getContext('2d');
    const image = context.createImageData(width, height);
    const pixels = new Uint32Array(image.data.buffer);
    for (let i = 0; i < width * height; i += 1) {
      pixels[i] = colourOf(tiles[i]);
    }
    context.putImageData(image, 0, 0);
  }
  return canvas;
}
