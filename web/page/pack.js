// A level pack: the table of its maps, one row a map with its thumbnail, author, title, the six
// counts, its findings, the places of its errors and warnings and the error, sortable by any column, with a totals row, and the pack's
// CSV and JSON Lines downloads.
import { whenAboutToBeUsed } from './downloads.js';
import { drawThumbnail } from './thumbnail.js';

// The columns before and after the six counts.
const Leading = ['Map', 'Author', 'Title'];
const Trailing = ['Findings', 'Errors', 'Warnings', 'Error'];

// The time that making a batch of rows may take, so that a frame holds it with the table's layout.
const BatchMs = 6;

const collator = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

// Orders two names naturally and without regard to case (Level2, level3, Level10); names that
// are alike that way keep an order by their code units.
export function compareNames(a, b) {
  return collator.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);
}

// The values of one row from the totals that the worker posts with the map's lines: map,
// author, title, the six totals, the number of findings, the places of its errors and warnings,
// the error.
function rowValues(row, sectionCount) {
  const totals = row.totals ?? new Array(sectionCount).fill(null);
  return [row.map, row.author, row.title, ...totals, row.findings, row.errors, row.warnings, row.error];
}

// Orders two values of a column: numbers by size, texts naturally.
function compareValues(a, b) {
  if (typeof a === 'number' && typeof b === 'number') {
    return a - b;
  }
  return compareNames(String(a), String(b));
}

