// The panels beside the listing: the Level check, one line a finding as the data forms word it,
// by severity,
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

// The severities as the panel words them, in the order it lists them.
const Severities = [
  ['error', 'Error', 'errors', 'error'],
  ['warning', 'Warning', 'warnings', 'warning'],
  ['note', 'Note', 'notes', 'note'],
];

// The panel's heading: the places of the errors and warnings as the check counts them (the notes
// too, when there are any), from the module's `counts`, errors first.
export function levelCheckHeading(counts) {
  const said = Severities.map(([, , many, one], at) => `${counts[at]} ${counts[at] === 1 ? one : many}`);
  return `Level check: ${said.slice(0, 2).join(', ')}${counts[2] > 0 ? `, ${said[2]}` : ''}`;
}

// What the level check found on the map shown, in `list` under its `heading`, its `area` hidden
// when it found nothing: one item a finding, errors first, then warnings, then notes, each named
// as such in words, with its text as the data forms word it. A finding's places on the plan are
// each shown by `show` when chosen, found in the field of its data that `fields` (the module's
// facts) names for its code. `entries` are the run's, of the sections named `names`.
export function showLevelCheck({ list, area, heading }, level, entries, names, show, fields) {
  const findings = level.findings ?? [];
  const items = document.createDocumentFragment();
  const places = [];
  const rank = (finding) => Severities.findIndex(([severity]) => severity === finding.severity);
  const ordered = findings.map((finding, at) => ({ finding, at })).sort((a, b) => rank(a.finding) - rank(b.finding) || a.at - b.at);
  for (const { finding } of ordered) {
    const item = document.createElement('li');
    item.dataset.finding = finding.finding;
    item.dataset.severity = finding.severity ?? '';
    const word = document.createElement('strong');
    word.className = 'severity';
    word.textContent = `${Severities[rank(finding)]?.[1] ?? 'Note'}: `;
    const text = document.createElement('span');
    text.className = 'finding-text';
    text.textContent = finding.text;
    item.append(word, text);
    const found = findingPlaces(finding, entries, names, fields);
    if (found.length > 0) {
      item.dataset.place = String(places.length);
      item.tabIndex = 0;
      places.push(found[0]);
    }
    if (found.length > 1) {
      const tiles = document.createElement('span');
      tiles.className = 'finding-places';
      for (const place of found) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.place = String(places.length);
        button.textContent = `(${place.column},${place.row})`;
        places.push(place);
        tiles.append(' ', button);
      }
      item.append(tiles);
    }
    items.append(item);
  }
  list.replaceChildren(items);
  choosable(list, places, show);
  heading.textContent = levelCheckHeading(level.checkCounts ?? [0, 0, 0]);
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
