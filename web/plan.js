// The main plane drawn to scale: its own tiles on a canvas of one pixel a tile (or several tiles a
// pixel on a large plane), the entries on top as shaped markers, rulers along two edges, and what
// lies under the pointer.
import { drawShape, dressMarker, EdgeColour, makeMarker, sectionColours, swatch } from './plan_markers.js';

// No canvas of the page gets more pixels than this on a side, nor more than MaxCanvasPixels.
const MaxCanvasSide = 4096;
const MaxCanvasPixels = 16777216;
// Up to this many entries on the plane get all their markers at once. Of more, markers are made
// for the entries in view (when there are not too many there) from a pool of marker elements as
// the plan is scrolled and zoomed; a canvas shows every entry as a dot all the same.
const MarkersAtOnce = 10000;
const MarkersInView = 2000;
const MarkersABatch = 200;
// Below this many CSS pixels a tile, markers would only hide each other: the dots show the
// entries instead.
const SmallestMarked = 2;
// The dots' canvas has at most this many pixels a side: a dot then stands for several tiles.
const DotsSide = 1024;
// The largest tile on the screen, in CSS pixels, and how many halvings below the fitting size
// the plan may be zoomed out.
const LargestTile = 20;
const StepsBelowFit = 2;
// The entries off the plane that are listed one by one.
const OutsideShown = 1000;
// Entries named in the pointer's tile description.
const EntriesNamed = 4;
const Paper = '#f4f1e8';

export class Plan {
  // `askTile(column, row)` answers a promise of the tile's value, or null where there is none.
  constructor(parts, listing, onChoose, askTile) {
    this.parts = parts;
    this.listing = listing;
    this.onChoose = onChoose;
    this.askTile = askTile;
    this.pending = 0;
    this.rulersPending = 0;
    this.shown = new Map();
    this.pool = [];
    this.hiddenSections = new Set();
    this.highlighted = -1;
    this.current = -1;
    this.pngUrl = '';
    this.entries = null;
    parts.view.addEventListener('scroll', () => {
      this.scheduleInView();
      this.scheduleRulers();
    });
    parts.zoomIn.addEventListener('click', () => this.setZoom(this.zoom + 1));
    parts.zoomOut.addEventListener('click', () => this.setZoom(this.zoom - 1));
    parts.showTiles.addEventListener('change', () => {
      parts.tiles.hidden = !parts.showTiles.checked;
      this.forgetPng();
    });
    parts.plane.addEventListener('mouseover', (event) => this.showTip(event.target));
    parts.plane.addEventListener('focusin', (event) => {
      const marker = event.target.closest?.('.marker');
      if (marker) {
        this.makeCurrent(Number(marker.dataset.entry), false);
        this.showTip(marker);
        this.describeEntry(Number(marker.dataset.entry));
      }
    });
    parts.plane.addEventListener('mouseout', () => this.hideTip());
    parts.plane.addEventListener('focusout', () => this.hideTip());
    parts.plane.addEventListener('click', (event) => {
      const marker = event.target.closest('.marker');
      if (marker) {
        this.onChoose(Number(marker.dataset.entry));
      }
    });
    parts.view.addEventListener('keydown', (event) => this.onKey(event));
    parts.stage.addEventListener('pointermove', (event) => this.describePoint(event));
    parts.outside.addEventListener('click', (event) => {
      const item = event.target.closest('li[data-entry]');
      if (item) {
        this.onChoose(Number(item.dataset.entry));
      }
    });
    parts.outside.addEventListener('keydown', (event) => {
      const item = event.target.closest('li[data-entry]');
      if (item && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        this.onChoose(Number(item.dataset.entry));
      }
    });
    parts.legend.addEventListener('click', (event) => {
      const button = event.target.closest('button[data-section]');
      if (button) {
        this.toggleSection(Number(button.dataset.section), button);
      }
    });
    parts.png.addEventListener('click', (event) => this.offerPng(event));
    window.addEventListener('resize', () => this.scheduleRulers());
  }

