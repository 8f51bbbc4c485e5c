// The listing by pointer and keyboard: a click on an entry line highlights its marker; the arrow
// keys go from entry line to entry line, and Enter shows the chosen entry on the plan.

export class ListingChoice {
  // `element`: the listing's element; `listing`: the Listing; `plan`: the Plan; `entriesOf()`:
  // the entries of the run shown.
  constructor(element, listing, plan, entriesOf) {
    this.listing = listing;
    this.plan = plan;
    this.entriesOf = entriesOf;
    // The entry whose line the listing shows as chosen by keyboard.
    this.entry = -1;
    element.addEventListener('click', (event) => this.onClick(event));
    element.addEventListener('keydown', (event) => this.onKey(event));
  }

  // A new run is shown: no entry is chosen.
  reset() {
    this.entry = -1;
  }

  // Shows entry `index` in the listing, and on the plan too when `fromNavigation`.
  choose(index, fromNavigation) {
    if (index < 0) {
      return;
    }
    this.entry = index;
    this.listing.select(this.entriesOf().line(index));
    if (fromNavigation) {
      this.plan.highlight(index);
    }
  }

  onClick(event) {
    const line = this.listing.lineAt(event.clientX, event.clientY);
    const index = this.entriesOf().entryOnLine(line);
    if (index !== -1) {
      this.entry = index;
      this.listing.select(line);
      this.plan.highlight(index);
    }
  }

  onKey(event) {
    const entries = this.entriesOf();
    const { count } = entries;
    if (count === 0) {
      return;
    }
    const moves = { ArrowDown: 1, ArrowUp: -1, Home: -count, End: count };
    if (event.key in moves) {
      event.preventDefault();
      const next = this.entry < 0 ? 0 : Math.max(0, Math.min(count - 1, this.entry + moves[event.key]));
      this.entry = next;
      this.listing.select(entries.line(next));
    } else if (event.key === 'Enter' && this.entry >= 0) {
      event.preventDefault();
      this.plan.highlight(this.entry);
    }
  }
}
