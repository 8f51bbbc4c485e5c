// The downloads' links: the stats file's of the map shown, offered once the run is shown, made by
// the worker only when its link is about to be used, and followed when it comes if the link was
// chosen before.

// Calls `make` when `link` is about to be followed: pressed, focused, opened for its menu or
// clicked; `make` does nothing when called again.
export function whenAboutToBeUsed(link, make) {
  for (const type of ['pointerdown', 'focus', 'contextmenu', 'click']) {
    link.addEventListener(type, make);
  }
}

// The stats file's download of the map shown.
export class StatsDownload {
  // `link`: the download's link; `ask(id)` asks the worker for the stats file of run `id`;
  // `currentRun()` is the run the page waits for.
  constructor(link, ask, currentRun) {
    this.link = link;
    this.ask = ask;
    this.currentRun = currentRun;
    this.url = '';
    // The run whose file is offered and not asked for yet, or 0.
    this.unasked = 0;
    // The link was chosen before its file came from the worker.
    this.wanted = false;
    whenAboutToBeUsed(link, () => {
      if (this.unasked !== 0) {
        this.ask(this.unasked);
        this.unasked = 0;
      }
    });
    link.addEventListener('click', (event) => {
      if (!this.url) {
        event.preventDefault();
        this.wanted = true;
      }
    });
  }

  // Offers the stats file of run `id`, `size` bytes, as the download `name`; an empty one is not
  // offered.
  offer(id, size, name) {
    const { link } = this;
    if (this.url) {
      URL.revokeObjectURL(this.url);
      this.url = '';
    }
    this.wanted = false;
    this.unasked = 0;
    if (size === 0) {
      link.hidden = true;
      link.removeAttribute('href');
      link.removeAttribute('download');
      return;
    }
    link.href = '#';
    link.download = name;
    link.textContent = `Download ${name}`;
    link.hidden = false;
    this.unasked = id;
  }

  // The stats file of run `id` as the worker made it; a link chosen before it came is followed now.
  take({ id, file }) {
    const { link } = this;
    if (id !== this.currentRun() || link.hidden || this.url) {
      return;
    }
    this.url = URL.createObjectURL(file);
    link.href = this.url;
    if (this.wanted) {
      this.wanted = false;
      link.click();
    }
  }
}
