// The main plane drawn to scale: its own tiles on a canvas of one pixel a tile (or several tiles a
// pixel on a large plane), the entries on top as shaped markers, rulers along two edges, and what
// lies under the pointer. The drawing, the keyboard and the tip are in files of their own.
import { SmallestMarked, drawDots, drawTiles, layOut } from './plan_drawing.js';
import { Machinery, describeSwitch, describeTeleporter, describeTriggers } from './machinery.js';
import { onPlanKey } from './plan_keys.js';
import { drawAllLinks, drawMachineryFaults, drawSwitchLinks, drawTriggerLinks } from './plan_links.js';
import { drawMarks } from './plan_marks.js';
import { drawStartPoints, drawTeleporterLinks, teleporterTiles } from './plan_play.js';
import { dressMarker, makeMarker, swatch } from './plan_markers.js';
import { planPicture } from './plan_picture.js';
import { drawRulers } from './plan_rulers.js';
import { PlanState } from './plan_state.js';
import { describeEntry, describePoint, describeTile, hidePlaceTip, hideTip, showTip } from './plan_tip.js';
import { sectionColours } from './style_colours.js';
import { TileBuckets } from './tile_buckets.js';

// Up to this many entries on the plane get all their markers at once. Of more, markers are made
// for the entries in view (when there are not too many there) from a pool of marker elements as
// the plan is scrolled and zoomed; a canvas shows every entry as a dot all the same.
const MarkersAtOnce = 10000;
const MarkersInView = 2000;
const MarkersABatch = 100;
// The largest tile on the screen, in CSS pixels, and how many halvings below the fitting size
// the plan may be zoomed out.
const LargestTile = 20;
const StepsBelowFit = 2;
// The entries off the plane that are listed one by one.
const OutsideShown = 1000;

// The one `step` places on from `chosen` in `order`, round from the end to the start: the first
// or the last when `chosen` is -1; none in an empty order.
function steppedTo(order, chosen, step) {
  if (!order || order.length === 0) {
    return undefined;
  }
  const at = chosen >= 0 ? order.indexOf(chosen) : step > 0 ? -1 : order.length;
  return order[(at + step + order.length) % order.length];
}

export class Plan {
  // `askTile(column, row)` answers a promise of the tile's { value, kind }: its value, or null
  // where there is none, and its kind's number, or -1 where the map's table could not be read.
  constructor(parts, listing, onChoose, askTile) {
    this.parts = parts;
    this.listing = listing;
    this.onChoose = onChoose;
    this.askTile = askTile;
    // What the drawing, the keys, the tip and the marks keep.
    this.state = new PlanState();
    this.pending = 0;
    this.rulersPending = 0;
    this.shown = new Map();
    this.pool = [];
    this.hiddenSections = new Set();
    this.highlighted = -1;
    this.current = -1;
    this.pngUrl = '';
    this.entries = null;
    // The style sheet is asked for the sections' colours while the page is still empty.
    sectionColours(0);
    this.listenToView();
    this.listenToPlane();
    this.listenToLists();
    this.followViewWidth();
  }

  // The view's scrolling and keys, the zoom buttons and the tiles' switch.
  listenToView() {
    const { parts } = this;
    parts.view.addEventListener('scroll', () => {
      this.scheduleInView();
      this.scheduleRulers();
    });
    parts.zoomIn.addEventListener('click', () => this.setZoom(this.zoom + 1));
    parts.zoomOut.addEventListener('click', () => this.setZoom(this.zoom - 1));
    parts.showTiles.addEventListener('change', () => {
      parts.tiles.hidden = !parts.showTiles.checked;
      const arrows = this.state.marks?.querySelector('.arrow-marks');
      if (arrows) {
        arrows.hidden = !parts.showTiles.checked;
      }
      this.forgetPng();
    });
    parts.view.addEventListener('keydown', (event) => onPlanKey(this, this.state, event));
    parts.stage.addEventListener('pointermove', (event) => describePoint(this, this.state, event));
    parts.stage.addEventListener('pointerleave', () => hidePlaceTip(this));
    parts.stage.addEventListener('click', (event) => this.chooseMachineryAt(event));
    parts.showLinks.addEventListener('change', () => {
      if (this.machinery && this.state.marks) {
        drawAllLinks(this.state.marks, this.machinery, parts.showLinks.checked);
      }
    });
    window.addEventListener('resize', () => this.scheduleRulers());
  }