  // Draws the plane of `plan.width` x `plan.height` tiles with its tile picture `picture` (an
  // ImageBitmap, or null) and the run's `entries` (an Entries) of the sections named `sections`.
  show(plan, picture, entries, sections) {
    this.clear();
    const { width, height } = plan;
    this.width = width;
    this.height = height;
    this.entries = entries;
    this.sections = sections;
    this.tileData = plan.tiles;
    this.mapName = plan.name ?? '';
    this.colours = sectionColours(sections.length);
    const hasPlane = width > 0 && height > 0;
    this.hasPlane = hasPlane;
    const count = entries.count;
    const onPlane = new Int32Array(count);
    let drawnCount = 0;
    const outside = [];
    const perSection = new Array(sections.length).fill(0);
    for (let i = 0; i < count; i += 1) {
      if (hasPlane && entries.column(i) < width && entries.row(i) < height) {
        onPlane[drawnCount] = i;
        drawnCount += 1;
        perSection[entries.section(i)] += 1;
      } else {
        outside.push(i);
      }
    }
    this.drawn = onPlane.subarray(0, drawnCount);
    this.onPlane = new Uint8Array(count);
    for (const i of this.drawn) {
      this.onPlane[i] = 1;
    }
    this.order = null;
    this.buildIndex();
    this.showHeading(plan);
    this.showLegend(perSection);
    this.showOutside(outside);
    this.parts.size.textContent = hasPlane
      ? `${width} \u00d7 ${height} tiles; ${drawnCount} of ${count} entries drawn.`
      : 'The main plane has no tiles to draw.';
    this.drawTiles(picture);
    this.allAtOnce = drawnCount <= MarkersAtOnce;
    this.drawDots();
    this.fitZoom();
    this.layout();
    if (this.allAtOnce) {
      this.makeAllMarkers(0);
    } else {
      // Which entries are in view is known once the page is laid out, in the next frame.
      this.parts.plane.dataset.complete = 'in-view';
      this.scheduleInView();
    }
    if (drawnCount > 0) {
      this.makeCurrent(this.readingOrder()[0], false);
    }
    this.parts.tileInfo.textContent = hasPlane ? 'Point at the plan to see a tile.' : '';
    this.scheduleRulers();
  }

  clear() {
    this.stopPending();
    for (const marker of this.shown.values()) {
      this.release(marker);
    }
    this.shown.clear();
    this.parts.plane.replaceChildren();
    this.parts.outside.replaceChildren();
    this.drawn = new Int32Array(0);
    this.onPlane = new Uint8Array(0);
    this.highlighted = -1;
    this.current = -1;
    this.hiddenSections.clear();
    this.parts.plane.className = '';
    this.forgetPng();
    this.hideTip();
  }

