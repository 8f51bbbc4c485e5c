// The main plane drawn to scale: a grid of its tiles on a canvas, and one marker element per
// entry whose tile lies on the plane.

// The canvas never gets more pixels than this on a side; it is stretched beyond that.
const MaxCanvasSide = 4096;
// Up to this many entries get all their markers at once. Of more, markers are made for the
// entries in view (when there are not too many there) as the plan is scrolled and zoomed; the
// canvas shows every entry as a dot all the same.
const MarkersAtOnce = 10000;
const MarkersInView = 5000;
const ZoomSteps = [0.25, 0.5, 1, 2, 4, 8];

// A colour written as #rrggbb, as one opaque pixel of a canvas's image data.
function packColour(text) {
  const value = /^#[0-9a-f]{6}$/i.test(text) ? parseInt(text.slice(1), 16) : 0;
  return (0xff000000 | ((value & 0xff) << 16) | (value & 0xff00) | (value >> 16)) >>> 0;
}

export class Plan {
  constructor(parts, listing, onChoose) {
    this.parts = parts;
    this.listing = listing;
    this.onChoose = onChoose;
    this.markers = [];
    this.pending = 0;
    this.drawn = [];
    this.zoom = 2;
    this.highlighted = null;
    parts.view.addEventListener('scroll', () => this.scheduleInView());
    parts.zoomIn.addEventListener('click', () => this.setZoom(this.zoom + 1));
    parts.zoomOut.addEventListener('click', () => this.setZoom(this.zoom - 1));
    parts.plane.addEventListener('mouseover', (event) => this.showTip(event.target));
    parts.plane.addEventListener('focusin', (event) => this.showTip(event.target));
    parts.plane.addEventListener('mouseout', () => this.hideTip());
    parts.plane.addEventListener('focusout', () => this.hideTip());
    parts.plane.addEventListener('click', (event) => {
      const marker = event.target.closest('.marker');
      if (marker) {
        this.onChoose(Number(marker.dataset.entry));
      }
    });
    parts.plane.addEventListener('keydown', (event) => {
      const marker = event.target.closest('.marker');
      if (marker && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        this.onChoose(Number(marker.dataset.entry));
      }
    });
    parts.outside.addEventListener('click', (event) => {
      const item = event.target.closest('li');
      if (item) {
        this.onChoose(Number(item.dataset.entry));
      }
    });
  }

  // Draws the plane of `width` x `height` tiles with the run's `entries` (an Entries) of the
  // sections named `sections`.
  show(width, height, entries, sections) {
    this.stopPending();
    this.width = width;
    this.height = height;
    this.entries = entries;
    this.sections = sections;
    this.count = entries.count;
    this.markers = new Array(this.count).fill(null);
    this.drawn = [];
    const outside = [];
    const perSection = new Array(sections.length).fill(0);
    const hasPlane = width > 0 && height > 0;
    for (let i = 0; i < this.count; i += 1) {
      if (hasPlane && entries.column(i) < width && entries.row(i) < height) {
        this.drawn.push(i);
        perSection[entries.section(i)] += 1;
      } else {
        outside.push(i);
      }
    }
    this.showLegend(perSection);
    this.showOutside(outside);
    this.parts.size.textContent = hasPlane
      ? `${width} \u00d7 ${height} tiles; ${this.drawn.length} of ${this.count} entries drawn.`
      : 'The main plane has no tiles to draw.';
    this.parts.plane.replaceChildren();
    this.base = hasPlane ? Math.min(24, Math.max(2, 960 / Math.max(width, height))) : 1;
    if (hasPlane && Math.max(width, height) * this.base > 8 * MaxCanvasSide) {
      this.base = (8 * MaxCanvasSide) / Math.max(width, height);
    }
    this.zoom = 2;
    this.layout();
    if (this.drawn.length <= MarkersAtOnce) {
      this.makeMarkers(this.drawn.keys());
      this.parts.plane.dataset.complete = 'true';
    } else {
      // Which entries are in view is known once the page is laid out, in the next frame.
      this.parts.plane.dataset.complete = 'in-view';
      this.scheduleInView();
    }
  }

