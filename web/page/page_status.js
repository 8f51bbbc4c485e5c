// The page's status line and the pack's progress beside it.

// The status of the page, which says what it is doing and what it has found.
export class PageStatus {
  // `parts`: the status element and the progress's area, bar and text.
  constructor(parts) {
    this.parts = parts;
  }

  // Shows `message` in the status; `alert` shows it as an error that is announced at once.
  set(state, message, alert = false) {
    const { status, progress } = this.parts;
    document.body.dataset.state = state;
    status.setAttribute('role', alert ? 'alert' : 'status');
    status.classList.toggle('alert', alert);
    status.textContent = message;
    delete status.dataset.errorCode;
    progress.area.hidden = true;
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
    progress.area.hidden = false;
    progress.bar.max = total;
    progress.bar.value = done;
    progress.text.textContent = `Listing ${Math.min(done + 1, total)} of ${total}\u2026`;
  }
}
