// A small picture of a map's main plane for its row in a pack: a pixel a tile, the tiles sampled
// so that the longer side has at most 64 pixels.

export const ThumbnailSide = 64;

// The canvas of `thumbnail`: its `width` and `height` in pixels and its `colours`, RGBA, row after
// row, as the plan colours the tiles.
export function drawThumbnail({ width, height, colours }) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.setAttribute('aria-hidden', 'true');
  // Shown with its longer side at the full 64 pixels, a tile a block of pixels.
  const scale = ThumbnailSide / Math.max(width, height, 1);
  canvas.style.width = `${width * scale}px`;
  canvas.style.height = `${height * scale}px`;
  if (width > 0 && height > 0) {
    const pixels = new Uint8ClampedArray(colours.buffer, colours.byteOffset, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  }
  return canvas;
}