  clear() {
    this.stopPending();
    this.parts.plane.replaceChildren();
    this.parts.outside.replaceChildren();
    this.markers = [];
    this.drawn = [];
    this.highlighted = null;
    this.hideTip();
  }

  // Highlights the marker of entry `index`, if it is drawn, and brings it into view.
  highlight(index) {
    if (this.highlighted) {
      this.highlighted.classList.remove('highlight');
      this.highlighted = null;
    }
    const marker = this.markerFor(index);
    if (!marker) {
      const item = this.parts.outside.querySelector(`li[data-entry="${index}"]`);
      item?.scrollIntoView({ block: 'nearest' });
      return;
    }
    marker.classList.add('highlight');
    this.highlighted = marker;
    marker.scrollIntoView({ block: 'center', inline: 'center' });
    this.showTip(marker);
  }

  markerFor(index) {
    if (index < 0 || index >= this.markers.length) {
      return null;
    }
    if (!this.markers[index]) {
      const at = this.drawn.indexOf(index);
      if (at === -1) {
        return null;
      }
      this.makeMarkers([at]);
    }
    return this.markers[index];
  }

  setZoom(step) {
    this.zoom = Math.max(0, Math.min(ZoomSteps.length - 1, step));
    this.layout();
    this.scheduleInView();
  }

  layout() {
    const { width, height } = this;
    const hasPlane = width > 0 && height > 0;
    this.parts.area.classList.toggle('no-plane', !hasPlane);
    const tile = this.base * ZoomSteps[this.zoom];
    this.tile = tile;
    const stage = this.parts.stage;
    stage.style.width = hasPlane ? `${width * tile}px` : '0';
    stage.style.height = hasPlane ? `${height * tile}px` : '0';
    stage.style.setProperty('--tile', `${tile}px`);
    this.parts.zoomLevel.textContent = `${Math.round(tile * 100) / 100} px per tile`;
    this.parts.zoomOut.disabled = this.zoom === 0;
    this.parts.zoomIn.disabled = this.zoom === ZoomSteps.length - 1;
    this.drawGrid();
  }

  // Draws the tiles' grid and every entry as a dot straight into the canvas's pixels, so that the
  // whole picture is there before any marker is made.
  drawGrid() {
    const canvas = this.parts.grid;
    const { width, height, tile, entries } = this;
    if (!(width > 0 && height > 0)) {
      canvas.width = 0;
      canvas.height = 0;
      return;
    }
    // Tiles of fewer than 4 pixels get one pixel each, stretched: a dot then fills its tile.
    const shrink = Math.min(1, MaxCanvasSide / (width * tile), MaxCanvasSide / (height * tile));
    const pixel = tile * shrink < 4 ? 1 : tile * shrink;
    const across = Math.max(1, Math.round(width * pixel));
    const down = Math.max(1, Math.round(height * pixel));
    canvas.width = across;
    canvas.height = down;
    const context = canvas.getContext('2d');
    const image = context.createImageData(across, down);
    const pixels = new Uint32Array(image.data.buffer);
    pixels.fill(packColour('#f4f1e8'));
    let step = 1;
    while (step * pixel < 6) {
      step *= 10;
    }
    const line = packColour(step === 1 ? '#d8d2c0' : '#c9c1a8');
    for (let column = 0; column <= width; column += step) {
      const x = Math.min(across - 1, Math.round(column * pixel));
      for (let at = x; at < pixels.length; at += across) {
        pixels[at] = line;
      }
    }
    for (let row = 0; row <= height; row += step) {
      const y = Math.min(down - 1, Math.round(row * pixel));
      pixels.fill(line, y * across, (y + 1) * across);
    }
    if (!this.colours) {
      const style = getComputedStyle(document.documentElement);
      this.colours = this.sections.map((_, s) => packColour(style.getPropertyValue(`--colour-${s}`).trim()));
    }
    const dot = pixel === 1 ? 1 : Math.max(2, Math.round(pixel * 0.5));
    const offset = Math.round((pixel - dot) / 2);
    for (const index of this.drawn) {
      const colour = this.colours[entries.section(index)];
      const left = Math.min(across - dot, Math.round(entries.column(index) * pixel) + offset);
      const top = Math.min(down - dot, Math.round(entries.row(index) * pixel) + offset);
      for (let y = Math.max(0, top); y < top + dot; y += 1) {
        const start = y * across + Math.max(0, left);
        for (let at = start; at < start + dot; at += 1) {
          pixels[at] = colour;
        }
      }
    }
    context.putImageData(image, 0, 0);
  }