export class Pack {
  constructor(parts, onChoose) {
    this.parts = parts;
    this.onChoose = onChoose;
    // The rows shown, in the order shown.
    this.rows = [];
    // The maps whose rows are yet to be made, in the order listed, and the frame that makes the
    // next batch of them.
    this.waiting = [];
    this.pending = null;
    this.shown = 0;
    // How many batches have been shown and how long they took, for the timing script.
    this.batches = 0;
    this.batchMs = 0;
    this.urls = [];
    // The downloads offered and not made yet: each made only when its link is about to be used.
    this.unmade = new Map();
    this.sortedBy = -1;
    this.ascending = true;
    parts.body.addEventListener('click', (event) => {
      const row = event.target.closest('tr');
      if (row) {
        this.choose(row);
      }
    });
    parts.body.addEventListener('keydown', (event) => {
      const row = event.target.closest('tr');
      if (row && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        this.choose(row);
      }
    });
    for (const link of [parts.csv, parts.json]) {
      whenAboutToBeUsed(link, () => this.make(link));
    }
    parts.head.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button) {
        this.sortBy(Number(button.dataset.column));
      }
    });
  }

  // The row of `map`, the `index`th of the pack, from the `row` of its totals and its
  // `thumbnail`, shown `thumbnailSide` pixels on its longer side; `sections` names the six counts'
  // columns.
  makeRow(map, index, sections, thumbnailSide) {
    const values = rowValues(map.row, sections.length);
    const row = tableRow();
    row.tabIndex = 0;
    row.dataset.map = map.argument;
    row.dataset.index = String(index);
    if (values[values.length - 1] !== null) {
      row.className = 'failed';
    }
    const picture = tableCell('td', 'cell');
    picture.className = 'thumbnail';
    if (map.thumbnail) {
      picture.append(drawThumbnail(map.thumbnail, thumbnailSide));
    }
    row.append(picture);
    for (const [column, value] of values.entries()) {
      const cell = tableCell('td', 'cell');
      cell.textContent = value === null ? '' : String(value);
      if (column >= Leading.length && column < values.length - 1) {
        cell.className = 'number';
      }
      row.append(cell);
    }
    // A map whose level has an error is marked in words in its row, beside the count.
    const errors = values[values.length - 3];
    if (errors > 0) {
      row.classList.add('level-error');
      const mark = document.createElement('strong');
      mark.className = 'error-mark';
      mark.textContent = ' (broken)';
      row.cells[values.length - 2].append(mark);
    }
    if (map.row.findingsText) {
      row.cells[1 + Leading.length + sections.length].title = map.row.findingsText;
    }
    return { row, values };
  }

  // Begins the table of a pack of `mapCount` maps, its rows to come (see add); `sections` names
  // the six counts' columns, the CSV download starts with `csvHeader` and a thumbnail is
  // `thumbnailSide` pixels on its longer side. `onShown(count)` is told how many rows are shown
  // after each batch.
  begin({ mapCount, sections, csvHeader, thumbnailSide }, onShown) {
    this.clear();
    this.sortedBy = -1;
    this.ascending = true;
    this.showHead(['', ...Leading, ...sections, ...Trailing]);
    this.layout = { mapCount, sections, thumbnailSide, onShown };
    // The six counts' sums start at 0; the findings', errors' and warnings' only once a map has
    // findings.
    this.sums = [...new Array(sections.length).fill(0), null, null, null];
    // The downloads' bytes, a piece a map: each map's line as the worker made it.
    this.csvParts = [csvHeader];
    this.jsonParts = [];
    this.showTotals(0, this.sums);
    for (const link of [this.parts.csv, this.parts.json]) {
      link.hidden = true;
    }
    this.parts.area.hidden = false;
  }

  // Adds the rows of `maps`, the next in the order listed, each { argument, index, row, thumbnail,
  // json, csv }: they are made and shown a batch a frame, in that order.
  add(maps) {
    this.waiting.push(...maps);
    this.schedule();
  }

  schedule() {
    if (this.pending === null && this.waiting.length > 0) {
      // A hidden page draws no frames: its rows are made all the same.
      const frame = document.hidden ? (show) => setTimeout(show, 0) : requestAnimationFrame;
      this.pending = frame(() => {
        this.pending = null;
        this.showBatch();
      });
    }
  }

  // Makes and shows the rows that fit a frame, at least one.
  showBatch() {
    const { sections, thumbnailSide, mapCount, onShown } = this.layout;
    const until = performance.now() + BatchMs;
    const made = [];
    while (this.waiting.length > 0 && (made.length === 0 || performance.now() < until)) {
      const map = this.waiting.shift();
      made.push({ ...this.makeRow(map, map.index, sections, thumbnailSide), csv: map.csv, json: map.json });
    }
    for (const { values } of made) {
      for (let s = 0; s < this.sums.length; s += 1) {
        const value = values[Leading.length + s];
        if (value !== null) {
          this.sums[s] = (this.sums[s] ?? 0) + value;
        }
      }
    }
    for (const map of made) {
      this.csvParts.push(map.csv);
      this.jsonParts.push(map.json);
    }
    const rows = made.map(({ row, values }) => ({ row, values }));
    if (this.sortedBy < 0) {
      this.parts.body.append(rowsFragment(rows));
      this.rows.push(...rows);
    } else {
      for (const row of rows) {
        this.insertSorted(row);
      }
    }
    this.shown += rows.length;
    this.batches += 1;
    this.batchMs += performance.now() - until + BatchMs;
    this.showTotals(this.shown, this.sums);
    if (this.shown === mapCount) {
      this.offer(this.parts.csv, this.csvParts, 'text/csv', 'pack.csv');
      this.offer(this.parts.json, this.jsonParts, 'application/jsonl', 'pack.jsonl');
    }
    onShown(this.shown);
    this.schedule();
  }

  clear() {
    for (const url of this.urls) {
      URL.revokeObjectURL(url);
    }
    if (this.pending !== null) {
      cancelAnimationFrame(this.pending);
      clearTimeout(this.pending);
    }
    this.pending = null;
    this.waiting = [];
    this.shown = 0;
    // How many batches have been shown and how long they took, for the timing script.
    this.batches = 0;
    this.batchMs = 0;
    this.urls = [];
    this.unmade.clear();
    this.rows = [];
    this.parts.body.replaceChildren();
    this.parts.foot.replaceChildren();
    this.parts.area.hidden = true;
  }

  // The totals row: the number of maps, then the sums of the six counts, of the findings and of
  // the errors' and warnings' places.
  showTotals(mapCount, sums) {
    const row = tableRow();
    const label = tableCell('th', 'rowheader');
    label.scope = 'row';
    label.colSpan = 1 + Leading.length;
    label.textContent = `Total of ${mapCount} maps`;
    row.append(label);
    for (const sum of sums) {
      const cell = tableCell('td', 'cell');
      cell.className = 'number';
      cell.textContent = sum === null ? '' : String(sum);
      row.append(cell);
    }
    row.append(tableCell('td', 'cell'));
    this.parts.foot.replaceChildren(row);
  }

  // The heading row: the thumbnails' column is not sorted by; the others are buttons.
  showHead(names) {
    const cells = names.map((name, column) => {
      const cell = tableCell('th', 'columnheader');
      cell.scope = 'col';
      if (column === 0) {
        cell.append(Object.assign(document.createElement('span'), { className: 'hidden-label', textContent: 'Plan' }));
        return cell;
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.column = String(column - 1);
      button.textContent = name;
      cell.append(button);
      return cell;
    });
    const row = tableRow();
    row.append(...cells);
    this.parts.head.replaceChildren(row);
  }

  // Sorts by `column`; sorting by the same column again turns the order round. Rows that come
  // later are put in their places in that order.
  sortBy(column) {
    this.ascending = this.sortedBy === column ? !this.ascending : true;
    this.sortedBy = column;
    this.rows.sort((a, b) => this.compare(a, b));
    this.parts.body.replaceChildren(rowsFragment(this.rows));
    for (const cell of this.parts.head.querySelectorAll('th:has(button)')) {
      const sorting = Number(cell.firstChild.dataset.column) === column;
      if (sorting) {
        cell.setAttribute('aria-sort', this.ascending ? 'ascending' : 'descending');
      } else {
        cell.removeAttribute('aria-sort');
      }
    }
  }

  // The order of two rows by the column sorted by: empty values come last either way; rows that
  // are alike keep the order of name.
  compare(a, b) {
    const column = this.sortedBy;
    const [x, y] = [a.values[column], b.values[column]];
    if (x === null || y === null) {
      return (x === null) - (y === null) || a.row.dataset.index - b.row.dataset.index;
    }
    return (this.ascending ? 1 : -1) * compareValues(x, y) || a.row.dataset.index - b.row.dataset.index;
  }

  // Puts `row` in its place among the rows shown, in the order sorted by.
  insertSorted(row) {
    let [low, high] = [0, this.rows.length];
    while (low < high) {
      const middle = (low + high) >> 1;
      if (this.compare(this.rows[middle], row) < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    this.parts.body.insertBefore(row.row, this.rows[low]?.row ?? null);
    this.rows.splice(low, 0, row);
  }

  choose(row) {
    for (const other of this.parts.body.querySelectorAll('tr.chosen')) {
      other.classList.remove('chosen');
    }
    row.classList.add('chosen');
    this.onChoose(Number(row.dataset.index));
  }

  // Offers the file of `parts` as the download `name` at `link`; it is made later (see make).
  offer(link, parts, type, name) {
    link.hidden = false;
    link.href = '#';
    link.download = name;
    this.unmade.set(link, { parts, type });
  }

  // Makes the download offered at `link`, if it is not made yet.
  make(link) {
    const unmade = this.unmade.get(link);
    if (unmade) {
      this.unmade.delete(link);
      const url = URL.createObjectURL(new Blob(unmade.parts, { type: unmade.type }));
      this.urls.push(url);
      link.href = url;
    }
  }
}

// A row of the table, and a cell of it as a `tag` element: their roles are given, since they
// are laid out as grids, which tells a reader nothing of a table.
function tableRow() {
  const row = document.createElement('tr');
  row.setAttribute('role', 'row');
  return row;
}

function tableCell(tag, role) {
  const cell = document.createElement(tag);
  cell.setAttribute('role', role);
  return cell;
}

// The rows in one fragment, which goes into the table in one call.
function rowsFragment(rows) {
  const fragment = document.createDocumentFragment();
  for (const { row } of rows) {
    fragment.append(row);
  }
  return fragment;
}