  // The tile picture, one canvas pixel for `tilesPerPixel` tiles each way.
  drawTiles(picture) {
    const canvas = this.parts.tiles;
    const tiles = this.tileData;
    const k = tiles?.tilesPerPixel ?? 1;
    canvas.dataset.tilesPerPixel = String(k);
    if (!this.hasPlane || !picture) {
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
    canvas.style.width = `${((width * k) / this.width) * 100}%`;
    canvas.style.height = `${((height * k) / this.height) * 100}%`;
    canvas.hidden = !this.parts.showTiles.checked;
  }

  // Every entry on the plane as a dot, for the plans whose markers are made in view only.
  drawDots() {
    const canvas = this.parts.dots;
    if (!this.hasPlane) {
      canvas.width = 0;
      canvas.height = 0;
      return;
    }
    const k = Math.max(1, Math.ceil(this.width / DotsSide), Math.ceil(this.height / DotsSide));
    const across = Math.ceil(this.width / k);
    const down = Math.ceil(this.height / k);
    canvas.width = across;
    canvas.height = down;
    canvas.style.width = `${((across * k) / this.width) * 100}%`;
    canvas.style.height = `${((down * k) / this.height) * 100}%`;
    const context = canvas.getContext('2d');
    const { entries } = this;
    for (let s = 0; s < this.sections.length; s += 1) {
      if (this.hiddenSections.has(s)) {
        continue;
      }
      context.fillStyle = this.colours[s];
      for (const i of this.drawn) {
        if (entries.section(i) === s) {
          context.fillRect(Math.floor(entries.column(i) / k), Math.floor(entries.row(i) / k), 1, 1);
        }
      }
    }
  }

  // The entries on the plane by tile bucket: the buckets of a few dozen tiles a side, at most
  // 256 each way, each holding its entries in a run of `bucketEntries`.
  buildIndex() {
    const width = Math.max(1, this.width);
    const height = Math.max(1, this.height);
    this.bucketWidth = Math.max(16, Math.ceil(width / 256));
    this.bucketHeight = Math.max(16, Math.ceil(height / 256));
    this.bucketsAcross = Math.ceil(width / this.bucketWidth);
    const buckets = this.bucketsAcross * Math.ceil(height / this.bucketHeight);
    const starts = new Int32Array(buckets + 1);
    const { entries } = this;
    const bucketOf = (i) =>
      Math.floor(entries.row(i) / this.bucketHeight) * this.bucketsAcross + Math.floor(entries.column(i) / this.bucketWidth);
    for (const i of this.drawn) {
      starts[bucketOf(i) + 1] += 1;
    }
    for (let b = 0; b < buckets; b += 1) {
      starts[b + 1] += starts[b];
    }
    const filled = starts.slice(0, buckets);
    const held = new Int32Array(this.drawn.length);
    for (const i of this.drawn) {
      const b = bucketOf(i);
      held[filled[b]] = i;
      filled[b] += 1;
    }
    this.bucketStarts = starts;
    this.bucketEntries = held;
  }

  // The entries of the tiles from (left, top) to (right, bottom), at most `limit` + 1 of them.
  entriesIn(left, top, right, bottom, limit) {
    const found = [];
    if (!this.hasPlane) {
      return found;
    }
    const { entries } = this;
    const firstColumn = Math.max(0, Math.floor(left / this.bucketWidth));
    const lastColumn = Math.min(this.bucketsAcross - 1, Math.floor(right / this.bucketWidth));
    const firstRow = Math.max(0, Math.floor(top / this.bucketHeight));
    const lastRow = Math.min(Math.ceil(this.height / this.bucketHeight) - 1, Math.floor(bottom / this.bucketHeight));
    for (let r = firstRow; r <= lastRow; r += 1) {
      for (let c = firstColumn; c <= lastColumn; c += 1) {
        const b = r * this.bucketsAcross + c;
        for (let at = this.bucketStarts[b]; at < this.bucketStarts[b + 1]; at += 1) {
          const i = this.bucketEntries[at];
          const column = entries.column(i);
          const row = entries.row(i);
          if (column >= left && column <= right && row >= top && row <= bottom && !this.hiddenSections.has(entries.section(i))) {
            found.push(i);
            if (found.length > limit) {
              return found;
            }
          }
        }
      }
    }
    return found;
  }

  // The entries on the plane in reading order: row by row, left to right.
  readingOrder() {
    if (!this.order) {
      const { entries } = this;
      this.order = Int32Array.from(this.drawn).sort((a, b) => entries.row(a) - entries.row(b) || entries.column(a) - entries.column(b) || a - b);
      this.orderOf = new Map();
    }
    return this.order;
  }

  placeInOrder(index) {
    const order = this.readingOrder();
    if (!this.orderOf.has(index)) {
      this.orderOf.set(index, order.indexOf(index));
    }
    return this.orderOf.get(index);
  }

  fitZoom() {
    const { view } = this.parts;
    const across = Math.max(200, view.clientWidth || 800);
    const down = Math.max(200, Math.min(window.innerHeight * 0.7, 900));
    const fit = this.hasPlane ? Math.min(across / this.width, down / this.height) : 1;
    this.fit = Math.min(LargestTile, fit);
    this.steps = [];
    for (let size = this.fit / 2 ** StepsBelowFit; size <= LargestTile * 1.0001; size *= 2) {
      this.steps.push(size);
    }
    if (this.steps[this.steps.length - 1] < LargestTile && this.fit < LargestTile) {
      this.steps.push(LargestTile);
    }
    this.zoom = StepsBelowFit;
  }

  setZoom(step) {
    this.zoom = Math.max(0, Math.min(this.steps.length - 1, step));
    this.layout();
    this.scheduleInView();
    this.scheduleRulers();
  }

  layout() {
    const { width, height, hasPlane } = this;
    this.parts.area.classList.toggle('no-plane', !hasPlane);
    const tile = this.steps[this.zoom];
    this.tile = tile;
    const stage = this.parts.stage;
    stage.style.width = hasPlane ? `${width * tile}px` : '0';
    stage.style.height = hasPlane ? `${height * tile}px` : '0';
    stage.style.setProperty('--tile', `${tile}px`);
    stage.classList.toggle('gridded', tile >= 6);
    const tiny = tile < SmallestMarked;
    stage.classList.toggle('tiny', tiny);
    stage.classList.toggle('dotted', tiny || !this.allAtOnce);
    // While the markers are not shown the plan itself is the Tab stop.
    this.parts.view.tabIndex = tiny && this.drawn.length > 0 ? 0 : -1;
    const shown = tile >= 1 ? `${Math.round(tile * 100) / 100} px per tile` : `${Math.round(100 / tile) / 100} tiles per px`;
    this.parts.zoomLevel.textContent = shown;
    this.parts.zoomOut.disabled = this.zoom === 0;
    this.parts.zoomIn.disabled = this.zoom === this.steps.length - 1;
  }

  // A marker of the pool dressed as entry `index` and put on the plane.
  place(index) {
    let marker = this.shown.get(index);
    if (marker) {
      return marker;
    }
    marker = this.pool.pop() ?? makeMarker();
    const { entries, sections } = this;
    const section = entries.section(index);
    const column = entries.column(index);
    const row = entries.row(index);
    dressMarker(marker, section, entries.note(index), entries.item(index));
    marker.tabIndex = index === this.current ? 0 : -1;
    marker.hidden = false;
    marker.classList.toggle('highlight', index === this.highlighted);
    marker.dataset.entry = String(index);
    marker.dataset.section = sections[section];
    marker.dataset.number = String(entries.number(index));
    marker.dataset.column = String(column);
    marker.dataset.row = String(row);
    this.position(marker, column, row);
    marker.setAttribute('aria-label', this.listing.line(entries.line(index)));
    this.shown.set(index, marker);
    return marker;
  }

  // A marker stands on its tile by a transform made from its column, its row and the tile size of
  // the zoom, so that a zoom step changes one property of the plan and lays no marker out again.
  position(marker, column, row) {
    marker.style.setProperty('--column', String(column));
    marker.style.setProperty('--row', String(row));
  }

  release(marker) {
    marker.remove();
    marker.classList.remove('highlight');
    this.pool.push(marker);
  }

  // Makes the markers of every entry on the plane from place `from` of `drawn` on, a batch now
  // and the rest in later tasks, so that the page answers all the while.
  makeAllMarkers(from) {
    const fragment = document.createDocumentFragment();
    const end = Math.min(this.drawn.length, from + MarkersABatch);
    for (let d = from; d < end; d += 1) {
      const marker = this.place(this.drawn[d]);
      if (!marker.isConnected) {
        fragment.append(marker);
      }
    }
    this.parts.plane.append(fragment);
    if (end < this.drawn.length) {
      this.parts.plane.dataset.complete = 'making';
      this.batches = setTimeout(() => this.makeAllMarkers(end), 0);
    } else {
      this.parts.plane.dataset.complete = 'true';
    }
    this.scheduleInView();
  }

  // The marker of entry `index`, made if it is on the plane and has none.
  markerFor(index) {
    if (index < 0 || index >= this.onPlane.length || !this.onPlane[index]) {
      return null;
    }
    const marker = this.place(index);
    marker.hidden = false;
    if (!marker.isConnected) {
      this.parts.plane.append(marker);
    }
    return marker;
  }

  // Highlights the marker of entry `index`, if it is drawn, and brings it into view.
  highlight(index) {
    this.shown.get(this.highlighted)?.classList.remove('highlight');
    this.highlighted = -1;
    const marker = this.markerFor(index);
    if (!marker) {
      const item = this.parts.outside.querySelector(`li[data-entry="${index}"]`);
      item?.scrollIntoView({ block: 'nearest' });
      return;
    }
    this.highlighted = index;
    marker.classList.add('highlight');
    if (this.tile < SmallestMarked) {
      this.setZoom(this.steps.findIndex((size) => size >= SmallestMarked));
    }
    this.makeCurrent(index, false);
    marker.scrollIntoView({ block: 'center', inline: 'center' });
    this.showTip(marker);
    this.describeEntry(index);
  }

  // Makes entry `index` the plan's one Tab stop, and focuses it if `focus`.
  makeCurrent(index, focus) {
    if (this.current !== index) {
      const before = this.shown.get(this.current);
      if (before) {
        before.tabIndex = -1;
      }
      this.current = index;
    }
    const marker = this.markerFor(index);
    if (marker) {
      marker.tabIndex = 0;
      if (focus) {
        marker.focus({ preventScroll: true });
        marker.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      }
    }
  }

  onKey(event) {
    if (event.key === '+' || event.key === '=') {
      event.preventDefault();
      this.setZoom(this.zoom + 1);
      return;
    }
    if (event.key === '-' || event.key === '_') {
      event.preventDefault();
      this.setZoom(this.zoom - 1);
      return;
    }
    const marker = event.target.closest?.('.marker');
    if (!marker) {
      const keys = ['Enter', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'Home', 'End'];
      if (event.target === this.parts.view && this.current >= 0 && keys.includes(event.key)) {
        // From the plan zoomed out too far for markers, to the current entry's marker.
        event.preventDefault();
        this.setZoom(this.steps.findIndex((size) => size >= SmallestMarked));
        this.makeCurrent(this.current, true);
      }
      return;
    }
    const index = Number(marker.dataset.entry);
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      this.onChoose(index);
      return;
    }
    const moves = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1, Home: -Infinity, End: Infinity };
    if (!(event.key in moves)) {
      return;
    }
    event.preventDefault();
    const order = this.readingOrder();
    const move = moves[event.key];
    let place = Number.isFinite(move) ? this.placeInOrder(index) + move : move < 0 ? 0 : order.length - 1;
    // Entries of sections that are not shown are passed over.
    while (place >= 0 && place < order.length && this.hiddenSections.has(this.entries.section(order[place]))) {
      place += move > 0 ? 1 : -1;
    }
    if (place >= 0 && place < order.length) {
      this.orderOf.set(order[place], place);
      this.makeCurrent(order[place], true);
    }
  }

  scheduleInView() {
    if (this.pending || !this.hasPlane) {
      return;
    }
    this.pending = requestAnimationFrame(() => {
      this.pending = 0;
      this.markInView();
    });
  }

  // Shows markers for the entries in view and a little around it: of a plan whose markers are
  // all made, those elsewhere are hidden, so that a zoom step or a scroll redraws only these; of a
  // larger one, markers come from the pool when there are few enough in view.
  markInView() {
    const { view } = this.parts;
    const { tile } = this;
    const marginX = view.clientWidth / 2 / tile;
    const marginY = view.clientHeight / 2 / tile;
    const left = view.scrollLeft / tile - 1 - marginX;
    const right = (view.scrollLeft + view.clientWidth) / tile + marginX;
    const top = view.scrollTop / tile - 1 - marginY;
    const bottom = (view.scrollTop + view.clientHeight) / tile + marginY;
    const limit = this.allAtOnce ? Infinity : MarkersInView;
    const inView = this.entriesIn(left, top, right, bottom, limit);
    const few = inView.length <= limit;
    this.parts.hint.hidden = few;
    const wanted = new Set(few ? inView : []);
    // The highlighted and the current entry keep their markers wherever they are.
    for (const kept of [this.highlighted, this.current]) {
      if (kept >= 0 && this.onPlane[kept]) {
        wanted.add(kept);
      }
    }
    if (this.allAtOnce) {
      for (const [index, marker] of this.shown) {
        const away = !wanted.has(index) && marker !== document.activeElement;
        if (marker.hidden !== away) {
          marker.hidden = away;
        }
      }
      return;
    }
    for (const [index, marker] of this.shown) {
      if (!wanted.has(index) && marker !== document.activeElement) {
        this.shown.delete(index);
        this.release(marker);
      }
    }
    const fragment = document.createDocumentFragment();
    for (const index of wanted) {
      const marker = this.place(index);
      if (!marker.isConnected) {
        fragment.append(marker);
      }
    }
    this.parts.plane.append(fragment);
  }

  stopPending() {
    clearTimeout(this.batches);
    cancelAnimationFrame(this.pending);
    cancelAnimationFrame(this.rulersPending);
    this.pending = 0;
    this.rulersPending = 0;
    this.parts.hint.hidden = true;
  }

  toggleSection(section, button) {
    const hide = !this.hiddenSections.has(section);
    if (hide) {
      this.hiddenSections.add(section);
    } else {
      this.hiddenSections.delete(section);
    }
    button.setAttribute('aria-pressed', String(!hide));
    this.parts.plane.classList.toggle(`hide-s${section}`, hide);
    this.drawDots();
    this.forgetPng();
    this.scheduleInView();
  }

  showTip(target) {
    const marker = target.closest?.('.marker');
    if (!marker) {
      return;
    }
    const tip = this.parts.tip;
    tip.textContent = this.listing.line(this.entries.line(Number(marker.dataset.entry)));
    tip.style.left = `${((Number(marker.dataset.column) + 0.5) / this.width) * 100}%`;
    tip.style.top = `${((Number(marker.dataset.row) + 0.5) / this.height) * 100}%`;
    // The further right the marker, the more of the tip lies to its left, so that it stays on the plan.
    tip.style.setProperty('--tip-shift', `${Math.round(((Number(marker.dataset.column) + 0.5) / this.width) * 100)}%`);
    tip.hidden = false;
  }

  hideTip() {
    const highlighted = this.shown.get(this.highlighted);
    if (highlighted && document.activeElement !== highlighted) {
      this.showTip(highlighted);
      return;
    }
    this.parts.tip.hidden = true;
  }

  // What lies on the tile under the pointer.
  describePoint(event) {
    if (!this.hasPlane) {
      return;
    }
    const box = this.parts.stage.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) / this.tile);
    const row = Math.floor((event.clientY - box.top) / this.tile);
    if (column >= 0 && row >= 0 && column < this.width && row < this.height) {
      this.describeTile(column, row);
    }
  }

  describeEntry(index) {
    if (index >= 0 && this.onPlane[index]) {
      this.describeTile(this.entries.column(index), this.entries.row(index));
    }
  }

  // The tile's place, its pixels, its value and its entries, in #tile-info.
  describeTile(column, row) {
    if (this.described === `${column},${row}`) {
      return;
    }
    this.described = `${column},${row}`;
    const here = this.entriesIn(column, row, column, row, Infinity).filter(
      (i) => this.entries.column(i) === column && this.entries.row(i) === row,
    );
    const lines = here.slice(0, EntriesNamed).map((i) => this.listing.line(this.entries.line(i)).trim());
    if (here.length > EntriesNamed) {
      lines.push(`and ${here.length - EntriesNamed} more`);
    }
    const place = `Column ${column}, row ${row}: pixels ${column * 32} to ${column * 32 + 31} across, ${row * 32} to ${row * 32 + 31} down`;
    const said = (value) =>
      `${place}; tile value ${value}; ${here.length === 0 ? 'no entry' : here.length === 1 ? '1 entry' : `${here.length} entries`}${lines.length ? `: ${lines.join('; ')}` : ''}.`;
    const info = this.parts.tileInfo;
    info.textContent = said('\u2026');
    const asked = this.described;
    this.askTile(column, row).then((value) => {
      if (this.described === asked) {
        info.textContent = said(value === null ? 'not in the document' : String(value));
        info.dataset.value = value === null ? '' : String(value);
      }
    });
  }

  scheduleRulers() {
    if (this.rulersPending) {
      return;
    }
    this.rulersPending = requestAnimationFrame(() => {
      this.rulersPending = 0;
      this.drawRulers();
    });
  }

  // The column numbers along the top and the row numbers along the left, at the current zoom.
  drawRulers() {
    const { view, rulerTop, rulerLeft } = this.parts;
    if (!this.hasPlane || !this.tile) {
      return;
    }
    const ratio = Math.min(2, window.devicePixelRatio || 1);
    const across = Math.min(MaxCanvasSide, Math.max(1, Math.round(view.clientWidth * ratio)));
    const down = Math.min(MaxCanvasSide, Math.max(1, Math.round(view.clientHeight * ratio)));
    const thickness = Math.round(20 * ratio);
    const step = rulerStep(this.tile);
    const ruler = (canvas, length, offset, count, vertical) => {
      canvas.width = vertical ? thickness : length;
      canvas.height = vertical ? length : thickness;
      const context = canvas.getContext('2d');
      context.fillStyle = '#eceae2';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.fillStyle = '#1b1e23';
      context.strokeStyle = '#1b1e23';
      context.font = `${Math.round(10 * ratio)}px sans-serif`;
      context.textBaseline = 'top';
      const first = Math.max(0, Math.floor(offset / this.tile / step) * step);
      for (let at = first; at <= count; at += step) {
        const position = Math.round((at * this.tile - offset) * ratio);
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
    ruler(rulerTop, across, view.scrollLeft, this.width, false);
    ruler(rulerLeft, down, view.scrollTop, this.height, true);
    rulerTop.style.width = `${across / ratio}px`;
    rulerLeft.style.height = `${down / ratio}px`;
    rulerTop.dataset.step = String(step);
  }

  showHeading(plan) {
    const { heading, facts } = this.parts;
    heading.textContent = plan.name ? `${plan.name}${plan.author ? ` by ${plan.author}` : ''}` : 'Main plane';
    const items = [
      ['Title', plan.title],
      ['Date', plan.date],
      ['Tile set', plan.tileSet],
    ]
      .filter(([, value]) => value)
      .map(([term, value]) => {
        const item = document.createElement('div');
        const name = document.createElement('dt');
        name.textContent = term;
        const text = document.createElement('dd');
        text.textContent = value;
        item.append(name, text);
        return item;
      });
    facts.replaceChildren(...items);
    facts.hidden = items.length === 0;
  }

  showLegend(perSection) {
    const fragment = document.createDocumentFragment();
    this.sections.forEach((name, s) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = `s${s}`;
      button.dataset.section = String(s);
      button.setAttribute('aria-pressed', 'true');
      button.append(swatch(s), `${name} (${perSection[s]})`);
      item.append(button);
      fragment.append(item);
    });
    const secret = document.createElement('li');
    secret.className = 'secret-tile';
    const box = document.createElement('span');
    box.className = 'tile-swatch';
    box.style.background = this.tileData?.secretColour ?? '#000';
    secret.append(box, 'secret switch tile');
    fragment.append(secret);
    this.parts.legend.replaceChildren(fragment);
  }

  showOutside(outside) {
    this.parts.outsideArea.hidden = outside.length === 0;
    const fragment = document.createDocumentFragment();
    for (const index of outside.slice(0, OutsideShown)) {
      const item = document.createElement('li');
      item.dataset.entry = String(index);
      item.tabIndex = 0;
      item.textContent = this.listing.line(this.entries.line(index));
      fragment.append(item);
    }
    if (outside.length > OutsideShown) {
      const more = document.createElement('li');
      more.className = 'more';
      more.textContent = `and ${outside.length - OutsideShown} more`;
      fragment.append(more);
    }
    this.parts.outside.replaceChildren(fragment);
  }

  forgetPng() {
    if (this.pngUrl) {
      URL.revokeObjectURL(this.pngUrl);
      this.pngUrl = '';
    }
    this.parts.png.href = '#';
  }

  // The plan's picture is made when the link is first used, then offered as the download.
  offerPng(event) {
    if (this.pngUrl) {
      return;
    }
    event.preventDefault();
    if (!this.hasPlane || this.makingPng) {
      return;
    }
    this.makingPng = true;
    this.pictureBlob()
      .then((blob) => {
        this.pngUrl = URL.createObjectURL(blob);
        const link = this.parts.png;
        link.href = this.pngUrl;
        link.download = `${this.mapName}_plan.png`;
        link.click();
      })
      .finally(() => {
        this.makingPng = false;
      });
  }

  // The plan as seen: the paper, the tiles if shown, the markers of the shown sections and the
  // legend, with the plane's proportions.
  pictureBlob() {
    const { width, height, entries } = this;
    const perTile = Math.min(16, MaxCanvasSide / Math.max(width, height), Math.sqrt(MaxCanvasPixels / (width * height)));
    const across = Math.max(1, Math.round(width * perTile));
    const down = Math.max(1, Math.round(height * perTile));
    const canvas = document.createElement('canvas');
    canvas.width = across;
    canvas.height = down;
    const context = canvas.getContext('2d');
    context.fillStyle = Paper;
    context.fillRect(0, 0, across, down);
    const tiles = this.parts.tiles;
    if (this.parts.showTiles.checked && tiles.width > 0) {
      const k = this.tileData.tilesPerPixel;
      context.imageSmoothingEnabled = false;
      context.drawImage(tiles, 0, 0, tiles.width * k * perTile, tiles.height * k * perTile);
    }
    const size = Math.max(3, Math.min(20, perTile * 0.9));
    for (const i of this.drawn) {
      const section = entries.section(i);
      if (this.hiddenSections.has(section)) {
        continue;
      }
      const x = (entries.column(i) + 0.5) * perTile;
      const y = (entries.row(i) + 0.5) * perTile;
      if (size < 6) {
        context.fillStyle = this.colours[section];
        context.fillRect(Math.round(x - size / 2), Math.round(y - size / 2), Math.ceil(size), Math.ceil(size));
      } else {
        drawShape(context, section, entries.note(i), entries.item(i), x, y, size, this.colours[section]);
      }
    }
    this.drawPictureLegend(context, across);
    return new Promise((resolve, reject) => {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the picture could not be made'))), 'image/png');
    });
  }

  drawPictureLegend(context, across) {
    const scale = Math.max(0.6, Math.min(2, across / 800));
    const line = 18 * scale;
    const names = this.sections.map((name, s) => [name, s]).filter(([, s]) => !this.hiddenSections.has(s));
    context.font = `${Math.round(12 * scale)}px sans-serif`;
    const textWidth = Math.max(...names.map(([name]) => context.measureText(name).width), context.measureText('secret switch tile').width);
    const boxWidth = textWidth + line * 2;
    const boxHeight = line * (names.length + 1) + line * 0.5;
    context.fillStyle = 'rgba(255, 255, 255, 0.88)';
    context.fillRect(line * 0.4, line * 0.4, boxWidth, boxHeight);
    context.textBaseline = 'middle';
    names.forEach(([name, s], at) => {
      const y = line * (at + 1.1);
      drawShape(context, s, 0, '"W" Letter', line * 1.1, y, line * 0.8, this.colours[s]);
      context.fillStyle = '#1b1e23';
      context.fillText(name, line * 1.8, y);
    });
    const y = line * (names.length + 1.1);
    context.fillStyle = this.tileData?.secretColour ?? '#000';
    context.fillRect(line * 0.75, y - line * 0.35, line * 0.7, line * 0.7);
    context.strokeStyle = EdgeColour;
    context.strokeRect(line * 0.75, y - line * 0.35, line * 0.7, line * 0.7);
    context.fillStyle = '#1b1e23';
    context.fillText('secret switch tile', line * 1.8, y);
  }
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
