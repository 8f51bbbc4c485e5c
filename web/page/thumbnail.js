// A small picture of a map's main plane for its row in a pack: a pixel a tile, the tiles sampled
// by the module so that the longer side has at most `side` pixels.

// The canvas of `thumbnail`, an ImageBitmap of a pixel a tile, as the plan colours the tiles.
export function drawThumbnail(thumbnail, side) {
  const { width, height } = thumbnail;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.setAttribute('aria-hidden', 'true');
  // Shown with its longer side at the full `side` pixels, a tile a block of pixels.
  const scale = side / Math.max(width, height, 1);
  canvas.style.width = `${width * scale}px`;
  canvas.style.height = `${height * scale}px`;
  canvas.getContext('bitmaprenderer').transferFromImageBitmap(thumbnail);
  return canvas;
}