  // Makes the markers of the drawn entries at these places of `drawn` that have none yet.
  makeMarkers(places) {
    const { entries, width, height, sections } = this;
    const fragment = document.createDocumentFragment();
    for (const d of places) {
      const index = this.drawn[d];
      if (this.markers[index]) {
        continue;
      }
      const section = entries.section(index);
      const column = entries.column(index);
      const row = entries.row(index);
      const marker = document.createElement('div');
      marker.className = `marker s${section}`;
      marker.tabIndex = 0;
      marker.setAttribute('role', 'button');
      marker.dataset.entry = String(index);
      marker.dataset.section = sections[section];
      marker.dataset.number = String(entries.number(index));
      marker.dataset.column = String(column);
      marker.dataset.row = String(row);
      marker.style.left = `${((column + 0.5) / width) * 100}%`;
      marker.style.top = `${((row + 0.5) / height) * 100}%`;
      marker.setAttribute('aria-label', this.listing.line(entries.line(index)));
      fragment.append(marker);
      this.markers[index] = marker;
    }
    this.parts.plane.append(fragment);
  }

  scheduleInView() {
    if (this.drawn.length <= MarkersAtOnce || this.pending) {
      return;
    }
    this.pending = requestAnimationFrame(() => {
      this.pending = 0;
      this.markInView();
    });
  }

  markInView() {
    const { view } = this.parts;
    const { entries, tile } = this;
    const left = view.scrollLeft / tile - 1;
    const right = (view.scrollLeft + view.clientWidth) / tile;
    const top = view.scrollTop / tile - 1;
    const bottom = (view.scrollTop + view.clientHeight) / tile;
    const inView = [];
    for (let d = 0; d < this.drawn.length && inView.length <= MarkersInView; d += 1) {
      const column = entries.column(this.drawn[d]);
      const row = entries.row(this.drawn[d]);
      if (column >= left && column <= right && row >= top && row <= bottom) {
        inView.push(d);
      }
    }
    const few = inView.length <= MarkersInView;
    this.parts.hint.hidden = few;
    if (few) {
      this.makeMarkers(inView);
    }
  }

  stopPending() {
    cancelAnimationFrame(this.pending);
    this.pending = 0;
    this.parts.hint.hidden = true;
  }

  showTip(target) {
    const marker = target.closest?.('.marker');
    if (!marker) {
      return;
    }
    const tip = this.parts.tip;
    tip.textContent = this.listing.line(this.entries.line(Number(marker.dataset.entry)));
    tip.style.left = marker.style.left;
    tip.style.top = marker.style.top;
    tip.hidden = false;
  }

  hideTip() {
    if (this.highlighted && document.activeElement !== this.highlighted) {
      this.showTip(this.highlighted);
      return;
    }
    this.parts.tip.hidden = true;
  }

  showLegend(perSection) {
    const items = this.sections.map((name, s) => {
      const item = document.createElement('li');
      item.className = `s${s}`;
      item.textContent = `${name} (${perSection[s]})`;
      return item;
    });
    this.parts.legend.replaceChildren(...items);
  }

  showOutside(outside) {
    this.parts.outsideArea.hidden = outside.length === 0;
    const items = outside.map((index) => {
      const item = document.createElement('li');
      item.dataset.entry = String(index);
      item.textContent = this.listing.line(this.entries.line(index));
      return item;
    });
    this.parts.outside.replaceChildren(...items);
  }
}