  // The markers: their tips, the tile they stand on, and choosing them.
  listenToPlane() {
    const { plane } = this.parts;
    plane.addEventListener('mouseover', (event) => showTip(this, event.target));
    plane.addEventListener('focusin', (event) => {
      const marker = event.target.closest?.('.marker');
      if (marker) {
        this.makeCurrent(Number(marker.dataset.entry), false);
        showTip(this, marker);
        describeEntry(this, this.state, Number(marker.dataset.entry));
      }
    });
    plane.addEventListener('mouseout', () => hideTip(this));
    plane.addEventListener('focusout', () => hideTip(this));
    plane.addEventListener('click', (event) => {
      const marker = event.target.closest('.marker');
      if (marker) {
        this.onChoose(Number(marker.dataset.entry));
      }
    });
  }

  // The entries off the plane, the legend's buttons and the PNG's link.
  listenToLists() {
    const { parts } = this;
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
  }

  // The view's width as last laid out, known without asking for a layout; a plan fitted to a
  // guess of it is fitted again once the view is laid out, unless it has been zoomed since.
  followViewWidth() {
    this.viewWidth = 0;
    new ResizeObserver((changes) => {
      this.viewWidth = changes[changes.length - 1].contentRect.width;
      if (this.fittedTo && this.viewWidth > 0 && Math.abs(this.viewWidth - this.fittedTo) > 8) {
        this.fitZoom();
        layOut(this, this.state);
        this.scheduleInView();
        this.scheduleRulers();
      }
    }).observe(this.parts.view);
  }

  // Draws the plane of `plan.width` x `plan.height` tiles with its tile picture `picture` (an
  // ImageBitmap, or null) and the run's `entries` (an Entries) of the sections named `sections`;
  // the heading tells the map's name and author from `plan` and its title, date and tile set from
  // `level`; `machinery` holds the level's switches, triggers, teleporters and start points as the
  // worker copied them; `findingFields` names the field of each finding's places, by its code.
  show(plan, level, picture, entries, sections, machinery, findingFields) {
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
    const { outside, perSection } = this.placeEntries();
    const drawnCount = this.drawn.length;
    this.order = null;
    this.buckets = new TileBuckets(width, height, entries, this.drawn);
    this.showHeading(plan, level);
    this.showLegend(perSection);
    this.showOutside(outside);
    this.parts.size.textContent = hasPlane
      ? `${width} \u00d7 ${height} tiles; ${drawnCount} of ${count} entries drawn.`
      : 'The main plane has no tiles to draw.';
    drawTiles(this, picture);
    this.machinery = hasPlane && machinery ? new Machinery(machinery, width) : null;
    this.chosenSwitch = -1;
    this.chosenTeleporter = -1;
    drawMarks(this, this.state, plan.tiles, hasPlane ? (level.findings ?? []) : [], this.machinery, findingFields);
    const wired = this.state.marks && this.machinery?.switchCount > 0;
    this.parts.showLinks.parentElement.hidden = !wired;
    if (this.state.marks && this.machinery) {
      drawMachineryFaults(this.state.marks, this.machinery);
      drawAllLinks(this.state.marks, this.machinery, wired && this.parts.showLinks.checked);
      drawStartPoints(this.state.marks, this.machinery);
    }
    this.allAtOnce = drawnCount <= MarkersAtOnce;
    drawDots(this);
    this.fitZoom();
    layOut(this, this.state);
    if (this.allAtOnce) {
      this.makeAllMarkers(0);
    } else {
      // Which entries are in view is known once the page is laid out, in the next frame.
      this.parts.plane.dataset.complete = 'in-view';
      this.scheduleInView();
    }
    if (drawnCount > 0) {
      this.makeCurrent(this.firstInReadingOrder(), false);
    }
    this.parts.tileInfo.textContent = hasPlane ? 'Point at the plan to see a tile.' : '';
    this.scheduleRulers();
  }

  // Sorts the entries into those drawn on the plane (`drawn`, and `onPlane` by entry) and those
  // outside it; answers the latter and how many of each section are drawn.
  placeEntries() {
    const { entries, width, height, hasPlane } = this;
    const count = entries.count;
    const onPlane = new Int32Array(count);
    let drawnCount = 0;
    const outside = [];
    const perSection = new Array(this.sections.length).fill(0);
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
    return { outside, perSection };
  }

  clear() {
    this.stopPending();
    for (const marker of this.shown.values()) {
      this.release(marker);
    }
    this.shown.clear();
    this.parts.plane.replaceChildren();
    this.parts.outside.replaceChildren();
    this.state.marks?.remove();
    this.state.marks = null;
    this.machinery = null;
    this.chosenSwitch = -1;
    this.chosenTeleporter = -1;
    this.parts.spot.hidden = true;
    this.drawn = new Int32Array(0);
    this.onPlane = new Uint8Array(0);
    this.highlighted = -1;
    this.current = -1;
    this.hiddenSections.clear();
    this.parts.plane.className = '';
    this.forgetPng();
    hideTip(this);
  }

