// The panels beside the listing: the Level check, one line a finding as the data forms word it,
// and the Grunt Machine's queue, one row a megaphone; a line or a row shows its place on the plan.
import { findingPlaces } from './plan_marks.js';

// Items of a list or rows of a table that show a place on the plan when clicked or chosen by
// keyboard, each with its place in `places` by its `data-place`, handed to `show`.
function choosable(element, places, show) {
  element.onclick = (event) => {
    const item = event.target.closest('[data-place]');
    if (item) {
      show(places[Number(item.dataset.place)]);
    }
  };
  element.onkeydown = (event) => {
    const item = event.target.closest('[data-place]');
    if (item && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      show(places[Number(item.dataset.place)]);
    }
  };
}

// The megaphone entry of `entries` on tile (column, row) that calls for `item`, or -1; looked for
// when its row is chosen, so that showing the queue costs no pass over the entries.
export function megaphoneEntry(entries, column, row, item) {
  for (let i = 0; i < entries.count; i += 1) {
    if (entries.column(i) === column && entries.row(i) === row && entries.look(i).megaphone && entries.item(i) === item) {
      return i;
    }
  }
  return -1;
}

// What the level check found on the map shown, in `list`, its `area` hidden when it found
// nothing; a finding with places on the plan shows its first by `show` when chosen. `entries` are
// the run's, of the sections named `names`.
export function showLevelCheck({ list, area }, findings, entries, names, show) {
  const items = document.createDocumentFragment();
  const places = [];
  for (const finding of findings) {
    const item = document.createElement('li');
    item.dataset.finding = finding.finding;
    item.textContent = finding.text;
    const [first] = findingPlaces(finding, entries, names);
    if (first) {
      item.dataset.place = String(places.length);
      item.tabIndex = 0;
      places.push(first);
    }
    items.append(item);
  }
  list.replaceChildren(items);
  choosable(list, places, show);
  area.hidden = findings.length === 0;
}

// The Grunt Machine's queue in `table`, one row a megaphone in the order the game calls them:
// `megaphones`, the first of the queue's `count`, then how many more; a row shows its tile by
// `show`. Its `area` is hidden when the map has no megaphone.
export function showGruntMachine({ table, area }, megaphones, count, show) {
  const rows = document.createDocumentFragment();
  const places = [];
  megaphones.forEach(({ order, itemCode, item, column, row, hidden }, at) => {
    const line = document.createElement('tr');
    line.dataset.place = String(at);
    line.tabIndex = 0;
    for (const text of [String(order), item ?? `item code ${itemCode}`, `(${column},${row})`, hidden ? 'hidden' : '']) {
      const cell = document.createElement('td');
      cell.textContent = text;
      line.append(cell);
    }
    rows.append(line);
    places.push({ column, row, item });
  });
  if (count > megaphones.length) {
    const more = document.createElement('tr');
    const cell = document.createElement('td');
    cell.colSpan = 4;
    cell.textContent = `and ${count - megaphones.length} more`;
    more.append(cell);
    rows.append(more);
  }
  const body = table.tBodies[0];
  body.replaceChildren(rows);
  choosable(body, places, show);
  area.hidden = count === 0;
}
