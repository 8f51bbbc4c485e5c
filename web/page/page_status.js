// The page's status line and the pack's progress beside it.

const numbers = new Intl.NumberFormat();

// The status of the page, which says what it is doing and what it has found.
export class PageStatus {
  // `parts`: the status element and the progress's area, bar and text.
  constructor(parts) {
    this.parts = parts;
    // How many times the status has been set, and whether a pack's progress is being shown.
    this.changes = 0;
    this.packListing = false;
  }

  // Shows `message` in the status; `alert` shows it as an error that is announced at once.
  set(state, message, alert = false) {
    const { status, progress } = this.parts;
    document.body.dataset.state = state;
    status.setAttribute('role', alert ? 'alert' : 'status');
    status.classList.toggle('alert', alert);
    status.textContent = message;
    delete status.dataset.errorCode;
    this.changes += 1;
    // A pack's progress stays beside the status of a map chosen from its table meanwhile.
    if (!this.packListing) {
      progress.area.hidden = true;
    }
  }

  // The state the page is in: 'loading', 'ready', 'working', 'done', 'error' or 'unavailable'.
  get state() {
    return document.body.dataset.state;
  }

  // Marks the status as telling of a map that stopped for the data forms' error `code`.
  markError(code) {
    this.parts.status.dataset.errorCode = code;
  }

  // Says on the page why it cannot list maps here at all.
  unavailable(reason) {
    this.set('unavailable', `This page cannot read maps in this browser: ${reason}`, true);
    for (const input of document.querySelectorAll('.choose input')) {
      input.disabled = true;
    }
  }

  // Shows how far a level pack has come, outside the status, which is announced only at the end.
  showProgress(done, total) {
    const { progress } = this.parts;
    this.packListing = true;
    progress.area.hidden = false;
    progress.bar.hidden = false;
    progress.bar.max = total;
    progress.bar.value = done;
    progress.text.textContent = `Listing ${numbers.format(Math.min(done + 1, total))} of ${numbers.format(total)}\u2026`;
  }

  // Ends a pack's progress with its outcome, `summary`, which stays in its place until the status
  // is set again.
  endProgress(summary) {
    const { progress } = this.parts;
    this.packListing = false;
    progress.bar.hidden = true;
    progress.text.textContent = summary;
  }

  // Ends a pack's progress without an outcome: the pack was let go.
  stopProgress() {
    this.packListing = false;
    this.parts.progress.area.hidden = true;
  }
}