  // The entries of the tiles from (left, top) to (right, bottom) of the sections shown, at most
  // `limit` + 1 of them.
  entriesIn(left, top, right, bottom, limit) {
    if (!this.hasPlane) {
      return [];
    }
    return this.buckets.entriesIn(left, top, right, bottom, limit, (section) => !this.hiddenSections.has(section));
  }

  // The entries on the plane in reading order: row by row, left to right; sorted when the keyboard
  // first needs them.
  readingOrder() {
    if (!this.order) {
      const { entries } = this;
      this.order = Int32Array.from(this.drawn).sort((a, b) => entries.row(a) - entries.row(b) || entries.column(a) - entries.column(b) || a - b);
      this.state.orderOf = new Map();
    }
    return this.order;
  }

  // The first entry on the plane in reading order, found without sorting them all.
  firstInReadingOrder() {
    const { entries } = this;
    let first = this.drawn[0];
    for (const i of this.drawn) {
      const row = entries.row(i);
      const firstRow = entries.row(first);
      if (row < firstRow || (row === firstRow && entries.column(i) < entries.column(first))) {
        first = i;
      }
    }
    return first;
  }

  fitZoom() {
    // The plan's column: the window less its margins, half of it beside the listing.
    const wide = window.innerWidth >= 1200;
    const guess = (Math.min(window.innerWidth, wide ? 2000 : 1200) - 32) * (wide ? 0.5 : 1) - 40;
    const across = Math.max(200, this.viewWidth || guess);
    this.fittedTo = across;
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
    this.fittedTo = 0;
    this.zoom = Math.max(0, Math.min(this.steps.length - 1, step));
    layOut(this, this.state);
    this.scheduleInView();
    this.scheduleRulers();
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
    dressMarker(marker, section, entries.look(index), entries.item(index));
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
    this.zoomToMarks();
    this.makeCurrent(index, false);
    marker.scrollIntoView({ block: 'center', inline: 'center' });
    showTip(this, marker);
    describeEntry(this, this.state, index);
  }

  // Zooms in as far as the first step that draws marks, where the plan is zoomed out further.
  zoomToMarks() {
    if (this.state.tile < SmallestMarked) {
      this.setZoom(this.steps.findIndex((size) => size >= SmallestMarked));
    }
  }

  // Whether tile (column, row) lies on the plane.
  holdsTile(column, row) {
    return column >= 0 && row >= 0 && column < this.width && row < this.height;
  }

  // Rings tile (column, row), zoomed in far enough for marks, and scrolls it into view, to the
  // view's centre or to its nearest edge as `place` says.
  ringTile(column, row, place) {
    const { spot } = this.parts;
    this.position(spot, column, row);
    spot.hidden = false;
    this.zoomToMarks();
    spot.scrollIntoView({ block: place, inline: place });
  }

  // Shows tile (column, row) on the plan: a ring round it, brought into view, and what lies there.
  showTile(column, row) {
    if (!this.hasPlane || !this.holdsTile(column, row)) {
      return;
    }
    this.ringTile(column, row, 'center');
    describeTile(this, this.state, column, row);
  }

