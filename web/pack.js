// A level pack: the table of its maps, one row a map with its author, the six counts and the
// error, sortable by any column, and the pack's CSV and JSON Lines downloads.

// The columns before and after the six counts.
const Leading = ['Map', 'Author'];
const Trailing = ['Error'];

// The values of one row from the map's JSON object: map, author, the six totals, the error.
function rowValues(data, sectionCount) {
  const totals = new Array(sectionCount).fill(null);
  for (const [s, section] of (data.sections ?? []).entries()) {
    totals[s] = section.total;
  }
  return [data.map, data.author, ...totals, data.error];
}

// Orders two values of a column: numbers by size, texts by their code units.
function compareValues(a, b) {
  if (typeof a === 'number' && typeof b === 'number') {
    return a - b;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

export class Pack {
  constructor(parts, onChoose) {
    this.parts = parts;
    this.onChoose = onChoose;
    this.rows = [];
    this.urls = [];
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
    parts.head.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button) {
        this.sortBy(Number(button.dataset.column));
      }
    });
  }

  // Shows the pack: `maps` in the order listed, each with the bytes of its `json` and `csv`
  // lines; the CSV download starts with `csvHeader`. `sections` names the six counts' columns.
  show(maps, sections, csvHeader) {
    this.clear();
    this.sortedBy = -1;
    this.showHead([...Leading, ...sections, ...Trailing]);
    const decoder = new TextDecoder('utf-8');
    this.rows = maps.map((map, index) => {
      const values = rowValues(JSON.parse(decoder.decode(map.json)), sections.length);
      const row = document.createElement('tr');
      row.tabIndex = 0;
      row.dataset.map = map.argument;
      row.dataset.index = String(index);
      if (values[values.length - 1] !== null) {
        row.className = 'failed';
      }
      for (const value of values) {
        const cell = document.createElement('td');
        cell.textContent = value === null ? '' : String(value);
        row.append(cell);
      }
      return { row, values };
    });
    this.parts.body.replaceChildren(rowsFragment(this.rows));
    this.offer(this.parts.csv, [csvHeader, ...maps.map((map) => map.csv)], 'text/csv', 'pack.csv');
    this.offer(this.parts.json, maps.map((map) => map.json), 'application/jsonl', 'pack.jsonl');
    this.parts.area.hidden = false;
  }

  clear() {
    for (const url of this.urls) {
      URL.revokeObjectURL(url);
    }
    this.urls = [];
    this.rows = [];
    this.parts.body.replaceChildren();
    this.parts.area.hidden = true;
  }

  showHead(names) {
    const cells = names.map((name, column) => {
      const cell = document.createElement('th');
      cell.scope = 'col';
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.column = String(column);
      button.textContent = name;
      cell.append(button);
      return cell;
    });
    const row = document.createElement('tr');
    row.append(...cells);
    this.parts.head.replaceChildren(row);
  }

  // Sorts by `column`; sorting by the same column again turns the order round.
  sortBy(column) {
    this.ascending = this.sortedBy === column ? !this.ascending : true;
    this.sortedBy = column;
    const order = this.ascending ? 1 : -1;
    // Empty values come last either way; rows that are alike keep the order of name.
    const compare = (a, b) => {
      const [x, y] = [a.values[column], b.values[column]];
      if (x === null || y === null) {
        return (x === null) - (y === null);
      }
      return order * compareValues(x, y);
    };
    const sorted = [...this.rows].sort((a, b) => compare(a, b) || a.row.dataset.index - b.row.dataset.index);
    this.parts.body.replaceChildren(rowsFragment(sorted));
    for (const cell of this.parts.head.querySelectorAll('th')) {
      const sorting = Number(cell.firstChild.dataset.column) === column;
      if (sorting) {
        cell.setAttribute('aria-sort', this.ascending ? 'ascending' : 'descending');
      } else {
        cell.removeAttribute('aria-sort');
      }
    }
  }

  choose(row) {
    for (const other of this.parts.body.querySelectorAll('tr.chosen')) {
      other.classList.remove('chosen');
    }
    row.classList.add('chosen');
    this.onChoose(Number(row.dataset.index));
  }

  offer(link, parts, type, name) {
    const url = URL.createObjectURL(new Blob(parts, { type }));
    this.urls.push(url);
    link.href = url;
    link.download = name;
  }
}

// The rows in one fragment: a pack of any size goes into the table in one call.
function rowsFragment(rows) {
  const fragment = document.createDocumentFragment();
  for (const { row } of rows) {
    fragment.append(row);
  }
  return fragment;
}
