// The console text of a run, shown whole: lines are grouped in blocks that the browser lays out
// only when they come into view, so that long listings appear at once.

const LinesPerBlock = 200;

export class Listing {
  constructor(element) {
    this.element = element;
    this.lines = [];
    this.blocks = [];
    this.lineHeight = 18;
    this.measured = false;
  }

  show(text) {
    this.lines = text.split('\n');
    if (!this.measured) {
      const styleLine = parseFloat(getComputedStyle(this.element).lineHeight);
      this.lineHeight = Number.isFinite(styleLine) ? styleLine : 18;
      this.measured = true;
    }
    const fragment = document.createDocumentFragment();
    this.blocks = [];
    let start = 0;
    for (let first = 0; first < this.lines.length; first += LinesPerBlock) {
      const last = Math.min(first + LinesPerBlock, this.lines.length);
      let end = start;
      for (let line = first; line < last; line += 1) {
        end += this.lines[line].length + 1;
      }
      end = Math.min(end, text.length);
      const block = document.createElement('div');
      block.className = 'chunk';
      block.dataset.first = String(first);
      block.textContent = text.substring(start, end);
      block.style.containIntrinsicSize = `auto ${(last - first) * this.lineHeight}px`;
      fragment.append(block);
      this.blocks.push(block);
      start = end;
    }
    this.element.replaceChildren(fragment);
    this.element.scrollTop = 0;
  }

  clear() {
    this.lines = [];
    this.blocks = [];
    this.element.replaceChildren();
  }

  line(index) {
    return this.lines[index] ?? '';
  }

  // The line under a point of the screen, or -1.
  lineAt(x, y) {
    const range = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
    if (!range || !this.element.contains(range.startContainer)) {
      return -1;
    }
    const block = range.startContainer.parentElement?.closest('.chunk');
    if (!block) {
      return -1;
    }
    const before = range.startContainer.textContent.slice(0, range.startOffset);
    let line = Number(block.dataset.first);
    for (let i = before.indexOf('\n'); i !== -1; i = before.indexOf('\n', i + 1)) {
      line += 1;
    }
    return line;
  }

  // Selects one line, so that it stands out, and scrolls it into the middle of the view.
  select(index) {
    const block = this.blocks[Math.floor(index / LinesPerBlock)];
    if (!block) {
      return;
    }
    const inBlock = index % LinesPerBlock;
    const text = block.firstChild;
    let start = 0;
    for (let i = 0; i < inBlock; i += 1) {
      start = text.data.indexOf('\n', start) + 1;
    }
    const end = start + this.line(index).length;
    window.getSelection().setBaseAndExtent(text, start, text, end);
    const top = block.offsetTop + inBlock * this.lineHeight;
    this.element.scrollTop = top - this.element.clientHeight / 2;
  }
}