  // The switch, the triggers or the teleporter on the tile clicked: a switch's links, the switches
  // that name the triggers there, or where the teleporter sends a Grunt; the first switch (or
  // teleporter) of the tile when it holds several.
  chooseMachineryAt(event) {
    if (!this.machinery || !this.hasPlane) {
      return;
    }
    const box = this.parts.stage.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) / this.state.tile);
    const row = Math.floor((event.clientY - box.top) / this.state.tile);
    if (!this.holdsTile(column, row)) {
      return;
    }
    const [first] = this.machinery.switchesOn(column, row);
    if (first !== undefined) {
      this.chooseSwitch(first, false);
      return;
    }
    const triggers = this.machinery.triggersOn(column, row);
    if (triggers.length > 0) {
      this.chooseTriggers(column, row, triggers);
      return;
    }
    const [teleporter] = this.machinery.teleportersOn(column, row);
    const [secret] = this.machinery.secretTeleportersOn(column, row);
    if (teleporter !== undefined) {
      this.chooseTeleporter(teleporter, false);
    } else if (secret !== undefined) {
      this.chooseTeleporter(this.machinery.teleporterCount + secret, false);
    }
  }

  // Draws the links of switch `s`, marks its tile, and names it in #tile-info; brought into view
  // when `bring`.
  chooseSwitch(s, bring) {
    const { machinery } = this;
    this.chosenSwitch = s;
    drawSwitchLinks(this.state.marks, machinery, s);
    const { column, row } = machinery.switchAt(s);
    this.state.described = `switch ${s}`;
    this.parts.tileInfo.textContent = describeSwitch(machinery, s);
    this.parts.tileInfo.dataset.switch = String(s);
    delete this.parts.tileInfo.dataset.teleporter;
    if (bring) {
      this.ringTile(column, row, 'nearest');
    }
  }

  // Draws the switches that name the triggers on tile (column, row), and names them.
  chooseTriggers(column, row, triggers) {
    const { machinery } = this;
    const switches = [...new Set(triggers.flatMap((t) => machinery.switchesNaming(t)))];
    drawTriggerLinks(this.state.marks, machinery, triggers[0], switches);
    this.state.described = `triggers ${column},${row}`;
    this.parts.tileInfo.textContent = describeTriggers(machinery, column, row, triggers);
    delete this.parts.tileInfo.dataset.switch;
    delete this.parts.tileInfo.dataset.teleporter;
  }

  // Draws the links of teleporter `which` (a teleporter, or after them a secret teleporter's
  // trigger) to the tiles it works with, and names them in #tile-info; brought into view when
  // `bring`.
  chooseTeleporter(which, bring) {
    const { machinery } = this;
    const holds = (column, row) => this.holdsTile(column, row);
    this.chosenTeleporter = which;
    drawTeleporterLinks(this.state.marks, machinery, which, holds);
    this.state.described = `teleporter ${which}`;
    this.parts.tileInfo.textContent = describeTeleporter(machinery, which, holds);
    this.parts.tileInfo.dataset.teleporter = String(which);
    delete this.parts.tileInfo.dataset.switch;
    if (bring) {
      const { column, row } = teleporterTiles(machinery, which);
      this.ringTile(column, row, 'nearest');
    }
  }

  // Chooses the teleporter `step` places on from the chosen one in reading order (the first or
  // the last when none is chosen).
  stepTeleporter(step) {
    const next = steppedTo(this.machinery?.teleportersInReadingOrder(), this.chosenTeleporter, step);
    if (next !== undefined) {
      this.chooseTeleporter(next, true);
    }
  }

  // Chooses the switch `step` places on from the chosen one in reading order (the first or the
  // last when none is chosen).
  stepSwitch(step) {
    const next = steppedTo(this.machinery?.readingOrder(), this.chosenSwitch, step);
    if (next !== undefined) {
      this.chooseSwitch(next, true);
    }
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
    const { tile } = this.state;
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
    drawDots(this);
    this.forgetPng();
    this.scheduleInView();
  }

  scheduleRulers() {
    if (this.rulersPending) {
      return;
    }
    this.rulersPending = requestAnimationFrame(() => {
      this.rulersPending = 0;
      drawRulers(this, this.state);
    });
  }

  showHeading(plan, level) {
    const { heading, facts } = this.parts;
    heading.textContent = plan.name ? `${plan.name}${plan.author ? ` by ${plan.author}` : ''}` : 'Main plane';
    const items = [
      ['Title', level.title],
      ['Date', level.date],
      ['Tile set', level.tileSet],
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
    this.parts.legend.replaceChildren(fragment);
    this.parts.terrainLegend.replaceChildren(this.terrainLegend());
  }

  // The tiles of the plane by family, each with one swatch (of its commonest kind) and its tile
  // count, and its kinds, most tiles first, one step away; or the secret switch tile of a plan
  // drawn by value.
  terrainLegend() {
    const fragment = document.createDocumentFragment();
    const tileSwatch = (colour) => {
      const box = document.createElement('span');
      box.className = colour === 'transparent' ? 'tile-swatch paper' : 'tile-swatch';
      box.style.background = colour === 'transparent' ? '' : colour;
      return box;
    };
    if (!this.tileData?.byKind) {
      const secret = document.createElement('li');
      secret.className = 'secret-tile';
      secret.append(tileSwatch(this.tileData?.secretColour ?? '#000'), 'secret switch tile');
      fragment.append(secret);
      return fragment;
    }
    const { families, kindFamilies, kindNames, kinds } = this.tileData;
    families.forEach((family, f) => {
      const held = kinds.filter(({ kind }) => kindFamilies[kind] === f);
      if (held.length === 0) {
        return;
      }
      const item = document.createElement('li');
      item.className = 'tile-family';
      item.dataset.family = family;
      const details = document.createElement('details');
      const summary = document.createElement('summary');
      const count = held.reduce((sum, kind) => sum + kind.count, 0);
      summary.append(tileSwatch(held[0].colour), `${family} (${count})`);
      const list = document.createElement('ul');
      for (const { kind, count: tiles, colour } of held) {
        const entry = document.createElement('li');
        entry.className = 'tile-kind';
        entry.dataset.kind = kindNames[kind];
        entry.append(tileSwatch(colour), `${kindNames[kind]} (${tiles})`);
        list.append(entry);
      }
      details.append(summary, list);
      item.append(details);
      fragment.append(item);
    });
    return fragment;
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
    planPicture(this)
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
}
